/*
 * Runs a cashier from its first frame: CashierStateManager starts the state's loop, which walks
 * the cashier to its post and then keeps writing to the desk. Cashier itself holds just the data
 * that the loop reads.
 */
#include "game/staff/Cashier.h"

#include "game/agents/HumanAnimator.h"
#include "game/agents/HumanMover.h"
#include "game/passengers/DeskManager.h"
#include "platform/core/DesignerLimits.h"

namespace airport {

void Cashier::Describe(TypeBuilder<Cashier>& t) {
  t.Field<&Cashier::CashierTf>("CashierTf");
  t.Field<&Cashier::CashierDuration>("CashierDuration");
  t.Field<&Cashier::m_DeskManager>("m_DeskManager");
  t.Field<&Cashier::m_HumanAnimator>("m_HumanAnimator");
  t.Check(&Cashier::CheckData);
}

std::string Cashier::CheckData(const Cashier& cashier) {
  if (!cashier.CashierTf) return "CashierTf: the cashier's post must be set";
  if (!cashier.m_DeskManager) return "m_DeskManager: the desk the cashier works must be set";
  if (!cashier.m_HumanAnimator) return "m_HumanAnimator: the cashier's animator must be set";
  return CheckRange("CashierDuration", cashier.CashierDuration, 0.0f, designer_limits::kSeconds);
}

void CashierState_Checking::Describe(TypeBuilder<CashierState_Checking>& t) {
  t.Field<&CashierState_Checking::m_Cashier>("m_Cashier");
  t.Field<&CashierState_Checking::m_HumanMover>("m_HumanMover");
  t.Check(&CashierState_Checking::CheckData);
}

std::string CashierState_Checking::CheckData(const CashierState_Checking& state) {
  if (!state.m_Cashier) return "m_Cashier: the cashier must be set";
  if (!state.m_HumanMover) return "m_HumanMover: the cashier's walker must be set";
  return "";
}

// Never returns by itself; once the post is reached it repeats until the routine is stopped from
// outside.
Routine CashierState_Checking::StateLoop() {
  Cashier& cashier = *m_Cashier;
  m_HumanMover->SetDestination(cashier.CashierTf);
  auto atPost = WaitUntil([this] { return m_HumanMover->IsReached; });
  co_await atPost;
  DeskManager& desk = *cashier.m_DeskManager;
  while (true) {
    desk.HasCashierAI = true;
    // Read again on each pass, so a changed CashierDuration reaches the desk by the next frame.
    desk.duration = cashier.CashierDuration;
    cashier.m_HumanAnimator->StartTypeAnimation();
    // Without this wait the endless loop would never give control back and the game would hang.
    co_await EndOfFrame{};
  }
}

void CashierStateManager::Describe(TypeBuilder<CashierStateManager>& t) {
  t.Field<&CashierStateManager::InitialState>("InitialState");
  t.Check(&CashierStateManager::CheckData);
}

// OnFirstFrame dereferences the state without a test.
std::string CashierStateManager::CheckData(const CashierStateManager& manager) {
  return manager.InitialState ? "" : "InitialState: the cashier's state must be set";
}

// The routine is started on the state, not on this manager, so it belongs to the state component.
void CashierStateManager::OnFirstFrame() { InitialState->StartRoutine(InitialState->StateLoop()); }

}  // namespace airport
