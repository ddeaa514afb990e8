#pragma once

#include <limits>

namespace airport::render {

// Keeps a window from drawing faster than its display shows. Where the driver waits for the
// display at every swap the pacer never holds a frame back; where it does not (a virtual display,
// a driver that ignores the swap interval) the pacer's timer is the cap. A frame that ran late is
// not made up for by rushing the ones after it.
class FramePacer {
public:
  // `framesPerSecond` above 0.
  explicit FramePacer(double framesPerSecond) : period_(1.0 / framesPerSecond) {}

  double Period() const { return period_; }
  // How long to wait, from `now` (seconds on a steady clock), before the next frame starts.
  double DelayBeforeFrame(double now);

private:
  double period_;
  double nextStart_ = -std::numeric_limits<double>::infinity();  // the first frame starts at once
};

}  // namespace airport::render
