#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace airport {

// A shape on a node that the physics world tests for overlaps. A trigger collider is a zone: while
// it overlaps another collider (trigger or solid), both nodes' components hear OnZoneEnter when the
// overlap begins and OnZoneExit when it ends. Two solid colliders never report anything to each
// other, and neither do two colliders of the same body.
//
// The collider takes part while it is enabled and its node is active. Switching it off (disabling
// it, deactivating or destroying its node) ends its overlaps silently, with no exit calls; switched
// on again inside another collider, it reports the enter at the next physics step.
class Collider : public Component {
public:
  enum class Shape : std::uint8_t { Box, Sphere };

  Shape GetShape() const { return shape_; }

  void OnEnabled() override;
  void OnDisabled() override;

  // --- designer data ---
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the node's own frame

protected:
  explicit Collider(Shape shape) : shape_(shape) {}

private:
  friend class PhysicsWorld;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  Shape shape_;
  std::uint32_t slot_ = kNoSlot;  // where the physics world keeps it while it takes part
};

// A box of `size` around `center`, turned and scaled with its node.
class BoxCollider final : public Collider {
public:
  static constexpr const char* kTypeName = "BoxCollider";
  static void Describe(TypeBuilder<BoxCollider>& t);

  BoxCollider() : Collider(Shape::Box) {}

  // --- designer data ---
  glm::vec3 size{1.0f};

private:
  static std::string CheckData(const BoxCollider& box);
};

// A ball of `radius` around `center`, scaled by the largest axis of its node's scale.
class SphereCollider final : public Collider {
public:
  static constexpr const char* kTypeName = "SphereCollider";
  static void Describe(TypeBuilder<SphereCollider>& t);

  SphereCollider() : Collider(Shape::Sphere) {}

  // --- designer data ---
  float radius = 0.5f;

private:
  static std::string CheckData(const SphereCollider& sphere);
};

}  // namespace airport
