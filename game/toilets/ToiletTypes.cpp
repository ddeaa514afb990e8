#include "game/toilets/ToiletTypes.h"

#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "game/toilets/WCRoomTrigger.h"
#include "game/toilets/WCServiceAction.h"
#include "game/toilets/WCUnlockerAction.h"

namespace airport {

void RegisterToiletTypes(ComponentRegistry& registry) {
  registry.Register<WCRoom>();
  registry.Register<WCRoomService>();
  registry.Register<WCRoomTrigger>();
  registry.Register<WCServiceAction>();
  registry.Register<WCUnlockerAction>();
}

}  // namespace airport
