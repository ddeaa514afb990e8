#pragma once

namespace airport {

class ComponentRegistry;

// Walkers, their animators and waiting queues, for scene files.
void RegisterAgentTypes(ComponentRegistry& registry);

}  // namespace airport
