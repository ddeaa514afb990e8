#pragma once

namespace airport {

class ComponentRegistry;

// The joystick and its view, the player's mover and its animator, for scene files.
void RegisterPlayerTypes(ComponentRegistry& registry);

}  // namespace airport
