#include "app/WindowApp.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <sys/resource.h>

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
  // The font's atlas is baked on a thread of its own while the window and its GL context come up:
  // each takes a good tenth of a second, and the first frame waits for both.
  render::Font font;
  std::string fontError;
  bool fontLoaded = false;
  std::thread baker([&] { fontLoaded = font.Load(AIRPORT_FONT, fontError); });
  const bool opened = window_.Open(drawSize_, "Airport", visible, error);
  baker.join();
  if (!opened) return false;
  if (!fontLoaded) {
    error = fontError;
    return false;
  }
  if (!renderer_.Init(std::move(font), error)) return false;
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

namespace {

// Processor seconds of every thread of the program so far.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int WindowApp::FrameRateCap() const {
  const int refresh = window_.RefreshRate();
  return refresh > 0 ? refresh : kUnknownRefreshRate;
}

void WindowApp::WaitForFrameStart(render::FramePacer& pacer) {
  // Waiting for events rather than sleeping: input that comes meanwhile is taken at once.
  const double now = window_.Now();
  const double start = now + pacer.DelayBeforeFrame(now);
  for (double t = now; t < start; t = window_.Now()) window_.WaitEvents(start - t);
  window_.PollEvents();
}

bool WindowApp::Play(PlayReport& report, std::string& error) {
  report = PlayReport{};
  report.frameRateCap = FrameRateCap();
  report.renderer = window_.Renderer();
  report.samples = window_.Samples();
  render::FramePacer pacer(report.frameRateCap);
  const double cpuStart = CpuSeconds();
  const double wallStart = window_.Now();
  double last = wallStart;
  while (!window_.ShouldClose() && !session_.Done()) {
    WaitForFrameStart(pacer);
    FollowWindowSize();
    const glm::ivec2 size = window_.FramebufferSize();
    const bool drawn = size.x > 0 && size.y > 0;  // not while minimised: then the game goes on unseen
    const double now = window_.Now();
    const float frame = std::min(static_cast<float>(now - last), kLongestFrame);
    last = now;
    drawing_ = drawn;
    if (const std::string& problem = session_.RunFrame(frame); !problem.empty()) {
      error = problem;
      return false;
    }
    if (drawn) window_.SwapBuffers();
    ++report.frames;
  }
  report.wallSeconds = window_.Now() - wallStart;
  report.cpuSeconds = CpuSeconds() - cpuStart;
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
