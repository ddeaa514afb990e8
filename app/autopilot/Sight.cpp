#include "app/autopilot/Sight.h"

#include "app/SceneSearch.h"
#include "game/cleaning/Cleanable.h"
#include "game/cleaning/Cleanable_Trigger.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/passengers/CashierProvider.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/DeskManager.h"
#include "game/player/PlayerMover.h"
#include "game/player/TouchInputManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableCashGrabber_Physics.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {

Collider* TriggerOn(const Node& node) {
  for (const auto& component : node.Components())
    if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->isTrigger) return collider;
  return nullptr;
}

}  // namespace

Sight LookAt(const World& world) {
  Sight sight;
  const std::vector<PlayerMover*> movers = EverywhereInScene<PlayerMover>(world);
  if (movers.empty()) return sight;
  PlayerMover& mover = *movers.front();
  const Node& player = mover.GetNode();
  sight.mover = &mover;
  sight.joystick = mover.touchInputManager;
  sight.isCashier = player.GetComponent<CashierProvider>() != nullptr;
  sight.isCleaner = player.GetComponent<CleanerProvider>() != nullptr;
  if (const auto* grabber = player.GetComponent<StackableCashGrabber_Physics>())
    for (const TemplateRef& item : grabber->RequiredItems) sight.cashKinds.push_back(item.node->GetComponent<Stackable>()->StackableType);

  for (CheckingTrigger* zone : EverywhereInScene<CheckingTrigger>(world))
    if (Collider* trigger = TriggerOn(zone->GetNode())) sight.desks.push_back({zone->m_DeskManager, trigger});
  for (StackingManager* pile : EverywhereInScene<StackingManager>(world))
    if (&pile->GetNode() != &player)
      if (Collider* trigger = TriggerOn(pile->GetNode())) sight.piles.push_back({pile, trigger});
  for (Cleanable_Trigger* zone : EverywhereInScene<Cleanable_Trigger>(world))
    sight.spots.push_back({zone->m_Cleanable, zone->m_Collider});
  return sight;
}

}  // namespace airport
