/*
 * Registers the player's six component types, the action manager and the camera manager among
 * them, with the registry it is given; a further player component needs its own Register line
 * here.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/JoystickView.h"
#include "game/player/PlayerActionManager.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCameraManager.h"
#include "game/player/PlayerMover.h"
#include "game/player/TouchInputManager.h"

namespace airport {

void RegisterPlayerTypes(ComponentRegistry& registry) {
  registry.Register<TouchInputManager>();
  registry.Register<JoystickView>();
  registry.Register<PlayerMover>();
  registry.Register<PlayerAnimator>();
  registry.Register<PlayerActionManager>();
  registry.Register<PlayerCameraManager>();
}

}  // namespace airport
