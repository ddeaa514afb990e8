/*
 * Puts a WC room on the room manager's list when it is unlocked and stores that it is open, so
 * that OnCreate can list it again on a later run. Tutorial_WC also waits on that manager to have a
 * WC room.
 */
#include "game/toilets/WCUnlockerAction.h"

#include "game/frame/PlayerPrefsManager.h"
#include "game/gates/RoomManager.h"
#include "game/toilets/WCRoom.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

void WCUnlockerAction::Describe(TypeBuilder<WCUnlockerAction>& t) {
  DescribeActions(t);
  t.Field<&WCUnlockerAction::m_WCRoom>("m_WCRoom");
  t.Field<&WCUnlockerAction::_animation>("_animation");
  t.Field<&WCUnlockerAction::m_RoomManager>("m_RoomManager");
  t.Check(&WCUnlockerAction::CheckData);
}

std::string WCUnlockerAction::CheckData(const WCUnlockerAction& action) {
  if (!action.m_WCRoom) return "m_WCRoom: the WC room must be set";
  if (!action._animation) return "_animation: the room's clip player must be set";
  if (!action.m_RoomManager) return "m_RoomManager: the room manager that lists WC rooms must be set";
  return "";
}

// No clip is played and nothing is saved here: an earlier run did both, so only the place on the
// list has to be restored.
void WCUnlockerAction::OnCreate() {
  if (PlayerPrefsManager::Instance(GetWorld()).LoadUnlockWCRoom(m_WCRoom->WCRoomKey))
    m_RoomManager->AddWCRoomToList(*m_WCRoom);
}

void WCUnlockerAction::UnlockerOpenAction() {
  m_RoomManager->AddWCRoomToList(*m_WCRoom);
  _animation->Play("OpenUnlockRoom_anim");
  PlayerPrefsManager::Instance(GetWorld()).SaveUnlockWCRoom(m_WCRoom->WCRoomKey, true);
}

}  // namespace airport
