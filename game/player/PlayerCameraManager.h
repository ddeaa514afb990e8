#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class VirtualCamera;

// On the player: while it stands in a zone tagged "LeftRoom" or "RightRoom" the left or right
// gate-row camera takes over the view. Live, a side camera's priority is 15; away, 5; the follow
// camera's lies between them.
class PlayerCameraManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlayerCameraManager";
  static void Describe(TypeBuilder<PlayerCameraManager>& t);

  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  VirtualCamera* LeftCamera_CM = nullptr;
  VirtualCamera* RightCamera_CM = nullptr;

private:
  static std::string CheckData(const PlayerCameraManager& manager);
  // The side camera of a zone's tag, or null for any other tag.
  VirtualCamera* CameraOfZone(const Node& zone) const;
};

}  // namespace airport
