/*
 * Runs a passenger through its visit as a chain of states: check-in, the walk to the gate, the
 * flight, and in the end the exit, which destroys it. CustomerStateManager enters the first state
 * and starts its loop; each loop waits on the walker, desk or plane, then OnStateChange stops the
 * state's routines and starts the next state. What must pass from one state to another lives in
 * the shared Customer record. Routines meant to outlast a state, such as the payments and the
 * flying cash, are started on the record or on the cash item instead.
 */
#include "game/passengers/CustomerStates.h"

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/HumanMover.h"
#include "game/agents/QueuePoint.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/Room.h"
#include "game/passengers/Customer.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/Flight.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {
constexpr float kQueueMinSpeed = 2.6f, kQueueMaxSpeed = 2.9f;
constexpr float kGateMinSpeed = 2.0f, kGateMaxSpeed = 3.0f;
constexpr float kExitMinSpeed = 2.1f, kExitMaxSpeed = 2.9f;
constexpr float kMaxExitPauseSeconds = 0.4f;
// The first two passengers to get off a flight throw nothing.
constexpr int kThrowsFromGetOff = 3;
constexpr float kThrowSeconds = 0.01f;  // between two items thrown at the gate
constexpr float kCashFlightSeconds = 0.35f;
}  // namespace

// --- the chain ---

std::string CustomerState::CheckState(const CustomerState& state, const CustomerState* next, const char* nextField) {
  if (!state.m_Customer) return "m_Customer: the passenger record must be set";
  if (!state.m_HumanMover) return "m_HumanMover: the passenger's walker must be set";
  if (nextField && !next) return std::string(nextField) + ": the next state must be set";
  return "";
}

// The loop that calls this runs on to its next wait, or its end, and is never resumed.
void CustomerState::OnStateChange(CustomerState& next) {
  // Only routines started on this state end here; the check-in payment and the thrown cash run on
  // other components and go on. The next state is entered before its loop starts, so the loop
  // finds what OnStateEnter set up.
  StopAllRoutines();
  next.OnStateEnter();
  next.StartRoutine(next.StateLoop());
}

// --- check-in ---

void CustomerState_Checking::Describe(TypeBuilder<CustomerState_Checking>& t) {
  DescribeState(t);
  t.Field<&CustomerState_Checking::NextState_GetRoom>("NextState_GetRoom");
  t.Value<&CustomerState_Checking::currentQueuePoint>("currentQueuePoint");
  t.Value<&CustomerState_Checking::m_Index>("m_Index");
  t.Value<&CustomerState_Checking::CanCheckin>("CanCheckin");
  t.Operation<&CustomerState_Checking::OnStateEnter>("OnStateEnter");
  t.Operation<&CustomerState_Checking::StateLoop>("StateLoop");
  t.Operation<&CustomerState_Checking::OnRefreshPoint>("OnRefreshPoint");
  t.Check(&CustomerState_Checking::CheckData);
}

std::string CustomerState_Checking::CheckData(const CustomerState_Checking& state) {
  return CheckState(state, state.NextState_GetRoom, "NextState_GetRoom");
}

void CustomerState_Checking::OnStateEnter() {
  CustomerWaitingQueue& queue = *m_Customer->DeskManagerWaitingQueue();
  QueuePoint* place = nullptr;
  const auto refresh = RefreshCallback::Of<&CustomerState_Checking::OnRefreshPoint>(this, membership_);
  if (!queue.CanGetWaitingQueue(place, refresh)) {
    // Made while the line was full: with no place it would stand at the spawn point for good.
    GetWorld().Destroy(m_Customer->GetNode());
    // No place was taken, so StateLoop, which walks to the place, must not start;
    // CustomerStateManager checks for the destroyed node before starting it.
    return;
  }
  TakePlace(place);
}

// If the queue offers no place, or check-in is over, the passenger keeps the place it has and
// heads for it again.
void CustomerState_Checking::OnRefreshPoint() {
  QueuePoint* place = nullptr;
  if (m_Customer->DeskManagerWaitingQueue()->CanGetWaitingQueue(place) && !m_Customer->HasCheckedInCheckin)
    TakePlace(place);
  WalkToPlace();
}

// Places change only here, so the index is found once per place rather than every frame.
void CustomerState_Checking::TakePlace(QueuePoint* place) {
  currentQueuePoint = place;
  currentQueueIndex_ = m_Customer->DeskManagerWaitingQueue()->GetMyIndexInQueue(place);
}

void CustomerState_Checking::WalkToPlace() { m_HumanMover->SetDestination(&currentQueuePoint->GetNode()); }

bool CustomerState_Checking::CanCheckin() const {
  // Read by inspection too, on a template or a passenger not yet given its desk.
  const DeskManager* desk = m_Customer->m_DeskManager;
  const Room* room = desk ? desk->CurrentRoom : nullptr;
  // Places count from 0, so a room for 4 checks in those at 0 to 3, and the fifth in line waits
  // until it moves up or a larger room is being filled.
  return room && currentQueueIndex_ >= 0 && currentQueueIndex_ < room->roomCapacity;
}

Routine CustomerState_Checking::StateLoop() {
  Customer& customer = *m_Customer;
  HumanMover& mover = *m_HumanMover;
  DeskManager& desk = *customer.m_DeskManager;
  mover.SetRandomSpeed(kQueueMinSpeed, kQueueMaxSpeed);
  WalkToPlace();
  auto atPlace = WaitUntil([&mover] { return mover.IsReached; });
  co_await atPlace;
  mover.RandIdle = true;
  // Everything is asked again together, since a refresh may send the passenger walking to another
  // place while it waits, and the room being filled may change.
  auto ready = WaitUntil([this, &mover] { return CanCheckin() && mover.IsReached && mover.RandIdle; });
  co_await ready;
  // The desk names the room through SetCustomerRoom during this call, which is why m_CurrentRoom
  // can be used right after it.
  Routine checkIn = desk.CheckingLoop(&customer);
  co_await checkIn;

  // Set before leaving the queue, so that a refresh reaching this passenger from then on cannot
  // give it another place.
  customer.HasCheckedInCheckin = true;
  Room& room = *customer.m_CurrentRoom;
  // Counted in before CustomerCounter is read: the first passenger then pays as number 1, which
  // SpawnCashCheckin turns into list index 0.
  room.AddCustomer();
  StackingManager* deskPile = customer.DeskCashArea()->m_StackingManager;
  customer.StartRoutine(customer.SpawnCashCheckin(room, deskPile, room.CustomerCounter()));
  customer.DeskManagerWaitingQueue()->LeaveWaitingQueue(
      RefreshCallback::Of<&CustomerState_Checking::OnRefreshPoint>(this, membership_));
  mover.RandIdle = false;
  OnStateChange(*NextState_GetRoom);
}

// --- the walk to the gate ---

void CustomerState_GetRoom::Describe(TypeBuilder<CustomerState_GetRoom>& t) {
  DescribeState(t);
  t.Field<&CustomerState_GetRoom::nextStateOnPlane>("nextStateOnPlane");
  t.Operation<&CustomerState_GetRoom::StateLoop>("StateLoop");
  t.Check(&CustomerState_GetRoom::CheckData);
}

std::string CustomerState_GetRoom::CheckData(const CustomerState_GetRoom& state) {
  return CheckState(state, state.nextStateOnPlane, "nextStateOnPlane");
}

Routine CustomerState_GetRoom::StateLoop() {
  HumanMover& mover = *m_HumanMover;
  co_await NextFrame{};
  mover.SetRandomSpeed(kGateMinSpeed, kGateMaxSpeed);
  // IsReached may still be true from the queue place, so the gate is set before the wait, which
  // counts on SetDestination clearing it.
  mover.SetDestination(m_Customer->m_CurrentRoom->ReachTransform);
  auto atGate = WaitUntil([&mover] { return mover.IsReached; });
  co_await atGate;
  OnStateChange(*nextStateOnPlane);
}

// --- the flight ---

void CustomerState_OnPlane::Describe(TypeBuilder<CustomerState_OnPlane>& t) {
  DescribeState(t);
  t.Field<&CustomerState_OnPlane::animationCurve>("animationCurve");
  t.Field<&CustomerState_OnPlane::NextState_GetChance>("NextState_GetChance");
  t.Operation<&CustomerState_OnPlane::StateLoop>("StateLoop");
  t.Operation<&CustomerState_OnPlane::SpawnCashRoom>("SpawnCashRoom");
  t.Operation<&CustomerState_OnPlane::OnStateExit>("OnStateExit");
  t.Check(&CustomerState_OnPlane::CheckData);
}

std::string CustomerState_OnPlane::CheckData(const CustomerState_OnPlane& state) {
  return CheckState(state, state.NextState_GetChance, "NextState_GetChance");
}

Routine CustomerState_OnPlane::StateLoop() {
  Customer& customer = *m_Customer;
  Room& room = *customer.m_CurrentRoom;
  if (!room.m_Plane) {
    // The scene check covers the rooms its desk lists at the start, not one unlocked later.
    GetWorld().Log().Write("Customer " + customer.GetNode().Path() + ": room " + room.GetNode().Path() +
                           " has no plane, so the passenger waits at its gate");
    co_return;
  }
  Plane& plane = *room.m_Plane;
  PlaneManager& seats = *plane.m_PlaneManager;
  // Seats go out in arrival order; one who finds none waits at the gate.
  auto seat = WaitUntil(
      [&seats, &customer] { return seats.CurrentPlaneSkin && seats.GetStayTransform(customer.m_CurrentSit); });
  // GetStayTransform is asked only once the plane has a skin, and writes the seat into
  // m_CurrentSit, which PlaneMode needs.
  co_await seat;
  auto planeFree = WaitUntil([&plane] { return !plane.PlaneIsBusy; });
  co_await planeFree;
  plane.AddCustomerPlane();
  Routine board = customer.PlaneMode();
  co_await board;
  auto landed = WaitUntil([&plane] { return plane.IsLand; });
  co_await landed;
  Routine getOff = customer.OffPlaneMode();
  co_await getOff;
  // The whole flight gets off in this frame; the counter numbers them in the order they run.
  if (++plane.customerCashIndex >= kThrowsFromGetOff) customer.StartRoutine(SpawnCashRoom(room));
  // Waiting for the end of the frame lets the whole flight be counted before OnStateExit sets the
  // counter back. In a flight of four the count runs 1, 2, 3, 4 and the last two throw; a reset in
  // between would start it over, and a later passenger would be taken for the first.
  co_await EndOfFrame{};
  OnStateExit();
  OnStateChange(*NextState_GetChance);
}

// Each passenger of the flight does this reset, and the repeats change nothing. The plane is
// reached through m_CurrentRoom, which OffPlaneMode leaves set.
void CustomerState_OnPlane::OnStateExit() { m_Customer->m_Plane()->customerCashIndex = 0; }

Routine CustomerState_OnPlane::SpawnCashRoom(Room& room) {
  const Customer& customer = *m_Customer;
  const std::vector<int>& throws = customer.CashAmountRoomList;
  // The level is read once, so an upgrade during the throw does not change the amount. Valid
  // levels run from 0 to the list's size less one; with three entries, level 3 throws nothing.
  const int level = room.RoomLevel();
  if (level < 0 || level >= static_cast<int>(throws.size())) {
    // The scene check covers the rooms its desk lists at the start; one unlocked later may reach further.
    GetWorld().Log().Write("Customer " + customer.GetNode().Path() + ": CashAmountRoomList has no entry for level " +
                           std::to_string(level) + " of room " + room.GetNode().Path() + "; nothing thrown");
    co_return;
  }
  int amount = throws[static_cast<std::size_t>(level)];
  while (amount > 0) {
    --amount;
    Stackable& cash = customer.MakeCashItem(GetNode().Position(), customer.RoomTPValue);
    // So that a cash grabber's zone can take it off the floor.
    if (auto* sphere = cash.GetNode().GetComponent<SphereCollider>()) sphere->SetEnabled(true);
    // Run on the cash item, so its flight does not depend on the passenger still being there. The
    // curve is handed over by value for the same reason.
    cash.StartRoutine(CustomerCashAnimation(room, cash, animationCurve));
    co_await Seconds{kThrowSeconds};
  }
}

Routine CustomerState_OnPlane::CustomerCashAnimation(Room& room, Stackable& cash, Curve curve) {
  Node& item = cash.GetNode();
  World& world = cash.GetWorld();
  float timer = 0.0f;
  const glm::vec3 start = item.Position();
  const glm::vec3 target = room.GetRoomRandomPosition();
  while (timer < kCashFlightSeconds) {
    // AdvanceFlight moves the timer on, which ends the loop. Clamp01 keeps the item between start
    // and target whatever the curve returns: 1.2 counts as 1, and 0.5 is the midpoint.
    const float t = AdvanceFlight(timer, kCashFlightSeconds, world.DeltaTime());
    const glm::vec3 position = start + (target - start) * Clamp01(curve.Evaluate(t));
    item.SetPosition(position);
    cash.LocalPos = position;
    co_await EndOfFrame{};
  }
}

// --- the way out ---

void CustomerState_Exit::Describe(TypeBuilder<CustomerState_Exit>& t) {
  DescribeState(t);
  t.Operation<&CustomerState_Exit::StateLoop>("StateLoop");
  t.Operation<&CustomerState_Exit::OnStateExit>("OnStateExit");
  t.Check(&CustomerState_Exit::CheckData);
}

std::string CustomerState_Exit::CheckData(const CustomerState_Exit& state) {
  return CheckState(state, nullptr, nullptr);
}

Routine CustomerState_Exit::StateLoop() {
  Customer& customer = *m_Customer;
  HumanMover& mover = *m_HumanMover;
  DeskManager& desk = *customer.m_DeskManager;
  auto exitFound =
      WaitUntil([&desk, &customer] { return desk.CanGetRandomExit(desk.ExitPointList, customer.m_ExitPoint); });
  co_await exitFound;
  mover.SetRandomSpeed(kExitMinSpeed, kExitMaxSpeed);
  // Each passenger draws its own pause, so those who get here together do not all set off at once.
  const float pause = GetWorld().GetRandom().Range(0.0f, kMaxExitPauseSeconds);
  co_await Seconds{pause};
  mover.SetDestination(customer.m_ExitPoint);
  auto atExit = WaitUntil([&mover] { return mover.IsReached; });
  co_await atExit;
  co_await EndOfFrame{};
  // Destroying the node comes last, as it ends the whole passenger and this state with it; nothing
  // here is touched afterwards.
  StopAllRoutines();
  OnStateExit();
}

void CustomerState_Exit::OnStateExit() { GetWorld().Destroy(m_Customer->GetNode()); }

// --- the machine ---

void CustomerStateManager::Describe(TypeBuilder<CustomerStateManager>& t) {
  t.Field<&CustomerStateManager::InitialState>("InitialState");
  t.Check(&CustomerStateManager::CheckData);
}

std::string CustomerStateManager::CheckData(const CustomerStateManager& manager) {
  return manager.InitialState ? "" : "InitialState: the first state must be set";
}

void CustomerStateManager::OnFirstFrame() {
  Customer& customer = *InitialState->m_Customer;
  // SetInitialData must have run by now, since the first state goes through the desk to reach its
  // queue.
  if (!customer.m_DeskManager) {
    GetWorld().Log().Write("CustomerStateManager " + GetNode().Path() +
                           ": the passenger has no desk (passengers are made by a spawner), so it stands still");
    return;
  }
  InitialState->OnStateEnter();
  if (InitialState->GetNode().IsDestroyed()) return;  // it found no place in the line
  InitialState->StartRoutine(InitialState->StateLoop());
}

}  // namespace airport
