#pragma once

namespace airport {

class ComponentRegistry;

// Colliders and bodies, for scene files.
void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace airport
