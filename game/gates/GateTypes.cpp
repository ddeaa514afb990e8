#include "game/gates/GateTypes.h"

#include "game/gates/Room.h"
#include "game/gates/RoomEffectManager.h"
#include "game/gates/RoomManager.h"

namespace airport {

void RegisterGateTypes(ComponentRegistry& registry) {
  registry.Register<Room>();
  registry.Register<RoomManager>();
  registry.Register<RoomEffectManager>();
}

}  // namespace airport
