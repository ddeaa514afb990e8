#pragma once

namespace airport {

class ComponentRegistry;

// Toilet rooms, for scene files.
void RegisterToiletTypes(ComponentRegistry& registry);

}  // namespace airport
