#include "platform/render/FramePacer.h"

#include <algorithm>

namespace airport::render {

double FramePacer::DelayBeforeFrame(double now) {
  const double delay = std::max(0.0, nextStart_ - now);
  // The frame after this one is due a period after this one starts, however late this one is.
  nextStart_ = std::max(nextStart_, now) + period_;
  return delay;
}

}  // namespace airport::render
