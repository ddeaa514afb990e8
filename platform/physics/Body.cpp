/*
 * Keeps a body listed in the world's shared PhysicsWorld, if there is one, while it is enabled.
 */
#include "platform/physics/Body.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace airport {

void Body::Describe(TypeBuilder<Body>& t) { t.Field<&Body::isKinematic>("isKinematic"); }

void Body::OnEnabled() {
  if (PhysicsWorld* physics = GetWorld().Shared<PhysicsWorld>()) physics->Add(*this);
}

void Body::OnDisabled() {
  // Not listed: it was not added, or a destroyed PhysicsWorld cleared the index.
  if (index_ == kNoIndex) return;
  if (PhysicsWorld* physics = GetWorld().Shared<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace airport
