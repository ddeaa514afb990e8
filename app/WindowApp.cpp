#include "app/WindowApp.h"

#include <algorithm>
#include <cmath>

#include "app/GameSession.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/ui/PointerInput.h"

namespace airport {

WindowApp::WindowApp(GameSession& session)
    : session_(session), buttons_(session.GetWorld(), session.Pointer(), session.Screen()) {}

WindowApp::~WindowApp() {
  session_.GetWorld().RemoveSystem(buttons_);
  session_.GetWorld().RemoveSystem(*this);
  offscreen_.reset();  // while the context still stands
}

bool WindowApp::Open(bool visible, std::string& error) {
  drawSize_ = glm::ivec2(session_.Screen().ScreenSize());
  if (!window_.Open(drawSize_, "Airport", visible, error)) return false;
  if (!renderer_.Init(AIRPORT_FONT, error)) return false;
  window_.SetPointerListener(this);
  // Buttons read the pointer once it is sampled; drawing comes in the frame's draw step.
  session_.GetWorld().AddSystem(buttons_, SystemOrder::Buttons);
  session_.GetWorld().AddSystem(*this, SystemOrder::Drawing);
  return true;
}

void WindowApp::FollowWindowSize() {
  const glm::ivec2 size = window_.FramebufferSize();
  if (size == drawSize_ || size.x <= 0 || size.y <= 0) return;  // unchanged, or minimised
  drawSize_ = size;
  session_.Screen().SetScreenSize(size);
}

bool WindowApp::Play(std::string& error) {
  double last = window_.Now();
  while (!window_.ShouldClose() && !session_.Done()) {
    const glm::ivec2 size = window_.FramebufferSize();
    const bool drawn = size.x > 0 && size.y > 0;  // not while minimised: then the game goes on unseen
    if (drawn)
      window_.PollEvents();
    else
      window_.WaitEvents(1.0 / 60.0);
    FollowWindowSize();
    const double now = window_.Now();
    const float frame = std::min(static_cast<float>(now - last), kLongestFrame);
    last = now;
    drawing_ = drawn;
    if (const std::string& problem = session_.RunFrame(frame); !problem.empty()) {
      error = problem;
      return false;
    }
    if (drawn) window_.SwapBuffers();
  }
  return true;
}

bool WindowApp::Screenshot(const std::string& file, double seconds, float frameTime, std::string& error) {
  offscreen_ = std::make_unique<render::OffscreenTarget>(drawSize_.x, drawSize_.y);
  if (!offscreen_->IsComplete()) {
    error = "the driver cannot draw a picture of " + std::to_string(drawSize_.x) + "x" + std::to_string(drawSize_.y);
    return false;
  }
  const long frames = std::max(1L, std::lround(seconds / frameTime));
  for (long i = 1; i <= frames; ++i) {
    drawing_ = i == frames;
    if (const std::string& problem = session_.RunFrame(); !problem.empty()) {
      error = problem;
      return false;
    }
  }
  std::vector<std::uint8_t> pixels;
  render::Renderer::ReadPixels(offscreen_->Framebuffer(), drawSize_.x, drawSize_.y, pixels);
  return render::WritePng(file, drawSize_.x, drawSize_.y, pixels, error);
}

void WindowApp::OnDraw() {
  if (!drawing_) return;
  drawing_ = false;
  const Camera* camera = session_.Screen().Get();
  if (!camera) return;  // a scene without a main camera shows nothing
  const unsigned framebuffer = offscreen_ ? offscreen_->Framebuffer() : 0u;
  renderer_.Draw(session_.GetWorld(), render::MakeRenderView(*camera, drawSize_.x, drawSize_.y), framebuffer);
}

void WindowApp::PointerPressed(glm::vec2 screen) { session_.Pointer().Press(screen); }
void WindowApp::PointerMoved(glm::vec2 screen) { session_.Pointer().Move(screen); }
void WindowApp::PointerReleased(glm::vec2 screen) { session_.Pointer().Release(screen); }

}  // namespace airport
