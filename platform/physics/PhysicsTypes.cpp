/*
 * Registers the concrete collider shapes and the body; the base Collider, with its protected
 * constructor, stays out.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace airport {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<Body>();
}

}  // namespace airport
