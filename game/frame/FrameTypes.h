#pragma once

namespace airport {

class ComponentRegistry;

// The progress wrapper and the counters, for scene files.
void RegisterFrameTypes(ComponentRegistry& registry);

}  // namespace airport
