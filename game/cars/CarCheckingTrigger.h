#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class CarCheckingDesk;

// The car desk's zone: the player standing in it serves the desk, at the player's car check-in
// time. Bodies that are not the player (no CashierProvider) are ignored.
class CarCheckingTrigger final : public Component {
public:
  static constexpr const char* kTypeName = "CarCheckingTrigger";
  static void Describe(TypeBuilder<CarCheckingTrigger>& t);

  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  CarCheckingDesk* checkingDesk = nullptr;

private:
  static std::string CheckData(const CarCheckingTrigger& trigger);
};

}  // namespace airport
