#include "game/passengers/DeskManager.h"

#include <algorithm>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CheckingCustomer.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/StackingManager.h"  // the pile type that DeskCashAreaManager's fields need
#include "platform/core/World.h"

namespace airport {

namespace {
// Seats left at or below this many wait for the desk to be free before they begin; above it
// a check-in begins even beside another.
constexpr int kSeatsThatWaitForTheDesk = 2;
}  // namespace

void DeskManager::Describe(TypeBuilder<DeskManager>& t) {
  t.Field<&DeskManager::roomManager>("roomManager");
  t.Field<&DeskManager::waitingQueue>("waitingQueue");
  t.Field<&DeskManager::deskCashArea>("deskCashArea");
  t.Field<&DeskManager::ExitPointList>("ExitPointList");
  t.Value<&DeskManager::CurrentRoom>("CurrentRoom");
  t.Value<&DeskManager::checkingCount>("checkingCount");
  t.Value<&DeskManager::duration>("duration");
  t.Value<&DeskManager::timer>("timer");
  t.Value<&DeskManager::progress>("progress");
  t.Value<&DeskManager::IsChecking>("IsChecking");
  t.Value<&DeskManager::isComplete>("isComplete");
  t.Value<&DeskManager::counter>("counter");
  t.Value<&DeskManager::HasCashier>("HasCashier");
  t.Value<&DeskManager::HasCashierAI>("HasCashierAI");
  t.Check(&DeskManager::CheckData);
}

std::string DeskManager::CheckData(const DeskManager& desk) {
  if (!desk.roomManager) return "roomManager: the rooms the desk fills must be set";
  if (!desk.waitingQueue) return "waitingQueue: the desk queue must be set";
  if (desk.waitingQueue->QueuePointCount() < MaxCounter)
    return "waitingQueue: the desk queue needs at least " + std::to_string(MaxCounter) +
           " places, or no check-in ever begins";
  if (!desk.deskCashArea) return "deskCashArea: the desk's cash pile must be set";
  for (std::size_t i = 0; i < desk.ExitPointList.size(); ++i)
    if (!desk.ExitPointList[i]) return "ExitPointList: exit " + std::to_string(i) + " is not set";
  return "";
}

int DeskManager::MaxCheckingCount() const { return CurrentRoom ? CurrentRoom->roomCapacity : 0; }

void DeskManager::OnFirstFrame() {
  RestartRoomUpdate();
  afterChecking_ = AfterCheckingEvent.Connect<&DeskManager::OnAfterChecking>(this);
}

void DeskManager::OnAfterChecking() {
  timer = 0.0f;
  progress = 0.0f;
}

void DeskManager::RestartRoomUpdate() {
  UpdateRoomCoroutine.Stop();
  UpdateRoomCoroutine = StartRoutine(UpdateCurrentRoom());
}

Routine DeskManager::UpdateCurrentRoom() {
  auto roomListed = WaitUntil([this] { return !roomManager->RoomNotAvailable(); });
  co_await roomListed;
  auto worker = WaitUntil([this] { return HasWorker(); });
  co_await worker;
  // Each attempt writes its answer, so CurrentRoom stays empty while no room qualifies; a
  // successful one has already reserved the room.
  auto reserved = WaitUntil([this] { return roomManager->CanGetCleanRoom(CurrentRoom); });
  co_await reserved;
  checkingCount = CurrentRoom->roomCapacity;
  seatedInBatch_ = 0;
}

Routine DeskManager::CheckingLoop(Handle<CheckingCustomer> customer) {
  // The three-passenger gate: whoever enters while it is closed passes with the third.
  ++counter;
  auto gateOpen = WaitUntil([this] { return IsMaxCounterReached(); });
  co_await gateOpen;

  while (true) {
    // The batch's first seat closes the batch to later passengers, so that the next room's
    // passengers wait for it. But a passenger of this batch may come late (it was still walking up
    // when the first ones passed the gate): while the batch has seats nobody took, it is let in,
    // or the batch would never complete and the desk would stop for good.
    auto batchOpen = WaitUntil([this] { return CanCheckin() || (checkingCount > 0 && HasUntakenSeat()); });
    co_await batchOpen;
    auto worker = WaitUntil([this] { return HasWorker(); });
    co_await worker;
    // Passengers who entered the loop while a larger room was current can outnumber the seats
    // of the room that follows. One that finds no seat left waits for the next room: taking a
    // seat that is not there would put more passengers in the room than its plane holds, or take
    // a seat of the next room, and either gate would never fill exactly again.
    if (checkingCount <= 0) continue;
    CheckingCustomer* const passenger = customer.Get();
    if (!passenger) co_return;  // gone before it got a seat
    passenger->SetCustomerRoom(*CurrentRoom);
    ++seatedInBatch_;
    const int seatsLeft = checkingCount;
    if (seatsLeft >= MaxCheckingCount()) isComplete = false;  // the batch's first: later ones wait
    counter = 0;
    if (seatsLeft <= kSeatsThatWaitForTheDesk) {
      auto deskFree = WaitUntil([this] { return !IsChecking; });
      co_await deskFree;
      if (checkingCount <= 0) continue;
    }
    break;
  }

  IsChecking = true;
  --checkingCount;
  BeforeCheckingEvent.Invoke();
  // A check-in that has begun completes even if the worker walks away. Every running check-in
  // advances the one timer; the first to find it full completes and its reset restarts the rest.
  while (timer < duration) {
    timer = std::min(timer + GetWorld().DeltaTime(), duration);
    progress = timer / duration;
    co_await EndOfFrame{};
  }
  AfterCheckingEvent.Invoke();
  IsChecking = false;
  // The batch closes at the first completion that finds no seat left, which with four seats or
  // more can come while its last check-in still runs.
  if (checkingCount == 0) {
    isComplete = true;
    RestartRoomUpdate();
  }
}

bool DeskManager::CanGetRandomExit(const std::vector<Node*>& pointList, Node*& transform) {
  transform = nullptr;
  if (pointList.empty()) return false;
  const int index = GetWorld().GetRandom().Range(0, static_cast<int>(pointList.size()));
  transform = pointList[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace airport
