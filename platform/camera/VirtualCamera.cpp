/*
 * Works out a camera pose from optional follow and look-at targets, and tells the world's shared
 * CameraBrain when it goes live or off. The brain calls UpdatePose for the winner alone in its
 * late frame, so its node is placed after the targets have moved. With no brain in the world the
 * reports are skipped; a brain gathers the live cameras itself when it is enabled.
 */
#include "platform/camera/VirtualCamera.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/core/World.h"
#include "platform/core/DesignerLimits.h"

namespace airport {

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
  t.Field<&VirtualCamera::priority>("priority");
  t.Field<&VirtualCamera::follow>("follow");
  t.Field<&VirtualCamera::lookAt>("lookAt");
  t.Field<&VirtualCamera::followOffset>("followOffset");
  t.Field<&VirtualCamera::lookAtOffset>("lookAtOffset");
  t.Field<&VirtualCamera::fieldOfView>("fieldOfView");
  t.Check(&VirtualCamera::CheckData);
}

std::string VirtualCamera::CheckData(const VirtualCamera& camera) {
  if (camera.fieldOfView <= 1.0f || camera.fieldOfView >= 179.0f) return "fieldOfView: must lie between 1 and 179 degrees";
  // Further off, the camera sees nothing of the airport.
  using designer_limits::kDistance;
  for (const auto& [offset, name] :
       {std::pair{&camera.followOffset, "followOffset"}, std::pair{&camera.lookAtOffset, "lookAtOffset"}})
    for (int axis = 0; axis < 3; ++axis)
      if (std::string problem = CheckRange(name, (*offset)[axis], -kDistance, kDistance); !problem.empty()) return problem;
  return "";
}

CameraPose VirtualCamera::UpdatePose() {
  Node& node = GetNode();
  // The move comes first because the look direction below is measured from the new position.
  if (follow) node.SetPosition(follow->Position() + followOffset);
  if (lookAt) {
    const glm::vec3 toTarget = lookAt->Position() + lookAtOffset - node.Position();
    // Within 0.0001 units of the target there is no usable direction to normalize, so the node
    // keeps its last turn.
    if (glm::dot(toTarget, toTarget) > 1e-8f) {
      // Looking straight down needs another up axis than the world's.
      const glm::vec3 dir = glm::normalize(toTarget);
      // The switch happens within about 2.6 degrees of vertical, upward as well as downward.
      const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      node.SetRotation(LookRotation(dir, up));
    }
  }
  return CameraPose{node.Position(), node.Rotation(), fieldOfView};
}

void VirtualCamera::OnEnabled() {
  if (CameraBrain* brain = GetWorld().Shared<CameraBrain>()) brain->CameraWentLive(*this);
}

void VirtualCamera::OnDisabled() {
  if (CameraBrain* brain = GetWorld().Shared<CameraBrain>()) brain->CameraWentOff(*this);
}

}  // namespace airport
