/*
 * Hands the component types of the gate area to the given registry: the room types first, then the
 * plane with its movement, paths and states, then its manager, skins and effects.
 */
#include "game/gates/GateTypes.h"

#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/PlanePathManager.h"
#include "game/gates/PlaneSkin.h"
#include "game/gates/PlaneSkinManager.h"
#include "game/gates/PlaneSkinTfManager.h"
#include "game/gates/PlaneStates.h"
#include "game/gates/Room.h"
#include "game/gates/RoomEffectManager.h"
#include "game/gates/RoomManager.h"

namespace airport {

// The registry belongs to the caller and is only filled here. The types carry their own kTypeName
// and Describe, so no field names are repeated in this list.
void RegisterGateTypes(ComponentRegistry& registry) {
  registry.Register<Room>();
  registry.Register<RoomManager>();
  registry.Register<RoomEffectManager>();
  registry.Register<Plane>();
  registry.Register<PlaneMover>();
  registry.Register<PlanePathManager>();
  registry.Register<PlaneStateManager>();
  registry.Register<PlaneState_WaitForCustomer>();
  registry.Register<PlaneState_TakeOff>();
  registry.Register<PlaneState_Land>();
  registry.Register<PlaneManager>();
  registry.Register<PlaneSkinTfManager>();
  registry.Register<PlaneSkin>();
  registry.Register<PlaneSkinManager>();
  registry.Register<PlaneEffectManager>();
}

}  // namespace airport
