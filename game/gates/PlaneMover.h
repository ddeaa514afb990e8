#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace airport {

// Flies the plane's node in a straight line to its destination marker, one step a frame, and
// holds it there. Off the ground it takes each marker's heading on arrival, so the path markers'
// orientation steers the flight; on the ground it leaves the heading to the plane's turns.
class PlaneMover final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneMover";
  static void Describe(TypeBuilder<PlaneMover>& t);

  void SetDestination(Node& destination);
  void ResetDestination();
  void SetSpeed(float speed) { moveSpeed = speed; }
  // The designed speed again.
  void ResetSpeed() { moveSpeed = lastSpeed_; }
  bool IsReached() const { return isReached_; }

  void OnCreate() override;
  void OnFirstFrame() override;

  // --- designer data ---
  float moveSpeed = 10.0f;  // scene units per second; the tutorial and the last landing leg change it
  bool IsLand = true;       // on the ground: no heading taken at arrival

private:
  static std::string CheckData(const PlaneMover& mover);
  Routine MoveLoop();
  void Step(Node& destination);

  NodeHandle currentDest_;  // where the plane flies now; empty while parked
  bool isReached_ = false;
  float lastSpeed_ = 0.0f;  // moveSpeed as designed
};

}  // namespace airport
