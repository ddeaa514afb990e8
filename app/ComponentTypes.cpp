/*
 * Gathers the component types of the platform's areas, and then those of the game, into the
 * registry passed in by calling each area's own registration function; a new area needs its call
 * added here.
 */
#include "app/ComponentTypes.h"

#include "game/RegisterGameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Shape.h"
#include "platform/ui/UiTypes.h"

namespace airport {

void RegisterComponentTypes(ComponentRegistry& registry) {
  RegisterAnimTypes(registry);
  RegisterCameraTypes(registry);
  RegisterFxTypes(registry);
  RegisterNavTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterGameTypes(registry);
}

}  // namespace airport
