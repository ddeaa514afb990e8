#pragma once

#include "platform/core/Component.h"

namespace airport {

// Carried by the player: marks its body for the desk zones and holds its check-in times. A body
// counts as the player at a desk exactly when it carries one.
class CashierProvider final : public Component {
public:
  static constexpr const char* kTypeName = "CashierProvider";
  static void Describe(TypeBuilder<CashierProvider>& t) {
    t.Field<&CashierProvider::CashierDuration>("CashierDuration");
    t.Field<&CashierProvider::ParkingCashierDur>("ParkingCashierDur");
  }

  // --- designer data ---
  float CashierDuration = 3.0f;    // seconds per passenger at the check-in desk
  float ParkingCashierDur = 3.0f;  // seconds per car at the car desk
};

}  // namespace airport
