/*
 * Picks the winning virtual camera each late frame and writes its pose to this node and its lens,
 * blending from the view last shown when the winner changes. Virtual cameras report themselves
 * through the world's shared brain pointer, which keeps the list that Best searches. pose_ holds
 * the view shown now, so a takeover in mid-blend starts from the half-way view without a jump.
 */
#include "platform/camera/CameraBrain.h"

#include <glm/common.hpp>

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/core/DesignerLimits.h"

namespace airport {

void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
  t.Field<&CameraBrain::blendTime>("blendTime");
  t.Check(&CameraBrain::CheckData);
}

std::string CameraBrain::CheckData(const CameraBrain& brain) {
  return CheckRange("blendTime", brain.blendTime, 0.0f, designer_limits::kSeconds);
}

void CameraBrain::OnEnabled() {
  World& world = GetWorld();
  world.SetShared<CameraBrain>(this);
  // Virtual cameras that went live before the brain did.
  std::vector<VirtualCamera*> found;
  for (Node* root : world.Roots())
    if (root->IsLive()) root->GetComponentsInChildren(found);
  for (VirtualCamera* camera : found)
    if (camera->IsActiveAndEnabled()) CameraWentLive(*camera);
  const Camera* lens = GetNode().GetComponent<Camera>();
  // The node's own view seeds the pose; without a lens the field of view keeps its earlier value.
  pose_ = CameraPose{GetNode().Position(), GetNode().Rotation(), lens ? lens->fieldOfView : pose_.fieldOfView};
  shownAny_ = false;
}

void CameraBrain::OnDisabled() {
  if (GetWorld().Shared<CameraBrain>() == this) GetWorld().SetShared<CameraBrain>(nullptr);
  cameras_.clear();
  live_ = nullptr;
  blendLeft_ = 0.0f;
}

void CameraBrain::CameraWentLive(VirtualCamera& camera) {
  // A camera may be reported by the scan in OnEnabled and again by itself; the first report keeps
  // its order number.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
  camera.liveOrder_ = nextLiveOrder_++;
  cameras_.push_back(&camera);
}

void CameraBrain::CameraWentOff(VirtualCamera& camera) {
  // The list holds plain pointers, so a camera must leave it before it is destroyed.
  std::erase(cameras_, &camera);
  if (live_ == &camera) live_ = nullptr;  // the next late update picks another and blends to it
}

VirtualCamera* CameraBrain::Best() const {
  VirtualCamera* best = nullptr;
  // Among equal priorities the higher order number wins: of two at priority 10 with orders 3 and
  // 7, the second is chosen.
  for (VirtualCamera* c : cameras_)
    if (!best || c->priority > best->priority || (c->priority == best->priority && c->liveOrder_ > best->liveOrder_))
      best = c;
  return best;
}

void CameraBrain::OnLateFrame() {
  VirtualCamera* best = Best();
  if (!best) return;
  if (best != live_) {
    live_ = best;
    // Taken before pose_ is overwritten below, so it is still the last view.
    blendFrom_ = pose_;
    blendLeft_ = shownAny_ ? blendTime : 0.0f;  // the opening view is cut to, not blended
    shownAny_ = true;
  }
  const CameraPose target = best->UpdatePose();
  if (blendLeft_ > 0.0f) {
    blendLeft_ = std::max(0.0f, blendLeft_ - GetWorld().DeltaTime());
    // With blendTime 0.8 and 0.6 left, u is 0.25 and eased is 0.0625 * 2.5, about 0.16. The test
    // guards the division if blendTime becomes 0 during a blend.
    const float u = blendTime > 0.0f ? 1.0f - blendLeft_ / blendTime : 1.0f;
    const float eased = u * u * (3.0f - 2.0f * u);
    pose_.position = glm::mix(blendFrom_.position, target.position, eased);
    pose_.rotation = Slerp(blendFrom_.rotation, target.rotation, eased);
    pose_.fieldOfView = glm::mix(blendFrom_.fieldOfView, target.fieldOfView, eased);
  } else {
    pose_ = target;
  }
  ApplyPose();
}

void CameraBrain::ApplyPose() {
  GetNode().SetPositionAndRotation(pose_.position, pose_.rotation);
  if (Camera* lens = GetNode().GetComponent<Camera>()) lens->fieldOfView = pose_.fieldOfView;
}

}  // namespace airport
