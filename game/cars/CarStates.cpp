/*
 * Runs a car from joining the queue to its removal at the exit. The manager enters the state first
 * and starts its loop only if the car survived that. The loop then waits in turn on the mover, the
 * queue and the desk, while the queue's refresh callback may change the car's place and
 * destination in between. The desk and exit must have been set on the car before its first frame.
 */
#include "game/cars/CarStates.h"

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/cars/Car.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cars/CarMover.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

// --- the car's life ---

void CarState_Checking::Describe(TypeBuilder<CarState_Checking>& t) {
  t.Field<&CarState_Checking::m_Car>("m_Car");
  t.Field<&CarState_Checking::m_CarMover>("m_CarMover");
  t.Value<&CarState_Checking::CurrentQueuePoint>("CurrentQueuePoint");
  t.Operation<&CarState_Checking::OnRefreshPoint>("OnRefreshPoint");
  t.Check(&CarState_Checking::CheckData);
}

std::string CarState_Checking::CheckData(const CarState_Checking& state) {
  if (!state.m_Car) return "m_Car: the car's record must be set";
  if (!state.m_CarMover) return "m_CarMover: the car's mover must be set";
  return "";
}

void CarState_Checking::OnStateEnter() {
  if (!m_Car->m_CheckingDesk) {
    // Only the spawner gives a car its desk; one placed in the scene by hand has none.
    GetWorld().Log().Write("Car " + GetNode().Path() + ": made without a desk (SetInitialData), removed");
    GetWorld().Destroy(GetNode());
    return;
  }
  CustomerWaitingQueue& queue = *m_Car->m_CheckingDesk->carWaitingQueue;
  // The queue gets this callback along with the request for a place, and uses it to tell the car
  // that the line has re-formed.
  const auto refresh = RefreshCallback::Of<&CarState_Checking::OnRefreshPoint>(this, membership_);
  if (!queue.CanGetWaitingQueue(CurrentQueuePoint, refresh)) GetWorld().Destroy(GetNode());
}

void CarState_Checking::OnRefreshPoint() {
  // Asks without a callback, since the one given on entering still stands.
  m_Car->m_CheckingDesk->carWaitingQueue->CanGetWaitingQueue(CurrentQueuePoint);
  DriveToPlace();
}

void CarState_Checking::DriveToPlace() {
  // Without a place the mover gets null, as there is no node to ask for.
  m_CarMover->SetDestination(CurrentQueuePoint ? &CurrentQueuePoint->GetNode() : nullptr);
}

Routine CarState_Checking::StateLoop() {
  Car& car = *m_Car;
  CarMover& mover = *m_CarMover;
  CarCheckingDesk& desk = *car.m_CheckingDesk;
  CustomerWaitingQueue& queue = *desk.carWaitingQueue;

  DriveToPlace();
  auto atPlace = WaitUntil([&mover] { return mover.IsReached; });
  co_await atPlace;
  // Being first is a matter of the place held, not of position: the car at index 0 is next, and
  // the others wait here while OnRefreshPoint moves them up.
  auto first = WaitUntil([this, &queue] { return queue.GetMyIndexInQueue(CurrentQueuePoint) == 0; });
  co_await first;
  Routine checkIn = desk.CheckInLoop(&mover);
  co_await checkIn;

  desk.parkingAnimation->Play("OpenParking_anim");
  Routine drop = car.CheckingSpawnCash();
  co_await drop;

  // This also clears IsReached, so the wait below ends at the exit and not on the arrival at the
  // desk.
  mover.SetDestination(car.m_ExitPoint);
  queue.LeaveWaitingQueue(RefreshCallback::Of<&CarState_Checking::OnRefreshPoint>(this, membership_));
  auto atExit = WaitUntil([&mover] { return mover.IsReached; });
  co_await atExit;
  desk.parkingAnimation->Play("CloseParking_anim");
  co_await EndOfFrame{};

  StopAllRoutines();
  // The state sits on the car's root, as the spawner's template check demands, so the whole car
  // goes.
  GetWorld().Destroy(GetNode());
}

// --- the manager ---

void CarStateManager::Describe(TypeBuilder<CarStateManager>& t) {
  t.Field<&CarStateManager::InitialState>("InitialState");
  t.Check(&CarStateManager::CheckData);
}

std::string CarStateManager::CheckData(const CarStateManager& manager) {
  return manager.InitialState ? "" : "InitialState: the car's state must be set";
}

void CarStateManager::OnFirstFrame() {
  InitialState->OnStateEnter();
  // Entering may have removed the car for want of a desk or a place, and the loop uses both
  // without a test. It runs on the state, so that the state's own StopAllRoutines covers it.
  if (!InitialState->GetNode().IsDestroyed()) InitialState->StartRoutine(InitialState->StateLoop());
}

}  // namespace airport
