/*
 * Turns start and end events from gate skins, unlock spots and staff pans into Pause and UnPause
 * calls on one player mover. OnCreate walks the scene's lists and stores a connection for each
 * event in connections_. From then on the events drive everything: there is no per-frame work, and
 * the handlers keep no record of who raised them.
 */
#include "game/player/PlayerActionManager.h"

#include "game/player/PlayerMover.h"
#include "game/staff/PanCameraManager.h"
#include "game/staff/WorkerActionManager.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockersManager.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUpgradeManager.h"

namespace airport {

void PlayerActionManager::Describe(TypeBuilder<PlayerActionManager>& t) {
  t.Field<&PlayerActionManager::m_PlayerMover>("m_PlayerMover");
  t.Field<&PlayerActionManager::RoomUpgradeList>("RoomUpgradeList");
  t.Field<&PlayerActionManager::panCameraManager>("panCameraManager");
  t.Field<&PlayerActionManager::_unlockersManager>("_unlockersManager");
  t.Check(&PlayerActionManager::CheckData);
}

// OnCreate and the handlers use these references without testing them, so each must be set. An
// empty RoomUpgradeList passes and simply connects no skin events; a null second entry is reported
// as RoomUpgradeList[1].
std::string PlayerActionManager::CheckData(const PlayerActionManager& manager) {
  if (!manager.m_PlayerMover) return "m_PlayerMover: the player's mover must be set";
  if (!manager.panCameraManager) return "panCameraManager: the staff pans must be set";
  if (!manager._unlockersManager) return "_unlockersManager: the unlock spots must be set";
  for (std::size_t i = 0; i < manager.RoomUpgradeList.size(); ++i)
    if (!manager.RoomUpgradeList[i]) return "RoomUpgradeList[" + std::to_string(i) + "]: must name a gate upgrade";
  return "";
}

void PlayerActionManager::OnCreate() {
  // Every start first, then every end, in the lists' order.
  for (RoomUpgradeManager* upgrade : RoomUpgradeList)
    for (RoomSkinManager* skinPair : upgrade->RoomSkinManagerList)
      connections_.push_back(skinPair->StartUpgradeSkinEvent.Connect<&PlayerActionManager::FreezeForSkin>(this));
  for (RoomUpgradeManager* upgrade : RoomUpgradeList)
    for (RoomSkinManager* skinPair : upgrade->RoomSkinManagerList)
      connections_.push_back(
          skinPair->CompletedUpgradeSkinEvent.Connect<&PlayerActionManager::UnFreezeForSkin>(this));
  const std::vector<PlaceUnlocker*>& spots = _unlockersManager->PlaceUnlockers;
  for (PlaceUnlocker* spot : spots)
    connections_.push_back(spot->UnlockerStartPanEvent.Connect<&PlayerActionManager::Freeze>(this));
  for (PlaceUnlocker* spot : spots)
    connections_.push_back(spot->UnlockerEndPanEvent.Connect<&PlayerActionManager::UnFreeze>(this));
  // Starts come before ends within each staff list, not across the three: the cleaners' ends are
  // connected before the cashiers' starts.
  ConnectPans(panCameraManager->CleanerActionList);
  ConnectPans(panCameraManager->CashierActionList);
  ConnectPans(panCameraManager->PorterActionList);
}

// Works for any manager type whose StartPanEvent and EndPanEvent accept a handler without
// parameters. The body can stay in this source file because OnCreate, its caller, is here too.
template <typename Manager>
void PlayerActionManager::ConnectPans(const std::vector<Manager*>& managers) {
  for (Manager* manager : managers)
    connections_.push_back(manager->StartPanEvent.template Connect<&PlayerActionManager::Freeze>(this));
  for (Manager* manager : managers)
    connections_.push_back(manager->EndPanEvent.template Connect<&PlayerActionManager::UnFreeze>(this));
}

void PlayerActionManager::Freeze() { m_PlayerMover->Pause(); }
void PlayerActionManager::UnFreeze() { m_PlayerMover->UnPause(); }
// The skin events pass their pair to the handler, so these two adapt that signature to the plain
// ones; which pair it was makes no difference to the player.
void PlayerActionManager::FreezeForSkin(RoomSkinManager& /*skinPair*/) { Freeze(); }
void PlayerActionManager::UnFreezeForSkin(RoomSkinManager& /*skinPair*/) { UnFreeze(); }

}  // namespace airport
