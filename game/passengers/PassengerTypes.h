#pragma once

namespace airport {

class ComponentRegistry;

// The check-in desk, its zone, its progress display, the player's check-in times, and the
// passengers: their spawner, record and states, for scene files.
void RegisterPassengerTypes(ComponentRegistry& registry);

}  // namespace airport
