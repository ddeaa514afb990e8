/*
 * Tells a desk whether the player is there to work it: an entering body with a CashierProvider
 * raises the event, then sets the desk's flag and check-in time, and a leaving one clears the
 * flag.
 */
#include "game/passengers/CheckingTrigger.h"

#include "game/passengers/CashierProvider.h"
#include "game/passengers/DeskManager.h"

namespace airport {

void CheckingTrigger::Describe(TypeBuilder<CheckingTrigger>& t) {
  t.Field<&CheckingTrigger::m_DeskManager>("m_DeskManager");
  t.Check(&CheckingTrigger::CheckData);
}

std::string CheckingTrigger::CheckData(const CheckingTrigger& trigger) {
  return trigger.m_DeskManager ? "" : "m_DeskManager: the desk this zone serves must be set";
}

void CheckingTrigger::OnZoneEnter(Node& other) {
  const CashierProvider* const provider = other.GetComponent<CashierProvider>();
  if (!provider) return;
  EnterEvent.Invoke();
  m_DeskManager->HasCashier = true;
  m_DeskManager->duration = provider->CashierDuration;
}

void CheckingTrigger::OnZoneExit(Node& other) {
  if (!other.GetComponent<CashierProvider>()) return;
  ExitEvent.Invoke();
  // Only the flag is cleared; the desk keeps the last check-in time it was given.
  m_DeskManager->HasCashier = false;
}

}  // namespace airport
