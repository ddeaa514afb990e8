/*
 * Runs a plane through waiting, take-off and landing as a ring of coroutines. Each StateLoop
 * handles one phase and ends by calling OnStateChange, which starts the loop of the next state;
 * PlaneStateManager starts the first. The loops share the Plane, its mover and its Room: waits on
 * passengers, upgrades and cleaning hold a loop back, while events and calls to the effect manager
 * tell other parts what to show. Path markers come one by one from the room's PlanePathManager.
 */
#include "game/gates/PlaneStates.h"

#include <string>

#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/PlanePathManager.h"
#include "game/gates/PlaneSkin.h"
#include "game/gates/Room.h"

namespace airport {

namespace {
constexpr float kTakeOffEventSeconds = 0.3f;  // after the last boarding
constexpr float kTakeOffHandOverSeconds = 1.0f;
constexpr float kBeforeTurnSeconds = 0.5f;
constexpr float kAfterPathSeconds = 0.1f;
constexpr float kLastLegSpeed = 8.0f;
constexpr float kCloseAfterUnloadSeconds = 0.6f;
}  // namespace

// --- the chain ---

std::string PlaneState::CheckState(const PlaneState& state, const PlaneState* next, const char* nextField) {
  // Reports the first problem found. The successor comes in as an argument because each state
  // keeps it in a field of its own type.
  if (!state.m_Plane) return "m_Plane: the plane must be set";
  if (!state.m_PlaneMover) return "m_PlaneMover: the plane's mover must be set";
  if (!next) return std::string(nextField) + ": the next state must be set";
  return "";
}

// The loop that calls this runs on to its next wait, or its end, and is never resumed.
void PlaneState::OnStateChange(PlaneState& next) {
  StopAllRoutines();
  next.StartRoutine(next.StateLoop());
}

// --- waiting for passengers ---

void PlaneState_WaitForCustomer::Describe(TypeBuilder<PlaneState_WaitForCustomer>& t) {
  DescribeState(t);
  t.Field<&PlaneState_WaitForCustomer::NextState_TakeOff>("NextState_TakeOff");
  t.Check(&PlaneState_WaitForCustomer::CheckData);
}

std::string PlaneState_WaitForCustomer::CheckData(const PlaneState_WaitForCustomer& state) {
  return CheckState(state, state.NextState_TakeOff, "NextState_TakeOff");
}

Routine PlaneState_WaitForCustomer::StateLoop() {
  Plane& plane = *m_Plane;
  Room& room = *plane.m_Room;
  plane.IsLand = false;
  plane.PlaneEffectManager().OpenLid();
  plane.PlaneEffectManager().DecreasePlaneBladeSpeed();
  // A full plane stays put while the room is being upgraded; both conditions must hold in the same
  // test.
  co_await WaitUntil([&plane, &room] { return plane.CanTakeOff() && !room.IsUpgrade; });
  co_await Seconds{kTakeOffEventSeconds};
  plane.PlaneTakeOffEvent.Invoke();
  // With the 0.3 s before it, the hand-over comes 1.3 s after the wait is met.
  co_await Seconds{kTakeOffHandOverSeconds};
  OnStateChange(*NextState_TakeOff);
}

// --- take-off ---

void PlaneState_TakeOff::Describe(TypeBuilder<PlaneState_TakeOff>& t) {
  DescribeState(t);
  t.Field<&PlaneState_TakeOff::NextState_Land>("NextState_Land");
  t.Check(&PlaneState_TakeOff::CheckData);
}

std::string PlaneState_TakeOff::CheckData(const PlaneState_TakeOff& state) {
  return CheckState(state, state.NextState_Land, "NextState_Land");
}

Routine PlaneState_TakeOff::StateLoop() {
  Plane& plane = *m_Plane;
  Room& room = *plane.m_Room;
  PlaneMover& mover = *m_PlaneMover;
  // An upgrade may have begun during those 1.3 s, so the room is asked again before the plane
  // turns.
  co_await WaitUntil([&room] { return !room.IsUpgrade; });
  co_await Seconds{kBeforeTurnSeconds};
  co_await plane.ReadyRotation(GetNode(), *plane.m_PlaneTakeOffDirection);
  // From here on the plane takes each path marker's heading at arrival.
  mover.IsLand = false;
  // An upgrade can also begin during the turn. This is the last look at the flag before the plane
  // leaves; the path loop below doesn't ask.
  co_await WaitUntil([&room] { return !room.IsUpgrade; });
  // The take-off event closed the lid already, unless the skin was taken since.
  const PlaneSkin* skin = plane.m_PlaneManager->CurrentPlaneSkin;
  if (skin && !skin->IsCloseLid) plane.PlaneEffectManager().CloseLid();
  plane.PlaneEffectManager().IncreasePlaneSteam();
  plane.PlaneEffectManager().IncreasePlaneBladeSpeed();
  PlanePathManager& paths = *room.planePathManager;
  Node* marker = nullptr;
  // Each call puts the next marker into `marker`; the loop ends when it returns false.
  while (paths.GetTakeOffPath(marker)) {
    mover.SetDestination(*marker);
    co_await WaitUntil([&mover] { return mover.IsReached(); });
    // Lets at least one frame pass per marker, even if the mover is at it already.
    co_await NextFrame{};
  }
  co_await Seconds{kAfterPathSeconds};
  OnStateChange(*NextState_Land);
}

// --- landing ---

void PlaneState_Land::Describe(TypeBuilder<PlaneState_Land>& t) {
  DescribeState(t);
  t.Field<&PlaneState_Land::NextState_Wait>("NextState_Wait");
  t.Check(&PlaneState_Land::CheckData);
}

std::string PlaneState_Land::CheckData(const PlaneState_Land& state) {
  return CheckState(state, state.NextState_Wait, "NextState_Wait");
}

// The last leg, into the parking place, is flown at a fixed speed; the designed speed comes back
// once the plane is down, whatever changed it meanwhile.
Routine PlaneState_Land::PlaneLand() {
  PlaneMover& mover = *m_PlaneMover;
  PlanePathManager& paths = *m_Plane->m_Room->planePathManager;
  Node* marker = nullptr;
  while (paths.GetLandPath(marker)) {
    mover.SetDestination(*marker);
    // Asked after GetLandPath has handed out the marker, so it tells whether any remain behind
    // this one.
    if (paths.HasNoPathLand()) mover.SetSpeed(kLastLegSpeed);
    co_await WaitUntil([&mover] { return mover.IsReached(); });
    co_await NextFrame{};
  }
  // Take-off cleared this flag so that the plane would follow the markers' headings; it is set
  // again before StateLoop turns the plane to its parking heading.
  mover.IsLand = true;
  mover.ResetSpeed();
}

Routine PlaneState_Land::StateLoop() {
  Plane& plane = *m_Plane;
  Room& room = *plane.m_Room;
  co_await PlaneLand();
  co_await plane.ReadyRotation(GetNode(), *plane.m_PlaneLandDirection);
  co_await Seconds{kAfterPathSeconds};
  // An upgrade begun during the flight holds the passengers on board, the plane closed.
  co_await WaitUntil([&room] { return !room.IsUpgrade; });
  plane.PlaneLandEvent.Invoke();
  // Passes at once for a plane that landed empty.
  co_await WaitUntil([&plane] { return plane.CapacityCounter() <= 0; });
  co_await Seconds{kCloseAfterUnloadSeconds};
  plane.PlaneEffectManager().CloseLid();
  co_await WaitUntil([&room] { return room.IsClean(); });
  // Raised before the hand-over; RoomEffectManager takes its cleaning sign down on it.
  room.CleanRoomEvent.Invoke();
  plane.PlaneEffectManager().DecreasePlaneSteam();
  plane.PlaneEffectManager().DecreasePlaneBladeSpeed();
  OnStateChange(*NextState_Wait);
}

// --- the machine ---

void PlaneStateManager::Describe(TypeBuilder<PlaneStateManager>& t) {
  t.Field<&PlaneStateManager::InitialState>("InitialState");
  t.Check(&PlaneStateManager::CheckData);
}

std::string PlaneStateManager::CheckData(const PlaneStateManager& manager) {
  return manager.InitialState ? "" : "InitialState: the state to start in must be set";
}

void PlaneStateManager::OnEnabled() {
  if (started_) return;
  started_ = true;
  // Started on the state and not on this manager, so that the StopAllRoutines in OnStateChange
  // reaches it.
  InitialState->StartRoutine(InitialState->StateLoop());
}

}  // namespace airport
