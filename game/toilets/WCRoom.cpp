#include "game/toilets/WCRoom.h"

#include "game/agents/CustomerWaitingQueue.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoomService.h"

namespace airport {

void WCRoom::Describe(TypeBuilder<WCRoom>& t) {
  t.Field<&WCRoom::WCRoomArea>("WCRoomArea");
  t.Field<&WCRoom::WCRoomKey>("WCRoomKey");
  t.Field<&WCRoom::m_StackingManager>("m_StackingManager");
  t.Field<&WCRoom::WcWaitingQueue>("WcWaitingQueue");
  t.Field<&WCRoom::WCRoomServicesList>("WCRoomServicesList");
  t.Check(&WCRoom::CheckData);
}

std::string WCRoom::CheckData(const WCRoom& room) {
  if (!room.WcWaitingQueue) return "WcWaitingQueue: the room's waiting queue must be set";
  if (!room.m_StackingManager) return "m_StackingManager: the room's cash pile must be set";
  for (const WCRoomService* stall : room.WCRoomServicesList) {
    if (!stall) return "WCRoomServicesList: every entry must name a stall";
    // Its keys and its visitors' payments go by the room it names.
    if (stall->m_WCRoom != &room) return "WCRoomServicesList: a listed stall must name this room as its m_WCRoom";
  }
  return "";
}

bool WCRoom::CanGetFreeWCRoom(WCRoomService*& wcRoomService) const {
  for (WCRoomService* stall : WCRoomServicesList)
    if (stall->IsServiceAvailable() && !stall->_hasCustomer) {
      wcRoomService = stall;
      return true;
    }
  wcRoomService = nullptr;
  return false;
}

}  // namespace airport
