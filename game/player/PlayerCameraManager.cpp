/*
 * Switches the view by priority alone: entering a zone with a known tag raises that side's camera,
 * leaving it lowers the same camera again. Both zone handlers find the camera through
 * CameraOfZone, so a zone with another tag changes nothing.
 */
#include "game/player/PlayerCameraManager.h"

#include "platform/camera/VirtualCamera.h"

namespace airport {

namespace {
// These two must stay on either side of the follow camera's priority, or a side camera would never
// take over or never give way.
constexpr int kInZonePriority = 15;
constexpr int kAwayPriority = 5;
}  // namespace

void PlayerCameraManager::Describe(TypeBuilder<PlayerCameraManager>& t) {
  t.Field<&PlayerCameraManager::LeftCamera_CM>("LeftCamera_CM");
  t.Field<&PlayerCameraManager::RightCamera_CM>("RightCamera_CM");
  t.Check(&PlayerCameraManager::CheckData);
}

std::string PlayerCameraManager::CheckData(const PlayerCameraManager& manager) {
  if (!manager.LeftCamera_CM) return "LeftCamera_CM: the left gate row's camera must be set";
  if (!manager.RightCamera_CM) return "RightCamera_CM: the right gate row's camera must be set";
  return "";
}

VirtualCamera* PlayerCameraManager::CameraOfZone(const Node& zone) const {
  if (zone.Tag() == "LeftRoom") return LeftCamera_CM;
  if (zone.Tag() == "RightRoom") return RightCamera_CM;
  return nullptr;
}

void PlayerCameraManager::OnZoneEnter(Node& other) {
  if (VirtualCamera* camera = CameraOfZone(other)) camera->SetPriority(kInZonePriority);
}

void PlayerCameraManager::OnZoneExit(Node& other) {
  if (VirtualCamera* camera = CameraOfZone(other)) camera->SetPriority(kAwayPriority);
}

}  // namespace airport
