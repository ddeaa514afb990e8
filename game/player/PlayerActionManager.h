#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PanCameraManager;
class PlaceUnlocker;
class PlayerMover;
class RoomSkinManager;
class RoomUpgradeManager;
class UnlockersManager;

// Keeps the player standing while the camera is away: between the start and the end of a gate's
// skin choice, of every unlock spot's pan and of every cashier, cleaner and porter pan. There is no count: whichever end
// comes first frees the player, even while another such moment still runs. The subscriptions are
// made once at creation, so the lists must be complete in the scene.
class PlayerActionManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlayerActionManager";
  static void Describe(TypeBuilder<PlayerActionManager>& t);

  void OnCreate() override;

  // --- designer data ---
  PlayerMover* m_PlayerMover = nullptr;
  std::vector<RoomUpgradeManager*> RoomUpgradeList;
  PanCameraManager* panCameraManager = nullptr;
  UnlockersManager* _unlockersManager = nullptr;  // its PlaceUnlockers

private:
  static std::string CheckData(const PlayerActionManager& manager);
  void Freeze();
  void UnFreeze();
  void FreezeForSkin(RoomSkinManager& skinPair);
  void UnFreezeForSkin(RoomSkinManager& skinPair);
  template <typename Manager>
  void ConnectPans(const std::vector<Manager*>& managers);

  std::vector<Connection> connections_;
};

}  // namespace airport
