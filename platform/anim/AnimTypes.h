#pragma once

namespace airport {

class ComponentRegistry;

// Clip players and animators, for scene files.
void RegisterAnimTypes(ComponentRegistry& registry);

}  // namespace airport
