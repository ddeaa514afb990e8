#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class RoomSkinManager;
class VirtualCamera;

// Takes the view to the gate while its skin choice is open: the upgrade camera's node is active
// from the moment a choice opens until a skin is taken.
class RoomUpgradeCameraManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomUpgradeCameraManager";
  static void Describe(TypeBuilder<RoomUpgradeCameraManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  VirtualCamera* RoomUpgradeCamera = nullptr;
  std::vector<RoomSkinManager*> RoomSkinManagerList;

private:
  static std::string CheckData(const RoomUpgradeCameraManager& camera);
  void OnStartUpgradeSkin(RoomSkinManager& pair);
  void OnCompletedUpgradeSkin(RoomSkinManager& pair);

  std::vector<Connection> choiceEvents_;
};

}  // namespace airport
