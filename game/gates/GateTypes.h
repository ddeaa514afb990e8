#pragma once

namespace airport {

class ComponentRegistry;

// Gate rooms, their manager and their cleaning sign, for scene files.
void RegisterGateTypes(ComponentRegistry& registry);

}  // namespace airport
