/*
 * Places nodes by the camera or a target, anew in each frame.
 */
#include "game/frame/CameraFollowers.h"

#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"

namespace airport {

void CameraFacingBillboard::OnFrame() {
  const MainCamera* screen = GetWorld().Shared<MainCamera>();
  const Camera* camera = screen ? screen->Get() : nullptr;
  if (!camera) return;
  Node& node = GetNode();
  // Aims along the camera's view and not at the camera, which would tilt nodes away from the
  // screen's centre.
  node.LookAt(node.Position() + camera->Forward(), camera->Up());
}

void CameraFollowTarget::OnLateFrame() {
  if (target) GetNode().SetPosition(target->Position() - offset);
}

}  // namespace airport
