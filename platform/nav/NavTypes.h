#pragma once

namespace airport {

class ComponentRegistry;

// Walkable floors, obstacles and walking agents, for scene files.
void RegisterNavTypes(ComponentRegistry& registry);

}  // namespace airport
