#pragma once

namespace airport {

class ComponentRegistry;

// Gate rooms, their manager and their cleaning sign, and the planes with their flight cycle,
// seats, skins and effects, for scene files.
void RegisterGateTypes(ComponentRegistry& registry);

}  // namespace airport
