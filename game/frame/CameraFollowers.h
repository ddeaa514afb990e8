#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace airport {

// Keeps its node turned like the main camera, so that it always lies parallel to the screen.
class CameraFacingBillboard final : public Component {
public:
  static constexpr const char* kTypeName = "CameraFacingBillboard";
  void OnFrame() override;
};

// Keeps its node at `offset` from the target, after every update of the frame: the node stands at
// the target's position minus the offset.
class CameraFollowTarget final : public Component {
public:
  static constexpr const char* kTypeName = "CameraFollowTarget";
  static void Describe(TypeBuilder<CameraFollowTarget>& t) {
    t.Field<&CameraFollowTarget::target>("target");
    t.Field<&CameraFollowTarget::offset>("offset");
  }

  void OnLateFrame() override;

  Node* target = nullptr;
  glm::vec3 offset{0.0f};
};

}  // namespace airport
