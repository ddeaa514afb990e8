/*
 * Marks the car desk as served while a body with a CashierProvider is in the zone, and gives the
 * desk that body's check-in time on entry.
 */
#include "game/cars/CarCheckingTrigger.h"

#include "game/cars/CarCheckingDesk.h"
#include "game/passengers/CashierProvider.h"

namespace airport {

void CarCheckingTrigger::Describe(TypeBuilder<CarCheckingTrigger>& t) {
  t.Field<&CarCheckingTrigger::checkingDesk>("checkingDesk");
  t.Check(&CarCheckingTrigger::CheckData);
}

std::string CarCheckingTrigger::CheckData(const CarCheckingTrigger& trigger) {
  return trigger.checkingDesk ? "" : "checkingDesk: the car desk this zone serves must be set";
}

void CarCheckingTrigger::OnZoneEnter(Node& other) {
  const CashierProvider* const provider = other.GetComponent<CashierProvider>();
  if (!provider) return;
  checkingDesk->HasCashier = true;
  // Copied once, so a later change of ParkingCashierDur reaches the desk at the next entry.
  checkingDesk->checkInDur = provider->ParkingCashierDur;
}

// Only the player's flag is dropped; a guard's HasCashierAI and the last checkInDur stay as they
// are.
void CarCheckingTrigger::OnZoneExit(Node& other) {
  if (other.GetComponent<CashierProvider>()) checkingDesk->HasCashier = false;
}

}  // namespace airport
