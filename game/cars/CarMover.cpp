/*
 * Moves a car straight at its marker, one step a frame, in a routine started at the first frame.
 * The routine waits while there is no destination and keeps stepping while there is one, even
 * after arrival, so a car within reach still closes the last gap. Callers set a destination, then
 * wait for IsReached.
 */
#include "game/cars/CarMover.h"

#include <glm/geometric.hpp>

#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kReachDistance = 0.3f;
}  // namespace

void CarMover::Describe(TypeBuilder<CarMover>& t) {
  t.Field<&CarMover::_carSpeed>("_carSpeed");
  t.Value<&CarMover::CurrentDestination>("CurrentDestination");
  t.Value<&CarMover::IsReached>("IsReached");
  t.Value<&CarMover::IsMoving>("IsMoving");
  t.Operation<&CarMover::SetDestination>("SetDestination");
  t.Operation<&CarMover::ResetCurrentDestination>("ResetCurrentDestination");
  t.Check(&CarMover::CheckData);
}

std::string CarMover::CheckData(const CarMover& mover) {
  return CheckAboveZero("_carSpeed", mover._carSpeed, designer_limits::kSpeed);
}

void CarMover::SetDestination(Node* destination) {
  CurrentDestination = NodeHandle(destination);
  // Cleared at once, so that a wait begun right after this call cannot end on the arrival at the
  // previous marker.
  IsReached = false;
}

void CarMover::ResetCurrentDestination() {
  CurrentDestination.Reset();
  IsReached = false;
}

void CarMover::OnFirstFrame() { StartRoutine(DriveRoutine()); }

Routine CarMover::DriveRoutine() {
  while (true) {
    auto hasDestination = WaitUntil([this] { return static_cast<bool>(CurrentDestination); });
    co_await hasDestination;
    if (const Node* destination = CurrentDestination.Get()) DriveStep(*destination);
    co_await EndOfFrame{};
  }
}

void CarMover::DriveStep(const Node& destination) {
  Node& car = GetNode();
  const glm::vec3 from = car.Position();
  const glm::vec3 target = destination.Position();
  const glm::vec3 toTarget = target - from;
  const float distance = glm::length(toTarget);
  const float stride = _carSpeed * GetWorld().DeltaTime();
  // Lands on the marker rather than past it, and never divides by a zero distance. At speed 6 and
  // a 0.05 s frame the stride is 0.3: from 1.2 away the car covers a quarter of the way.
  car.SetPosition(distance <= stride ? target : from + toTarget * (stride / distance));
  IsMoving = true;
  // Level, so that a marker above or below the car does not tip it.
  const glm::vec3 ahead{toTarget.x, 0.0f, toTarget.z};
  if (glm::length(ahead) > 1e-4f) car.SetRotation(LookRotation(ahead));
  IsReached = glm::length(target - car.Position()) < kReachDistance;
  if (IsReached) {
    IsMoving = false;
    car.SetRotation(LookRotation(destination.Forward()));
  }
}

}  // namespace airport
