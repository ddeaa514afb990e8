#pragma once

namespace airport {

class ComponentRegistry;

// Items, stacks, their layouts, producers and grabbers, for scene files.
void RegisterStackingTypes(ComponentRegistry& registry);

}  // namespace airport
