/*
 * Binds a toilet room's area and waiting queue to its scene data; an empty area passes the check,
 * a missing queue does not.
 */
#include "game/toilets/WCRoom.h"

#include "game/agents/CustomerWaitingQueue.h"

namespace airport {

void WCRoom::Describe(TypeBuilder<WCRoom>& t) {
  t.Field<&WCRoom::WCRoomArea>("WCRoomArea");
  t.Field<&WCRoom::WcWaitingQueue>("WcWaitingQueue");
  t.Check(&WCRoom::CheckData);
}

std::string WCRoom::CheckData(const WCRoom& room) {
  return room.WcWaitingQueue ? "" : "WcWaitingQueue: the room's waiting queue must be set";
}

}  // namespace airport
