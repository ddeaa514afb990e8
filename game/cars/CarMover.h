#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

// A car's driving: straight at its destination marker at a fixed speed, facing where it goes, and
// on arrival turned the way the marker faces. It reports arrival within 0.3 of the marker.
class CarMover final : public Component {
public:
  static constexpr const char* kTypeName = "CarMover";
  static void Describe(TypeBuilder<CarMover>& t);

  // Drives to the marker from the next frame on; IsReached is false until it is near.
  void SetDestination(Node* destination);
  void ResetCurrentDestination();

  void OnFirstFrame() override;

  // --- designer data ---
  float _carSpeed = 6.0f;  // metres per second

  // --- state ---
  NodeHandle CurrentDestination;  // empty: parked, or the marker is gone
  bool IsReached = false;
  bool IsMoving = false;  // set while a step moves the car, cleared on arrival

private:
  static std::string CheckData(const CarMover& mover);
  Routine DriveRoutine();
  void DriveStep(const Node& destination);
};

}  // namespace airport
