/*
 * Press and Release turn changes of the button into edges in a ring, and OnFrameBegin takes one
 * off per frame to set what the game reads.
 */
#include "platform/ui/PointerInput.h"

namespace airport {

void PointerInput::PushEdge(bool down) {
  if (edgeCount_ == kMaxEdges) {  // a burst no frame could show: forget the oldest down-up pair
    // Edges alternate, so dropping two keeps their order; a firstEdge_ of 7 wraps to 1.
    firstEdge_ = (firstEdge_ + 2) % kMaxEdges;
    edgeCount_ -= 2;
  }
  edges_[(firstEdge_ + edgeCount_) % kMaxEdges] = down;
  ++edgeCount_;
}

void PointerInput::Press(glm::vec2 screen) {
  position_ = screen;
  // A repeated press only moves the position; a second down edge would break the alternation.
  if (pressed_) return;
  pressed_ = true;
  PushEdge(true);
}

void PointerInput::Release(glm::vec2 screen) {
  position_ = screen;
  if (!pressed_) return;
  pressed_ = false;
  PushEdge(false);
}

void PointerInput::OnFrameBegin() {
  framePosition_ = position_;
  wentDown_ = wentUp_ = false;
  if (edgeCount_ == 0) return;
  const bool down = edges_[firstEdge_];
  firstEdge_ = (firstEdge_ + 1) % kMaxEdges;
  --edgeCount_;
  wentDown_ = down;
  wentUp_ = !down;
  // Follows the edge just taken, not pressed_, and keeps its value through frames without one.
  held_ = down;
}

}  // namespace airport
