#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Routine.h"

namespace airport {

// What the flights of items share: the clock, the arc and where a resting item sits.

inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Advances a flight's clock by one frame and returns the fraction of the flight flown, 0 to 1.
inline float AdvanceFlight(float& elapsed, float duration, float frameTime) {
  elapsed = std::min(elapsed + frameTime, duration);
  return elapsed / duration;
}

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// The quadratic arc from `from` through the control point to `to` (positions and scales alike).
inline glm::vec3 Arc(const glm::vec3& from, const glm::vec3& control, const glm::vec3& to, float t) {
  const glm::vec3 a = from + (control - from) * t;
  const glm::vec3 b = control + (to - control) * t;
  return a + (b - a) * t;
}

// Puts an item at a place given in the frame of a stack's marker: as its local transform when it
// is the marker's child, else at the world place that stands for (it may still be flying there).
inline void PlaceInFrame(Node& item, const Node& frame, const glm::vec3& localPosition, const glm::quat& localRotation) {
  if (item.Parent() == &frame) {
    item.SetLocalPosition(localPosition);
    // A pile lays itself out anew at every removal; most items keep their turn.
    if (item.LocalRotation() != localRotation) item.SetLocalRotation(localRotation);
  } else {
    item.SetPositionAndRotation(frame.TransformPoint(localPosition), frame.Rotation() * localRotation);
  }
}

// The flights a layout has started on items (each owned by its item, so that it ends with it):
// when the layout goes, they end too rather than fly on towards a place that is gone.
class FlightSet {
public:
  void Add(RoutineHandle flight) {
    if (flights_.size() == flights_.capacity())
      std::erase_if(flights_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    flights_.push_back(flight);
  }
  void StopAll() {
    for (RoutineHandle& flight : flights_) flight.Stop();
    flights_.clear();
  }

private:
  std::vector<RoutineHandle> flights_;
};

}  // namespace airport
