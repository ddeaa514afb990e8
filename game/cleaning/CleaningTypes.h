#pragma once

namespace airport {

class ComponentRegistry;

// Cleanable spots, their zones, panels, effects and tools, and the cleaners' times, for scene files.
void RegisterCleaningTypes(ComponentRegistry& registry);

}  // namespace airport
