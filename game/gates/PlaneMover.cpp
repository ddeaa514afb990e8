#include "game/gates/PlaneMover.h"

#include <glm/geometric.hpp>

#include <string>

#include "game/frame/NumberText.h"
#include "platform/core/World.h"

namespace airport {

namespace {
// Closer than this to its destination, the plane has arrived.
constexpr float kReachDistance = 0.3f;
}  // namespace

void PlaneMover::Describe(TypeBuilder<PlaneMover>& t) {
  t.Field<&PlaneMover::moveSpeed>("moveSpeed");
  t.Field<&PlaneMover::IsLand>("IsLand");
  t.Value<&PlaneMover::currentDest_>("currentDest");
  t.Value<&PlaneMover::isReached_>("IsReached");
  t.Value<&PlaneMover::lastSpeed_>("lastSpeed");
  t.Operation<&PlaneMover::SetSpeed>("SetSpeed");
  t.Operation<&PlaneMover::ResetSpeed>("ResetSpeed");
  t.Operation<&PlaneMover::ResetDestination>("ResetDestination");
  t.Check(&PlaneMover::CheckData);
}

// A plane that cannot move would hold its flight at the first marker for ever.
std::string PlaneMover::CheckData(const PlaneMover& mover) {
  if (!(mover.moveSpeed > 0.0f)) return "moveSpeed: must be above 0, found " + PlainNumber(mover.moveSpeed);
  return "";
}

void PlaneMover::OnCreate() { lastSpeed_ = moveSpeed; }

void PlaneMover::OnFirstFrame() { StartRoutine(MoveLoop()); }

void PlaneMover::SetDestination(Node& destination) {
  currentDest_ = NodeHandle(&destination);
  isReached_ = false;
}

void PlaneMover::ResetDestination() {
  currentDest_.Reset();
  isReached_ = false;
}

// The destination stays after arrival: the plane holds the last point, one step a frame.
Routine PlaneMover::MoveLoop() {
  while (true) {
    co_await WaitUntil([this] { return static_cast<bool>(currentDest_); });
    if (Node* destination = currentDest_.Get()) Step(*destination);
  }
}

void PlaneMover::Step(Node& destination) {
  Node& plane = GetNode();
  const glm::vec3 from = plane.Position();
  const glm::vec3 to = destination.Position();
  const glm::vec3 way = to - from;
  const float distance = glm::length(way);
  const float step = moveSpeed * GetWorld().DeltaTime();
  plane.SetPosition(distance <= step ? to : from + way * (step / distance));
  isReached_ = glm::length(to - plane.Position()) < kReachDistance;
  if (isReached_ && !IsLand) plane.SetRotation(LookRotation(destination.Forward()));
}

}  // namespace airport
