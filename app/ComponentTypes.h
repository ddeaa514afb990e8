#pragma once

namespace airport {

class ComponentRegistry;

// Every component type that the game's scene files may name: the platform's and the game's.
void RegisterComponentTypes(ComponentRegistry& registry);

}  // namespace airport
