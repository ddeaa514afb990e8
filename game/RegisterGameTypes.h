#pragma once

namespace airport {

class ComponentRegistry;

// Every game component type that scene files may name, subsystem by subsystem.
void RegisterGameTypes(ComponentRegistry& registry);

}  // namespace airport
