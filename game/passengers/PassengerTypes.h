#pragma once

namespace airport {

class ComponentRegistry;

// The check-in desk, its zone, its progress display and the player's check-in times, for scene files.
void RegisterPassengerTypes(ComponentRegistry& registry);

}  // namespace airport
