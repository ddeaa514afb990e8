#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "app/WindowButtons.h"
#include "platform/render/FramePacer.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Renderer.h"

namespace airport {

class GameSession;

// What a played window did, for the summary line.
struct PlayReport {
  std::uint64_t frames = 0;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;  // every thread of the program, the GL driver's included
  int frameRateCap = 0;
  std::string renderer;     // the GL driver
  int samples = 0;          // per pixel of the window's picture
};

// The game in a window: the frame loop runs on real frame time (a long frame counts as at most a
// third of a second, so a stall does not fling the game ahead), the scene is drawn in the frame's
// draw step, and the left mouse button is the finger. Frames come at most as often as the display
// shows them, and at most 60 a second where it does not say how often that is.
class WindowApp final : public render::PointerListener, private WorldSystem {
public:
  static constexpr float kLongestFrame = 1.0f / 3.0f;
  static constexpr int kUnknownRefreshRate = 60;

  explicit WindowApp(GameSession& session);
  ~WindowApp() override;
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Opens a window of the session's screen size (hidden for pictures) and gets drawing ready;
  // false with a one-line reason (no display, no GL ES 3 driver).
  bool Open(bool visible, std::string& error);

  // Runs frames until the window is closed or the session is done (its --seconds passed, or an
  // interruption); false with the reason when a frame fails.
  bool Play(PlayReport& report, std::string& error);
  // Runs `seconds` of the session's frames of `frameTime` (at least one frame), draws the last one
  // and writes it as a PNG; false with the reason when the picture cannot be made.
  bool Screenshot(const std::string& file, double seconds, float frameTime, std::string& error);

  // The mouse, in framebuffer pixels from the bottom left (the window calls these; tests may too).
  void PointerPressed(glm::vec2 screen) override;
  void PointerMoved(glm::vec2 screen) override;
  void PointerReleased(glm::vec2 screen) override;

private:
  void OnDraw() override;  // step 7 of the frame
  void FollowWindowSize();
  int FrameRateCap() const;
  void WaitForFrameStart(render::FramePacer& pacer);

  GameSession& session_;
  WindowButtons buttons_;
  render::GlWindow window_;
  render::Renderer renderer_;
  std::unique_ptr<render::OffscreenTarget> offscreen_;  // the picture's framebuffer
  glm::ivec2 drawSize_{0};
  bool drawing_ = false;  // whether this frame is drawn
};

}  // namespace airport
