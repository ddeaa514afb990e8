#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

#include "platform/core/Component.h"

namespace airport {

// Adjusts where a body may go in one physics step (the walkable area, a wall). Whoever sets it on a
// body keeps it alive as long as the body uses it.
class BodyConstraint {
public:
  // `to` is where the velocity would take the body from `from`; returns where it goes instead.
  virtual glm::vec3 Constrain(const glm::vec3& from, const glm::vec3& to) = 0;

protected:
  ~BodyConstraint() = default;
};

// A thing that moves through the physics world: its colliders, on its node and below, are one
// body, which never triggers itself. A moving body is carried by its velocity at every physics
// step (whoever drives it sets the velocity in its physics-step call); a kinematic body is moved by
// others (a walking agent, a flight) and the physics world only reads where its node is.
class Body final : public Component {
public:
  static constexpr const char* kTypeName = "Body";
  static void Describe(TypeBuilder<Body>& t);

  void SetConstraint(BodyConstraint* constraint) { constraint_ = constraint; }
  BodyConstraint* Constraint() const { return constraint_; }

  void OnEnabled() override;
  void OnDisabled() override;

  // World units per second; kept until changed.
  glm::vec3 velocity{0.0f};

  // --- designer data ---
  bool isKinematic = false;

private:
  friend class PhysicsWorld;
  static constexpr std::uint32_t kNoIndex = 0xffffffffu;
  BodyConstraint* constraint_ = nullptr;
  std::uint32_t index_ = kNoIndex;  // where the physics world keeps it while it takes part
};

}  // namespace airport
