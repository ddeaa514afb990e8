#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class DeskManager;

// The desk zone in front of the desk: the player standing in it works the desk, at the player's
// check-in time. Bodies that are not the player (no CashierProvider) are ignored.
class CheckingTrigger final : public Component {
public:
  static constexpr const char* kTypeName = "CheckingTrigger";
  static void Describe(TypeBuilder<CheckingTrigger>& t);

  void OnZoneEnter(Node& other) override;
  // HasCashier is a flag, not a count: any player body leaving clears it.
  void OnZoneExit(Node& other) override;

  // Raised when the player steps in and out, before the desk hears of it.
  Event<> EnterEvent;
  Event<> ExitEvent;

  // --- designer data ---
  DeskManager* m_DeskManager = nullptr;

private:
  static std::string CheckData(const CheckingTrigger& trigger);
};

}  // namespace airport
