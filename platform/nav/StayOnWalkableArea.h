#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/nav/WalkableArea.h"
#include "platform/physics/Body.h"

namespace airport {

// Keeps the moving body on its node (the player's) on the walkable area: walls and furniture stop
// it and it slides along them. Only the horizontal move is held; the height stays the body's.
class StayOnWalkableArea final : public Component, private BodyConstraint {
public:
  static constexpr const char* kTypeName = "StayOnWalkableArea";

  void OnEnabled() override;
  void OnDisabled() override;

private:
  glm::vec3 Constrain(const glm::vec3& from, const glm::vec3& to) override;
  Body* body_ = nullptr;
  WalkableArea::Footing footing_;
};

}  // namespace airport
