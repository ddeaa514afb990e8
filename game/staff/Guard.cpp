/*
 * Runs a guard as one coroutine, started at the first frame: walk to the rest point, wait for the
 * parking node, walk to the post, then write to the car desk every frame. The state component owns
 * the routine and the walker, and reads the places, the desk and the duration from the Guard
 * component. The data checks return a message for the first unset link and an empty text when
 * nothing is wrong; the routine itself uses the links without testing them.
 */
#include "game/staff/Guard.h"

#include "game/agents/HumanMover.h"
#include "game/cars/CarCheckingDesk.h"
#include "platform/core/DesignerLimits.h"

namespace airport {

void Guard::Describe(TypeBuilder<Guard>& t) {
  t.Field<&Guard::GurdCheckingDur>("GurdCheckingDur");
  t.Field<&Guard::parking>("parking");
  t.Field<&Guard::m_CarCheckingDesk>("m_CarCheckingDesk");
  t.Field<&Guard::restPoint>("restPoint");
  t.Field<&Guard::checkingPoint>("checkingPoint");
  t.Check(&Guard::CheckData);
}

std::string Guard::CheckData(const Guard& guard) {
  if (!guard.parking) return "parking: the parking area the guard waits for must be set";
  if (!guard.m_CarCheckingDesk) return "m_CarCheckingDesk: the car desk the guard works must be set";
  if (!guard.restPoint) return "restPoint: where the guard waits must be set";
  if (!guard.checkingPoint) return "checkingPoint: the guard's post must be set";
  return CheckRange("GurdCheckingDur", guard.GurdCheckingDur, 0.0f, designer_limits::kSeconds);
}

void GuardState_Checking::Describe(TypeBuilder<GuardState_Checking>& t) {
  t.Field<&GuardState_Checking::m_Guard>("m_Guard");
  t.Field<&GuardState_Checking::m_HumanMover>("m_HumanMover");
  t.Check(&GuardState_Checking::CheckData);
}

std::string GuardState_Checking::CheckData(const GuardState_Checking& state) {
  if (!state.m_Guard) return "m_Guard: the guard must be set";
  if (!state.m_HumanMover) return "m_HumanMover: the guard's walker must be set";
  return "";
}

Routine GuardState_Checking::StateLoop() {
  Guard& guard = *m_Guard;
  m_HumanMover->SetDestination(guard.restPoint);
  auto rested = WaitUntil([this] { return m_HumanMover->IsReached; });
  co_await rested;
  // Tested only once the rest point is reached, so a guard whose parking is already open still
  // walks there first.
  auto parkingOpen = WaitUntil([&guard] { return guard.parking->ActiveSelf(); });
  co_await parkingOpen;
  m_HumanMover->SetDestination(guard.checkingPoint);
  // The same flag as for the first walk, so the new destination has to be given before this wait
  // begins.
  auto atPost = WaitUntil([this] { return m_HumanMover->IsReached; });
  co_await atPost;
  CarCheckingDesk& desk = *guard.m_CarCheckingDesk;
  // Has no exit. The wait at the end of each pass hands control back once a frame, and the
  // duration is read afresh each time, so a changed value reaches the desk on the next pass.
  while (true) {
    desk.HasCashierAI = true;
    desk.checkInDur = guard.GurdCheckingDur;
    co_await EndOfFrame{};
  }
}

void GuardStateManager::Describe(TypeBuilder<GuardStateManager>& t) {
  t.Field<&GuardStateManager::InitialState>("InitialState");
  t.Check(&GuardStateManager::CheckData);
}

std::string GuardStateManager::CheckData(const GuardStateManager& manager) {
  return manager.InitialState ? "" : "InitialState: the guard's state must be set";
}

void GuardStateManager::OnFirstFrame() { InitialState->StartRoutine(InitialState->StateLoop()); }

}  // namespace airport
