#pragma once

#include <string>
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"

namespace airport {

// Puts the node it sits on (the main camera's, with its Camera lens) where the live virtual camera of the highest
// priority wants it, in the late update, after everything that moves the targets. When another
// virtual camera takes over, the view blends from where it was to the new one over `blendTime`
// seconds of game time, easing in and out; the new camera's pose is read anew every frame of the
// blend, so a moving target is met; the field of view blends along. With no live virtual camera
// the node stays where it is.
class CameraBrain final : public Component {
public:
  static constexpr const char* kTypeName = "CameraBrain";
  static void Describe(TypeBuilder<CameraBrain>& t);

  const VirtualCamera* LiveCamera() const { return live_; }
  bool IsBlending() const { return blendLeft_ > 0.0f; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

  // --- designer data ---
  float blendTime = 0.8f;

private:
  friend class VirtualCamera;
  static std::string CheckData(const CameraBrain& brain);
  void CameraWentLive(VirtualCamera& camera);
  void CameraWentOff(VirtualCamera& camera);
  VirtualCamera* Best() const;
  void ApplyPose();

  std::vector<VirtualCamera*> cameras_;  // the live ones
  std::uint64_t nextLiveOrder_ = 1;
  VirtualCamera* live_ = nullptr;
  CameraPose pose_;
  CameraPose blendFrom_;
  float blendLeft_ = 0.0f;
  bool shownAny_ = false;
};

}  // namespace airport
