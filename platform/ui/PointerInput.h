#pragma once

#include <glm/vec2.hpp>

#include "platform/core/World.h"

namespace airport {

// The primary touch or mouse button, as the game sees it during one frame: whether it went down,
// is held or went up this frame, and where it is on the screen (pixels, origin bottom left, as the
// camera's screen conversions expect). The window, a headless input script or a test feeds it at any
// time; the World samples it at the start of each frame, so that a press and release between two
// frames still reads as a press in one frame and a release in the next.
class PointerInput final : public WorldSystem {
public:
  // --- feeding ---
  void Press(glm::vec2 screen);
  void Move(glm::vec2 screen) { position_ = screen; }
  void Release(glm::vec2 screen);

  // --- reading (stable for the whole frame) ---
  bool WentDown() const { return wentDown_; }
  bool IsHeld() const { return held_; }
  bool WentUp() const { return wentUp_; }
  glm::vec2 Position() const { return framePosition_; }

  void OnFrameBegin() override;

private:
  // Edges not yet seen by a frame; each frame takes at most one, so a press and release between two
  // frames reads as down in one frame and up in the next.
  static constexpr int kMaxEdges = 8;
  bool edges_[kMaxEdges] = {};  // true: went down, false: went up
  int edgeCount_ = 0;
  int firstEdge_ = 0;
  bool pressed_ = false;  // the button as it is now
  glm::vec2 position_{0.0f};

  glm::vec2 framePosition_{0.0f};
  bool wentDown_ = false, held_ = false, wentUp_ = false;
  void PushEdge(bool down);
};

}  // namespace airport
