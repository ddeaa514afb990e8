/*
 * Gathers what the autopilot knows of the scene into a Sight, in two passes. LookAt searches the
 * whole scene, pairs each place's component with a trigger collider and reads the player's
 * abilities from the components on its node. SeeLooseItems refills looseItems alone and filters by
 * the looseKinds that LookAt found, so LookAt has to run first. Whether a listed place draws the
 * player is decided later, by the rows in Wants.cpp, from the components behind the handles.
 */
#include "app/autopilot/Sight.h"

#include <algorithm>

#include "app/SceneSearch.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cars/CarCheckingTrigger.h"
#include "game/cleaning/Cleanable.h"
#include "game/cleaning/Cleanable_Trigger.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CashierProvider.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/DeskManager.h"
#include "game/player/PlayerMover.h"
#include "game/player/TouchInputManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableCashGrabberSingle_Physics.h"
#include "game/stacking/StackableCashGrabber_Physics.h"
#include "game/stacking/StackableProducer.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoomTrigger.h"
#include "game/tutorial/TutorialArrows.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockerCashProvider.h"
#include "game/unlocking/UnlockerCashProviderManager.h"
#include "game/upgrades/RoomUIManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {

// Takes the first trigger in component order, whether or not it is enabled, so a zone that is
// switched off now is still found. Null makes the callers leave the place out.
Collider* TriggerOn(const Node& node) {
  for (const auto& component : node.Components())
    if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->isTrigger) return collider;
  return nullptr;
}

}  // namespace

Sight LookAt(const World& world) {
  Sight sight;
  const std::vector<PlayerMover*> movers = EverywhereInScene<PlayerMover>(world);
  // Everything below reads the player's node, so without a mover the lists stay empty and the
  // handles unset.
  if (movers.empty()) return sight;
  PlayerMover& mover = *movers.front();
  const Node& player = mover.GetNode();
  sight.mover = &mover;
  sight.joystick = mover.touchInputManager;
  sight.isCashier = player.GetComponent<CashierProvider>() != nullptr;
  sight.isCleaner = player.GetComponent<CleanerProvider>() != nullptr;
  sight.carried = player.GetComponent<StackingManager>();
  for (RoomManager* rooms : EverywhereInScene<RoomManager>(world)) sight.roomManagers.emplace_back(rooms);
  if (const auto* grabber = player.GetComponent<StackableCashGrabber_Physics>())
    for (const TemplateRef& item : grabber->RequiredItems) sight.cashKinds.push_back(item.node->GetComponent<Stackable>()->StackableType);
  if (const auto* grabber = player.GetComponent<StackableCashGrabberSingle_Physics>())
    sight.looseKinds.push_back(grabber->RequiredItemStr);

  for (CheckingTrigger* zone : EverywhereInScene<CheckingTrigger>(world))
    if (Collider* trigger = TriggerOn(zone->GetNode())) sight.desks.push_back({zone->m_DeskManager, trigger});
  // The player's own stack is kept in `carried`; listed here as well, it could become a pile to
  // walk to.
  for (StackingManager* pile : EverywhereInScene<StackingManager>(world))
    if (&pile->GetNode() != &player)
      if (Collider* trigger = TriggerOn(pile->GetNode())) sight.piles.push_back({pile, trigger});
  // The zone comes from the component's own field, not from a search of its node, so no entry is
  // dropped here; Row() tests the handle before use.
  for (Cleanable_Trigger* zone : EverywhereInScene<Cleanable_Trigger>(world))
    sight.spots.push_back({zone->m_Cleanable, zone->m_Collider});
  for (CarCheckingTrigger* zone : EverywhereInScene<CarCheckingTrigger>(world))
    if (Collider* trigger = TriggerOn(zone->GetNode())) sight.carDesks.push_back({zone->checkingDesk, trigger});
  for (WCRoomTrigger* zone : EverywhereInScene<WCRoomTrigger>(world))
    if (Collider* trigger = TriggerOn(zone->GetNode())) sight.stalls.push_back({zone, trigger});
  for (StackableProducer* supply : EverywhereInScene<StackableProducer>(world))
    if (Collider* trigger = TriggerOn(supply->GetNode())) sight.supplies.push_back({supply, trigger});
  // The trigger is sought on the node the arrow points at, while the arrow stays the subject,
  // because its own active state decides whether it draws.
  for (TargetArrow* arrow : EverywhereInScene<TargetArrow>(world))
    if (Collider* trigger = TriggerOn(*arrow->target)) sight.arrows.push_back({arrow, trigger});
  for (RoomUIManager* choice : EverywhereInScene<RoomUIManager>(world)) {
    // Managers may share a panel, and the first one found stands for it: three managers, two of
    // them with the same UIPanel, give two entries.
    const auto samePanel = [choice](const Handle<RoomUIManager>& known) { return known->UIPanel == choice->UIPanel; };
    if (std::none_of(sight.choicePanels.begin(), sight.choicePanels.end(), samePanel)) sight.choicePanels.push_back(choice);
  }
  // Without a payer `cash` stays unset and no unlock spot is listed.
  if (const auto* payer = player.GetComponent<UnlockerCashProvider>()) {
    sight.cash = payer->cashData();
    for (UnlockerCashProviderManager* payment : EverywhereInScene<UnlockerCashProviderManager>(world))
      if (Collider* trigger = TriggerOn(payment->GetNode())) sight.unlockSpots.push_back({payment->m_PlaceUnlocker, trigger});
  }
  return sight;
}

void SeeLooseItems(const World& world, Sight& sight) {
  // Cleared before the early return, so no old entry survives; an index into this list holds only
  // until the next call.
  sight.looseItems.clear();
  if (sight.looseKinds.empty()) return;
  for (const Node* root : world.Roots()) {
    if (!root->ActiveInHierarchy()) continue;
    Stackable* item = root->GetComponent<Stackable>();
    // One still flying where it was thrown (its own routine) is gone from there before the player is.
    if (!item || item->HasRoutines()) continue;
    Collider* zone = TriggerOn(*root);
    if (zone && zone->IsActiveAndEnabled()) sight.looseItems.push_back({item, zone});
  }
}

}  // namespace airport
