/*
 * Switches the room's upgrade camera on and off in step with the skin choice. It listens to the
 * start and completion events of each listed pair and does nothing but set the camera node's
 * active state, keeping no record of which pair is open.
 */
#include "game/upgrades/RoomUpgradeCameraManager.h"

#include "game/upgrades/RoomSkinManager.h"
#include "platform/camera/VirtualCamera.h"

namespace airport {

void RoomUpgradeCameraManager::Describe(TypeBuilder<RoomUpgradeCameraManager>& t) {
  t.Field<&RoomUpgradeCameraManager::RoomUpgradeCamera>("RoomUpgradeCamera");
  t.Field<&RoomUpgradeCameraManager::RoomSkinManagerList>("RoomSkinManagerList");
  t.Check(&RoomUpgradeCameraManager::CheckData);
}

std::string RoomUpgradeCameraManager::CheckData(const RoomUpgradeCameraManager& camera) {
  if (!camera.RoomUpgradeCamera) return "RoomUpgradeCamera: the camera on the gate must be set";
  // OnFirstFrame connects through each entry without a null test.
  for (std::size_t i = 0; i < camera.RoomSkinManagerList.size(); ++i)
    if (!camera.RoomSkinManagerList[i]) return "RoomSkinManagerList[" + std::to_string(i) + "]: must name a skin pair";
  return "";
}

void RoomUpgradeCameraManager::OnFirstFrame() {
  // Room for a start and a completion connection per pair.
  choiceEvents_.reserve(2 * RoomSkinManagerList.size());
  for (RoomSkinManager* pair : RoomSkinManagerList) {
    choiceEvents_.push_back(pair->StartUpgradeSkinEvent.Connect<&RoomUpgradeCameraManager::OnStartUpgradeSkin>(this));
    choiceEvents_.push_back(
        pair->CompletedUpgradeSkinEvent.Connect<&RoomUpgradeCameraManager::OnCompletedUpgradeSkin>(this));
  }
}

void RoomUpgradeCameraManager::OnStartUpgradeSkin(RoomSkinManager& /*pair*/) {
  RoomUpgradeCamera->GetNode().SetActive(true);
}

// Also reached when LoadSkinData settles an unfinished choice, where it merely sets the node
// inactive.
void RoomUpgradeCameraManager::OnCompletedUpgradeSkin(RoomSkinManager& /*pair*/) {
  RoomUpgradeCamera->GetNode().SetActive(false);
}

}  // namespace airport
