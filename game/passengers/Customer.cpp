/*
 * Holds one passenger's shared data and carries out its payments, its boarding and its getting
 * off. The desk arrives through SetInitialData and the room through SetCustomerRoom; the queue,
 * room manager, cash area and plane are looked up through those two pointers and are null until
 * they are set. Payments drop cash items one by one onto a pile reached through a handle.
 * PlaneMode needs a room and a seat; OffPlaneMode puts the passenger back on its feet and gives
 * back its place on the flight.
 */
#include "game/passengers/Customer.h"

#include "game/agents/HumanMover.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kPaySeconds = 0.05f;  // between two items paid at the desk or the WC room
constexpr float kWantsToiletAbove = 0.5f;
constexpr float kBeforeSeatSeconds = 0.1f;
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void Customer::Describe(TypeBuilder<Customer>& t) {
  t.Field<&Customer::humanMover>("humanMover");
  t.Field<&Customer::cashTemplate>("cashTemplate");
  t.Field<&Customer::CashAmountRoomList>("CashAmountRoomList");
  t.Field<&Customer::WCCashAmount>("WCCashAmount");
  t.Field<&Customer::WCTPValue>("WCTPValue");
  t.Field<&Customer::RoomTPValue>("RoomTPValue");
  t.Value<&Customer::m_DeskManager>("m_DeskManager");
  t.Value<&Customer::m_CurrentRoom>("m_CurrentRoom");
  t.Value<&Customer::m_CurrentSit>("m_CurrentSit");
  t.Value<&Customer::m_ExitPoint>("m_ExitPoint");
  t.Value<&Customer::currentWCRoom>("currentWCRoom");
  t.Value<&Customer::customerArea>("customerArea");
  t.Value<&Customer::HasCheckedInCheckin>("HasCheckedInCheckin");
  t.Value<&Customer::WCChanceNumber>("WCChanceNumber");
  t.Value<&Customer::CanChooseWCRoom>("CanChooseWCRoom");
  t.Operation<&Customer::SetInitialData>("SetInitialData");
  t.Operation<&Customer::SetCustomerRoom>("SetCustomerRoom");
  t.Operation<&Customer::SpawnCashWC>("SpawnCashWC");
  t.Operation<&Customer::PlaneMode>("PlaneMode");
  t.Operation<&Customer::OffPlaneMode>("OffPlaneMode");
  t.Check(&Customer::CheckData);
}

std::string Customer::CheckData(const Customer& customer) {
  if (!customer.humanMover) return "humanMover: the passenger's walker must be set";
  // The reference is tested first, as an unset one has no node to look at; MakeCashItem relies on
  // the Stackable proved here.
  if (!customer.cashTemplate || !customer.cashTemplate.node->GetComponent<Stackable>())
    return "cashTemplate: must be an item template (one with a Stackable)";
  // Entry 0 serves a room never upgraded; the rooms' levels are checked against the list where
  // the spawner knows them.
  if (customer.CashAmountRoomList.empty()) return "CashAmountRoomList: needs an entry for upgrade level 0";
  for (std::size_t level = 0; level < customer.CashAmountRoomList.size(); ++level)
    if (std::string problem = CheckRange("CashAmountRoomList[" + std::to_string(level) + "]",
                                         customer.CashAmountRoomList[level], 0, designer_limits::kCount);
        !problem.empty())
      return problem;
  if (std::string problem = CheckRange("WCCashAmount", customer.WCCashAmount, 0, designer_limits::kCount);
      !problem.empty())
    return problem;
  if (std::string problem = CheckRange("WCTPValue", customer.WCTPValue, 0.0f, designer_limits::kCash);
      !problem.empty())
    return problem;
  return CheckRange("RoomTPValue", customer.RoomTPValue, 0.0f, designer_limits::kCash);
}

void Customer::OnCreate() { WCChanceNumber = GetWorld().GetRandom().Value(); }

void Customer::SetInitialData(DeskManager& desk) { m_DeskManager = &desk; }

void Customer::SetCustomerRoom(Room& room) {
  m_CurrentRoom = &room;
  customerArea = room.RoomArea;
}

// The comparison is strict: a draw of 0.7 wants a toilet, one of exactly 0.5 does not.
bool Customer::CanChooseWCRoom() const { return WCChanceNumber > kWantsToiletAbove; }

RoomManager* Customer::m_RoomManager() const { return m_DeskManager ? m_DeskManager->roomManager : nullptr; }

CustomerWaitingQueue* Customer::DeskManagerWaitingQueue() const {
  return m_DeskManager ? m_DeskManager->waitingQueue : nullptr;
}

DeskCashAreaManager* Customer::DeskCashArea() const { return m_DeskManager ? m_DeskManager->deskCashArea : nullptr; }

Plane* Customer::m_Plane() const { return m_CurrentRoom ? m_CurrentRoom->m_Plane : nullptr; }

// --- payments ---

Stackable& Customer::MakeCashItem(const glm::vec3& position, float value) const {
  Node& item = GetWorld().Instantiate(*cashTemplate.node, position, kNoRotation);
  Stackable& cash = *item.GetComponent<Stackable>();
  cash.Value = value;
  return cash;
}

// The skin's award lists are checked against the room's seats when the scene loads, and the
// desk counts no more passengers into a room than it has seats.
Routine Customer::SpawnCashCheckin(Room& room, Handle<StackingManager> stackingManager, int customerIndex) {
  // The skin is looked up once, when the payment starts, so amount and values come from the same
  // skin even if the room changes its skin between two items.
  const SkinSourceData& data = room.CurrentSkin()->m_SkinSourceData;
  int amount = data.CashAwardAmount;
  const std::vector<float>& values =
      data.CashDataList[static_cast<std::size_t>(customerIndex - 1)].CashValueForEachCashList;
  // Values are paid from the last entry back to the first: with an amount of 3, the items are
  // worth values[2], values[1] and values[0]. The list therefore needs at least CashAwardAmount
  // entries.
  while (amount > 0) {
    --amount;
    // The pile is looked up anew after each wait, since it may have gone meanwhile; the rest of
    // the payment is then dropped, and no item is made without a pile to take it.
    StackingManager* pile = stackingManager.Get();
    if (!pile) co_return;
    pile->AddStackable(MakeCashItem(GetNode().Position(), values[static_cast<std::size_t>(amount)]));
    co_await Seconds{kPaySeconds};
  }
}

// The first item is paid at once and each later one follows a wait, so 4 items take about 0.15 s
// from first to last. An amount of zero pays nothing.
Routine Customer::SpawnCashWC(Handle<StackingManager> WCStackingManager) {
  int amount = WCCashAmount;
  while (amount > 0) {
    --amount;
    StackingManager* pile = WCStackingManager.Get();
    if (!pile) co_return;
    pile->AddStackable(MakeCashItem(GetNode().Position(), WCTPValue));
    co_await Seconds{kPaySeconds};
  }
}

// --- the seat ---

// The states call the seat routines only once the passenger has what they need; a tool may not.
void Customer::RefuseSeatCall(const char* operation, const char* needs) const {
  GetWorld().Log().Write("Customer " + GetNode().Path() + ": " + operation + " refused, the passenger has no " +
                         needs + " yet");
}

Routine Customer::PlaneMode() {
  if (!m_CurrentRoom || !m_CurrentSit) {
    RefuseSeatCall("PlaneMode", "room or seat");
    co_return;
  }
  Room& room = *m_CurrentRoom;
  // The smoke is waited out in full, and 0.1 s more, before the passenger leaves the gate for its
  // seat.
  Routine smoke = room.m_Plane->PlaneEffectManager().BurstPlaneSmoke(room.ReachTransform->Position());
  co_await smoke;
  co_await Seconds{kBeforeSeatSeconds};
  // Movement is frozen before the body is placed, so the walker does not work against the seat's
  // position.
  humanMover->FreezeMovement();
  Node& self = GetNode();
  Node& seat = *m_CurrentSit;
  self.SetPositionAndRotation(seat.Position(), LookRotation(seat.Forward()));
  self.SetParent(&seat);
  // Set after the parent, because a local scale counts relative to it.
  self.SetLocalScale(seat.LocalScale());
  co_await EndOfFrame{};
}

Routine Customer::OffPlaneMode() {
  if (!m_CurrentRoom) {
    RefuseSeatCall("OffPlaneMode", "room");
    co_return;
  }
  Node& self = GetNode();
  // Detached before the scale is reset: 1 then means full size in the scene rather than a size
  // relative to the seat.
  self.SetParent(nullptr);
  self.SetLocalScale(glm::vec3(1.0f));
  humanMover->UnFreezeMovement();
  Room& room = *m_CurrentRoom;
  Plane& plane = *room.m_Plane;
  // m_CurrentRoom stays set although the room is handed back below, because the flight state still
  // reads the room and its plane once this returns.
  plane.m_PlaneManager->LeaveStayTransform();
  plane.RemoveCustomerPlane();
  room.RemoveCustomer();
  m_RoomManager()->LeaveRoom(room);
  co_await NextFrame{};
}

}  // namespace airport
