#pragma once

namespace airport {

class ComponentRegistry;

// The drive-through desk, its zone and bar, and the cars: their spawner, record, mover and state,
// for scene files.
void RegisterCarTypes(ComponentRegistry& registry);

}  // namespace airport
