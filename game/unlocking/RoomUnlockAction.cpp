/*
 * Puts a gate room on the room manager's list by one of two ways: at creation, when the store has
 * the room as unlocked, or through the open operation, which also tracks the event, plays the clip
 * and saves the flag.
 */
#include "game/unlocking/RoomUnlockAction.h"

#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/TavroAnalytics.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

void RoomUnlockAction::Describe(TypeBuilder<RoomUnlockAction>& t) {
  DescribeActions(t);
  t.Field<&RoomUnlockAction::m_Room>("m_Room");
  t.Field<&RoomUnlockAction::_animation>("_animation");
  t.Field<&RoomUnlockAction::m_RoomManager>("m_RoomManager");
  t.Check(&RoomUnlockAction::CheckData);
}

std::string RoomUnlockAction::CheckData(const RoomUnlockAction& action) {
  if (!action.m_Room) return "m_Room: the room it opens must be set";
  if (!action._animation) return "_animation: the room's clip player must be set";
  if (!action.m_RoomManager) return "m_RoomManager: the room manager must be set";
  return "";
}

// A room restored here joins without event, clip or save, since those belong to the moment of
// opening.
void RoomUnlockAction::OnCreate() {
  if (PlayerPrefsManager::Instance(GetWorld()).LoadUnlockedRoom(m_Room->RoomKey)) m_RoomManager->AddRoomToList(*m_Room);
}

void RoomUnlockAction::UnlockerOpenAction() {
  TavroAnalytics::CustomTrackEvent(GetWorld(), TavroAnalytics::RoomUnlock(m_Room->RoomNumber));
  m_RoomManager->AddRoomToList(*m_Room);
  _animation->Play("OpenUnlockRoom_anim");
  // Must use the same key as the load in OnCreate, or the room would not come back after a
  // restart.
  PlayerPrefsManager::Instance(GetWorld()).SaveUnlockedRoom(m_Room->RoomKey, true);
}

}  // namespace airport
