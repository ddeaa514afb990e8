/*
 * Switches a gate's cleaning sign on and off by listening to the room's DirtyRoomEvent and
 * CleanRoomEvent.
 */
#include "game/gates/RoomEffectManager.h"

#include "game/gates/Room.h"

namespace airport {

void RoomEffectManager::Describe(TypeBuilder<RoomEffectManager>& t) {
  t.Field<&RoomEffectManager::m_Room>("m_Room");
  t.Field<&RoomEffectManager::RoomCleanSign>("RoomCleanSign");
  t.Check(&RoomEffectManager::CheckData);
}

std::string RoomEffectManager::CheckData(const RoomEffectManager& effects) {
  if (!effects.m_Room) return "m_Room: the room must be set";
  if (!effects.RoomCleanSign) return "RoomCleanSign: the cleaning sign must be set";
  return "";
}

// The sign keeps its scene state until one of the two events comes; an event raised before this
// connection has no effect on it.
void RoomEffectManager::OnFirstFrame() {
  dirty_ = m_Room->DirtyRoomEvent.Connect<&RoomEffectManager::OnDirtyRoom>(this);
  clean_ = m_Room->CleanRoomEvent.Connect<&RoomEffectManager::OnCleanRoom>(this);
}

void RoomEffectManager::OnDirtyRoom() { RoomCleanSign->SetActive(true); }

void RoomEffectManager::OnCleanRoom() { RoomCleanSign->SetActive(false); }

}  // namespace airport
