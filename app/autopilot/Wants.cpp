#include "app/autopilot/Wants.h"

#include <vector>

#include "app/autopilot/Sight.h"
#include "game/agents/CustomerWaitingQueue.h"
#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {

// A row over one of the sight's lists: a place draws the player while its subject and its zone are
// there and switched on, and `Draws` says so of the subject.
template <typename T, std::vector<Place<T>> Sight::*List, bool (*Draws)(const Sight&, const T&)>
Want Row(const char* name, float patienceSeconds) {
  return {name, [](const Sight& sight) { return (sight.*List).size(); },
          [](const Sight& sight, std::size_t place) -> const Collider* {
            const Place<T>& at = (sight.*List)[place];
            const T* subject = at.subject.Get();
            const Collider* zone = at.zone.Get();
            return subject && zone && zone->IsActiveAndEnabled() && Draws(sight, *subject) ? zone : nullptr;
          },
          patienceSeconds};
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

bool PileDraws(const Sight& sight, const StackingManager& pile) {
  for (const Stackable* item : pile.StackableList())
    for (const std::string& kind : sight.cashKinds)
      if (item->StackableType == kind) return true;
  return false;
}

// A spot takes its cleaning time, at most a few seconds; a pile gives up its items within a
// fraction of one.
constexpr float kSpotPatience = 20.0f;
constexpr float kPilePatience = 3.0f;

}  // namespace

std::span<const Want> Wants() {
  static const Want kWants[] = {
      Row<DeskManager, &Sight::desks, &DeskDraws>("desk", 0.0f),
      Row<Cleanable, &Sight::spots, &SpotDraws>("dirty spot", kSpotPatience),
      Row<StackingManager, &Sight::piles, &PileDraws>("cash pile", kPilePatience),
  };
  return kWants;
}

}  // namespace airport
