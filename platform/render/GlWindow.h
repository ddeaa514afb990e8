#pragma once

#include <glm/vec2.hpp>

#include <string>

struct GLFWwindow;

namespace airport::render {

// What the window hears from the mouse, in framebuffer pixels from the bottom left (the pointer's
// and the cameras' screen points).
class PointerListener {
public:
  virtual ~PointerListener() = default;
  virtual void PointerPressed(glm::vec2 screen) = 0;
  virtual void PointerMoved(glm::vec2 screen) = 0;
  virtual void PointerReleased(glm::vec2 screen) = 0;
};

// Whether a GL driver of that name draws on the processor (Mesa's llvmpipe and its kin).
bool IsSoftwareRenderer(const std::string& name);

// A desktop window with a GL ES 3.0 context (GLFW), current on this thread while it is open.
// Visible windows smooth their edges with multisampling, unless the driver draws in software.
class GlWindow {
public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Why no window can be opened here ("" when a display is named); cheap, opens nothing.
  static std::string DisplayProblem();

  // Opens a resizable window of `size` pixels; hidden ones serve screenshots and tests. False with
  // a one-line reason when there is no display or no GL ES 3 driver.
  bool Open(glm::ivec2 size, const std::string& title, bool visible, std::string& error);
  void SetPointerListener(PointerListener* listener) { listener_ = listener; }

  bool ShouldClose() const;
  void PollEvents();
  // Waits for events at most `seconds` (a minimised window need not spin).
  void WaitEvents(double seconds);
  void SwapBuffers();
  glm::ivec2 FramebufferSize() const;
  // Seconds since the window opened, from a steady clock.
  double Now() const;
  // How many frames a second the display shows; 0 where it does not say (a virtual display).
  int RefreshRate() const;
  // The GL driver's name, for reports.
  std::string Renderer() const;
  // Samples per pixel of the window's picture (0: edges are not smoothed).
  int Samples() const;

private:
  static void OnButton(GLFWwindow* w, int button, int action, int mods);
  static void OnCursor(GLFWwindow* w, double x, double y);
  glm::vec2 ToScreen(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  PointerListener* listener_ = nullptr;
};

}  // namespace airport::render
