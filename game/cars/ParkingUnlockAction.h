#pragma once

#include <string>

#include "game/unlocking/UnlockActionBase.h"

namespace airport {

// Opens the car desk when its unlock spot is paid, and again at every start once it is: the
// parking node (the desk, its zone, its queue and the cars' spawner under it) comes on. A guard
// starts work once this node is active.
class ParkingUnlockAction final : public UnlockActionBase {
public:
  static constexpr const char* kTypeName = "ParkingUnlockAction";
  static void Describe(TypeBuilder<ParkingUnlockAction>& t);

  void UnlockerOpenAction() override;

  // --- designer data ---
  Node* parking = nullptr;

private:
  static std::string CheckData(const ParkingUnlockAction& action);
};

}  // namespace airport
