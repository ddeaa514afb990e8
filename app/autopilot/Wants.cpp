#include "app/autopilot/Wants.h"

#include <vector>

#include "app/autopilot/Sight.h"
#include "game/agents/CustomerWaitingQueue.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cleaning/Cleanable.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableProducer.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "game/toilets/WCRoomTrigger.h"
#include "game/tutorial/TutorialArrows.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {

// A row over one of the sight's lists: a place draws the player while its subject and its zone are
// there and switched on, and `Draws` says so of the subject.
template <typename T, std::vector<Place<T>> Sight::*List, bool (*Draws)(const Sight&, const T&)>
Want Row(const char* name, float patienceSeconds, bool nearestOnly = false) {
  return {name, [](const Sight& sight) { return (sight.*List).size(); },
          [](const Sight& sight, std::size_t place) -> const Collider* {
            const Place<T>& at = (sight.*List)[place];
            const T* subject = at.subject.Get();
            const Collider* zone = at.zone.Get();
            return subject && zone && zone->IsActiveAndEnabled() && Draws(sight, *subject) ? zone : nullptr;
          },
          patienceSeconds, nearestOnly};
}

// The desk's next room: one it may reserve as soon as somebody works it.
bool HasFreeCleanRoom(const RoomManager& rooms) {
  for (const Room* room : rooms.FreeRoomList)
    if (room->IsFree() && room->IsClean()) return true;
  return false;
}

// A tutorial arrow shows over the place: go where it points, as a new player would.
bool ArrowDraws(const Sight&, const TargetArrow& arrow) { return arrow.GetNode().ActiveInHierarchy(); }

bool DeskDraws(const Sight& sight, const DeskManager& desk) {
  if (!sight.isCashier || desk.HasCashierAI || desk.waitingQueue->lastIndex == 0) return false;
  return desk.checkingCount > 0 || HasFreeCleanRoom(*desk.roomManager);
}

bool SpotDraws(const Sight& sight, const Cleanable& spot) {
  return sight.isCleaner && spot.IsDirty && !spot.HasCleanerAI;
}

bool CarDeskDraws(const Sight& sight, const CarCheckingDesk& desk) {
  return sight.isCashier && !desk.HasCashierAI && desk.carWaitingQueue->lastIndex > 0;
}

bool UnlockSpotDraws(const Sight& sight, const PlaceUnlocker& spot) {
  const ResourceDataScriptable* cash = sight.cash.Get();
  if (!cash || !spot.GetNode().ActiveInHierarchy()) return false;
  const float price = spot.CurrentUnlockingPrice();
  return price > 0.0f && cash->Value() >= price;
}

bool PileDraws(const Sight& sight, const StackingManager& pile) {
  for (const Stackable* item : pile.StackableList())
    for (const std::string& kind : sight.cashKinds)
      if (item->StackableType == kind) return true;
  return false;
}

// --- paper for the WC stalls ---

bool IsOpen(const Sight& sight, const WCRoom* room) {
  for (const Handle<RoomManager>& rooms : sight.roomManagers)
    if (const RoomManager* manager = rooms.Get())
      for (const WCRoom* listed : manager->WCRoomList)
        if (listed == room) return true;
  return false;
}

bool Accepts(const WCRoomTrigger& zone, const std::string& kind) {
  for (const TemplateRef& item : zone.ReqiredItems)
    if (item.node->GetComponent<Stackable>()->StackableType == kind) return true;
  return false;
}

int Carried(const Sight& sight, const std::string& kind) {
  const StackingManager* stack = sight.carried.Get();
  int count = 0;
  if (stack)
    for (const Stackable* item : stack->StackableList()) count += item->StackableType == kind;
  return count;
}

// A stall of an open room that asks for paper.
bool NeedsPaper(const Sight& sight, const WCRoomTrigger& zone) {
  const WCRoomService& stall = *zone.m_WcRoomService;
  return stall.hasWCChargeAmount() && IsOpen(sight, stall.m_WCRoom);
}

bool StallDraws(const Sight& sight, const WCRoomTrigger& zone) {
  if (!NeedsPaper(sight, zone)) return false;
  if (const StackingManager* stack = sight.carried.Get())
    for (const Stackable* item : stack->StackableList())
      if (Accepts(zone, item->StackableType)) return true;
  return false;
}

// One item for each stall that asks for this kind, as far as the player's stack holds them.
bool SupplyDraws(const Sight& sight, const StackableProducer& supply) {
  const StackingManager* stack = sight.carried.Get();
  if (!stack || !stack->HasCapacity()) return false;
  const std::string& kind = supply.productTemplate.node->GetComponent<Stackable>()->StackableType;
  int wanted = 0;
  for (const Place<WCRoomTrigger>& stall : sight.stalls)
    if (const WCRoomTrigger* zone = stall.subject.Get(); zone && Accepts(*zone, kind) && NeedsPaper(sight, *zone))
      ++wanted;
  return Carried(sight, kind) < wanted;
}

bool LooseItemDraws(const Sight& sight, const Stackable& item) {
  for (const std::string& kind : sight.looseKinds)
    if (item.StackableType == kind) return true;
  return false;
}

// An arrow may point at a spot the player cannot pay yet: after a while it earns cash first.
constexpr float kArrowPatience = 20.0f;
// A spot takes its cleaning time, at most a few seconds; a pile, or an item on the floor, gives up
// its cash within a fraction of one.
constexpr float kSpotPatience = 20.0f;
constexpr float kPilePatience = 3.0f;
// A stall takes its item at once; a supply gives one every 0.3 s.
constexpr float kStallPatience = 3.0f;
constexpr float kSupplyPatience = 5.0f;
// A spot takes a few seconds to pay once the steps have grown.
constexpr float kUnlockSpotPatience = 30.0f;

}  // namespace

std::span<const Want> Wants() {
  static const Want kWants[] = {
      Row<TargetArrow, &Sight::arrows, &ArrowDraws>("tutorial arrow", kArrowPatience),
      Row<DeskManager, &Sight::desks, &DeskDraws>("desk", 0.0f),
      Row<Cleanable, &Sight::spots, &SpotDraws>("dirty spot", kSpotPatience),
      Row<WCRoomTrigger, &Sight::stalls, &StallDraws>("stall without paper", kStallPatience),
      Row<StackableProducer, &Sight::supplies, &SupplyDraws>("paper supply", kSupplyPatience),
      Row<PlaceUnlocker, &Sight::unlockSpots, &UnlockSpotDraws>("unlock spot", kUnlockSpotPatience, true),
      Row<StackingManager, &Sight::piles, &PileDraws>("cash pile", kPilePatience),
      Row<Stackable, &Sight::looseItems, &LooseItemDraws>("loose cash", kPilePatience),
      Row<CarCheckingDesk, &Sight::carDesks, &CarDeskDraws>("car desk", 0.0f),
  };
  return kWants;
}

}  // namespace airport
