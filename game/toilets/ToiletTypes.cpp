/*
 * Registers WCRoom, so that scene files can name that component.
 */
#include "game/toilets/ToiletTypes.h"

#include "game/toilets/WCRoom.h"

namespace airport {

void RegisterToiletTypes(ComponentRegistry& registry) { registry.Register<WCRoom>(); }

}  // namespace airport
