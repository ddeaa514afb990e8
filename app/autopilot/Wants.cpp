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
#include "game/stacking/StackingManager.h"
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

bool LooseItemDraws(const Sight& sight, const Stackable& item) {
  for (const std::string& kind : sight.looseKinds)
    if (item.StackableType == kind) return true;
  return false;
}

// A spot takes its cleaning time, at most a few seconds; a pile, or an item on the floor, gives up
// its cash within a fraction of one.
constexpr float kSpotPatience = 20.0f;
constexpr float kPilePatience = 3.0f;
// A spot takes a few seconds to pay once the steps have grown.
constexpr float kUnlockSpotPatience = 30.0f;

}  // namespace

std::span<const Want> Wants() {
  static const Want kWants[] = {
      Row<DeskManager, &Sight::desks, &DeskDraws>("desk", 0.0f),
      Row<Cleanable, &Sight::spots, &SpotDraws>("dirty spot", kSpotPatience),
      Row<PlaceUnlocker, &Sight::unlockSpots, &UnlockSpotDraws>("unlock spot", kUnlockSpotPatience, true),
      Row<StackingManager, &Sight::piles, &PileDraws>("cash pile", kPilePatience),
      Row<Stackable, &Sight::looseItems, &LooseItemDraws>("loose cash", kPilePatience),
      Row<CarCheckingDesk, &Sight::carDesks, &CarDeskDraws>("car desk", 0.0f),
  };
  return kWants;
}

}  // namespace airport
