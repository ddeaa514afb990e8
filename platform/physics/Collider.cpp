/*
 * Keeps colliders listed in the world's shared PhysicsWorld while they are enabled, and declares
 * the scene data of both shapes, with checks that name a negative size.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace airport {

void Collider::OnEnabled() {
  if (PhysicsWorld* physics = GetWorld().Shared<PhysicsWorld>()) physics->Add(*this);
}

void Collider::OnDisabled() {
  // PhysicsWorld may have let go first: its step removes colliders it finds inactive, and its
  // destructor clears the slots.
  if (slot_ == kNoSlot) return;
  if (PhysicsWorld* physics = GetWorld().Shared<PhysicsWorld>()) physics->Remove(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field<&BoxCollider::isTrigger>("isTrigger");
  t.Field<&BoxCollider::center>("center");
  t.Field<&BoxCollider::size>("size");
  t.Check(&BoxCollider::CheckData);
}

std::string BoxCollider::CheckData(const BoxCollider& box) {
  // Zero passes: size (2, 0, 2) is a flat box that can still overlap others.
  if (box.size.x < 0.0f || box.size.y < 0.0f || box.size.z < 0.0f) return "size: no side may be negative";
  return "";
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Field<&SphereCollider::isTrigger>("isTrigger");
  t.Field<&SphereCollider::center>("center");
  t.Field<&SphereCollider::radius>("radius");
  t.Check(&SphereCollider::CheckData);
}

std::string SphereCollider::CheckData(const SphereCollider& sphere) {
  // Radius 0 passes and acts as a point.
  if (sphere.radius < 0.0f) return "radius: must not be negative";
  return "";
}

}  // namespace airport
