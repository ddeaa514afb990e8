#include "platform/render/GlWindow.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "platform/render/Gl.h"

namespace airport::render {
namespace {

std::string lastGlfwError;
void KeepError(int /*code*/, const char* description) { lastGlfwError = description ? description : "unknown"; }

// A window whose context is current, with `samples` to a pixel (0: none); null when none can be made.
GLFWwindow* MakeContextWindow(glm::ivec2 size, const std::string& title, int samples) {
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
  glfwWindowHint(GLFW_SAMPLES, samples);
  GLFWwindow* window = glfwCreateWindow(size.x, size.y, title.c_str(), nullptr, nullptr);
  if (!window) {
    // Some drivers make GL ES contexts only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_SAMPLES, 0);
    window = glfwCreateWindow(size.x, size.y, title.c_str(), nullptr, nullptr);
  }
  if (window) glfwMakeContextCurrent(window);
  return window;
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::string GlWindow::DisplayProblem() {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return "";
}

GlWindow::~GlWindow() {
  if (!window_) return;
  glfwDestroyWindow(window_);
  glfwTerminate();
}

bool GlWindow::Open(glm::ivec2 size, const std::string& title, bool visible, std::string& error) {
  if (std::string problem = DisplayProblem(); !problem.empty()) {
    error = problem;
    return false;
  }
  glfwSetErrorCallback(&KeepError);
  if (!glfwInit()) {
    error = "the display cannot be opened (" + lastGlfwError + ")";
    return false;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once its drawing is settled
  window_ = MakeContextWindow(size, title, visible ? 4 : 0);
  if (window_ && visible && IsSoftwareRenderer(Renderer())) {
    // A software renderer shades every sample: smooth edges would cost it more than the whole
    // scene does.
    glfwDestroyWindow(window_);
    window_ = MakeContextWindow(size, title, 0);
  }
  if (!window_) {
    error = "no OpenGL ES 3.0 window can be made (" + lastGlfwError + ")";
    glfwTerminate();
    return false;
  }
  if (visible) glfwShowWindow(window_);
  glfwSwapInterval(1);
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(window_, &OnButton);
  glfwSetCursorPosCallback(window_, &OnCursor);
  return true;
}

bool GlWindow::ShouldClose() const { return glfwWindowShouldClose(window_); }
void GlWindow::PollEvents() { glfwPollEvents(); }
void GlWindow::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds); }
void GlWindow::SwapBuffers() { glfwSwapBuffers(window_); }
double GlWindow::Now() const { return glfwGetTime(); }

int GlWindow::RefreshRate() const {
  // A window on the desktop has no monitor of its own; it shows at the main one's rate.
  GLFWmonitor* monitor = glfwGetWindowMonitor(window_);
  if (!monitor) monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  return mode && mode->refreshRate > 0 ? mode->refreshRate : 0;
}

glm::ivec2 GlWindow::FramebufferSize() const {
  glm::ivec2 size{0};
  glfwGetFramebufferSize(window_, &size.x, &size.y);
  return size;
}

bool IsSoftwareRenderer(const std::string& name) {
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

int GlWindow::Samples() const {
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  return samples;
}

std::string GlWindow::Renderer() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

glm::vec2 GlWindow::ToScreen(double x, double y) const {
  // GLFW gives window coordinates from the top left; the game wants framebuffer pixels from the
  // bottom left (they differ on screens that scale windows).
  int windowW = 1, windowH = 1;
  glfwGetWindowSize(window_, &windowW, &windowH);
  const glm::vec2 framebuffer = FramebufferSize();
  const glm::vec2 ratio = framebuffer / glm::vec2(windowW > 0 ? windowW : 1, windowH > 0 ? windowH : 1);
  return {static_cast<float>(x) * ratio.x, (static_cast<float>(windowH) - static_cast<float>(y)) * ratio.y};
}

void GlWindow::OnButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  auto* self = static_cast<GlWindow*>(glfwGetWindowUserPointer(w));
  if (!self->listener_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  const glm::vec2 at = self->ToScreen(x, y);
  if (action == GLFW_PRESS)
    self->listener_->PointerPressed(at);
  else if (action == GLFW_RELEASE)
    self->listener_->PointerReleased(at);
}

void GlWindow::OnCursor(GLFWwindow* w, double x, double y) {
  auto* self = static_cast<GlWindow*>(glfwGetWindowUserPointer(w));
  if (self->listener_) self->listener_->PointerMoved(self->ToScreen(x, y));
}

}  // namespace airport::render
