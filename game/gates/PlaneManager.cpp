/*
 * Picks the skin pair for the plane's level and hands out seats to its passengers. OnCreate loads
 * the level, corrects and stores it through SetLevel, and only then shows its pair; a room upgrade
 * takes the same two steps with the next level. The first frame moves the seat markers onto the
 * sit points of the skin shown. Seats are handed out by one counter, _index, which serves as both
 * the number given out and the position of the next seat.
 */
#include "game/gates/PlaneManager.h"

#include <algorithm>

#include "game/frame/PlayerPrefsManager.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneSkin.h"
#include "game/gates/PlaneSkinManager.h"
#include "game/gates/PlaneSkinTfManager.h"
#include "game/gates/Room.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
std::string CheckNodes(const std::vector<Node*>& list, const char* field) {
  // Stops at the first empty entry and names its position; an empty list passes.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]) return std::string(field) + "[" + std::to_string(i) + "]: must name a seat marker";
  return "";
}
}  // namespace

void PlaneManager::Describe(TypeBuilder<PlaneManager>& t) {
  t.Field<&PlaneManager::m_Room>("m_Room");
  t.Field<&PlaneManager::m_Plane>("m_Plane");
  t.Field<&PlaneManager::planeEffectManager>("planeEffectManager");
  t.Field<&PlaneManager::PlaneKey>("PlaneKey");
  t.Field<&PlaneManager::PlaneSkinManagerList>("PlaneSkinManagerList");
  t.Field<&PlaneManager::StayTransformList>("StayTransformList");
  t.Field<&PlaneManager::FreeStayTransform>("FreeStayTransform");
  t.Value<&PlaneManager::_PlaneLevel>("_PlaneLevel");
  t.Value<&PlaneManager::CurrentSkinManager>("CurrentSkinManager");
  t.Value<&PlaneManager::CurrentPlaneSkin>("CurrentPlaneSkin");
  t.Value<&PlaneManager::_index>("_index");
  t.Value<&PlaneManager::_maxIndex>("_maxIndex");
  t.Operation<&PlaneManager::LeaveStayTransform>("LeaveStayTransform");
  t.Check(&PlaneManager::CheckData);
}

// The level indexes the pair list without looking and follows every level the room reaches; a
// full flight needs a seat for each passenger of the room.
std::string PlaneManager::CheckData(const PlaneManager& manager) {
  if (!manager.m_Room) return "m_Room: the plane's room must be set";
  if (!manager.m_Room->m_RoomUpgradeManager)
    return "m_Room: the room's m_RoomUpgradeManager must be set, for the plane level";
  if (!manager.m_Plane) return "m_Plane: the plane must be set";
  if (!manager.planeEffectManager) return "planeEffectManager: the plane's effects must be set";
  // Levels count from 0, so a highest level of 3 needs 4 pairs.
  const std::size_t levels = static_cast<std::size_t>(manager.m_Room->m_RoomUpgradeManager->_maxLevel) + 1;
  if (manager.PlaneSkinManagerList.size() < levels)
    return "PlaneSkinManagerList: needs a plane skin pair for each of the room's " + std::to_string(levels) +
           " levels, found " + std::to_string(manager.PlaneSkinManagerList.size());
  for (std::size_t i = 0; i < manager.PlaneSkinManagerList.size(); ++i)
    if (!manager.PlaneSkinManagerList[i])
      return "PlaneSkinManagerList[" + std::to_string(i) + "]: must name a plane skin pair";
  std::string problem = CheckNodes(manager.StayTransformList, "StayTransformList");
  if (problem.empty()) problem = CheckNodes(manager.FreeStayTransform, "FreeStayTransform");
  if (!problem.empty()) return problem;
  // Counted against the room's capacity, not against StayTransformList, which may have another
  // length.
  if (static_cast<int>(manager.FreeStayTransform.size()) < manager.m_Room->roomCapacity)
    return "FreeStayTransform: needs a seat for each of the room's " + std::to_string(manager.m_Room->roomCapacity) +
           " passengers, found " + std::to_string(manager.FreeStayTransform.size());
  return "";
}

void PlaneManager::OnCreate() {
  roomUpgrade_ = m_Room->m_RoomUpgradeManager->RoomUpgradeEvent.Connect<&PlaneManager::OnRoomUpgrade>(this);
  // Must come before ActivePlaneLevel, which indexes the pair list with _PlaneLevel and relies on
  // SetLevel having clamped it.
  SetLevel(PlayerPrefsManager::Instance(GetWorld()).LoadPlaneLevel(PlaneManagerKey()));
  // Taken once: seats added to FreeStayTransform after creation are not handed out.
  _maxIndex = static_cast<int>(FreeStayTransform.size());
  ActivePlaneLevel();
}

void PlaneManager::OnFirstFrame() { SetSitPosition(CurrentPlaneSkin); }

// Room key and plane key are joined with nothing between them, and both loading and saving use the
// result. Changing either one makes the plane look for its level under another key.
std::string PlaneManager::PlaneManagerKey() const { return m_Room->RoomKey + PlaneKey; }

// --- level ---

// A level without a pair (the levels were cut since it was stored, or the store was edited) would
// index none: the nearest pair that exists is taken, and said.
void PlaneManager::SetLevel(std::int32_t level) {
  // With 3 pairs last is 2, so a level of 5 becomes 2 and a level of -1 becomes 0. The list must
  // not be empty, since last would then be -1 and the clamp would have no valid range; CheckData
  // asks for at least one pair per level.
  const std::int32_t last = static_cast<std::int32_t>(PlaneSkinManagerList.size()) - 1;
  _PlaneLevel = std::clamp(level, 0, last);
  if (_PlaneLevel != level)
    GetWorld().Log().Write("PlaneManager " + GetNode().Path() + ": the plane has no skin pair for level " +
                           std::to_string(level) + "; taking " + std::to_string(_PlaneLevel));
  // Saves the clamped level, so a stored level without a pair is replaced and is not reported
  // again at the next load.
  PlayerPrefsManager::Instance(GetWorld()).SavePlaneLevel(PlaneManagerKey(), _PlaneLevel);
}

void PlaneManager::ActivePlaneLevel() {
  // All pairs are hidden first, so whichever was shown before, just the current one is left
  // active.
  for (PlaneSkinManager* pair : PlaneSkinManagerList) pair->GetNode().SetActive(false);
  CurrentSkinManager = PlaneSkinManagerList[static_cast<std::size_t>(_PlaneLevel)];
  CurrentSkinManager->GetNode().SetActive(true);
  // Called before PlaneCurrentSkin is read, so that CurrentPlaneSkin takes the pair's choice as it
  // stands after loading. It may be null, which the effects and SetSitPosition allow for.
  CurrentSkinManager->LoadSkinData();
  CurrentPlaneSkin = CurrentSkinManager->PlaneCurrentSkin;
}

// No skin of the new level is taken yet: the level's designed skin stands in until the choice
// shows skin A.
void PlaneManager::OnRoomUpgrade() {
  // Counts up from the plane's own level instead of asking the room for its level. At the last
  // pair the clamp keeps the level, and the same pair is shown again.
  SetLevel(_PlaneLevel + 1);
  ActivePlaneLevel();
}

// --- seats ---

bool PlaneManager::GetStayTransform(Node*& transform) {
  transform = nullptr;
  // With 4 seats, _index runs from 0 to 4: the first four calls give entries 0 to 3, and the fifth
  // finds 4 >= 4 and returns false with a null transform.
  if (FreeStayTransform.empty() || _index >= _maxIndex) return false;
  transform = FreeStayTransform[static_cast<std::size_t>(_index)];
  ++_index;
  return true;
}

void PlaneManager::LeaveStayTransform() {
  // Only the count goes back. After three seats are out _index is 3; one return makes it 2, and
  // the next passenger gets entry 2. The check stops surplus returns from making the index
  // negative.
  if (_index > 0) --_index;
}

void PlaneManager::SetSitPosition(PlaneSkin* planeSkin) {
  if (!planeSkin) return;
  const std::vector<Node*>& sits = planeSkin->m_PlanTfManager->PlaneSitTransformList;
  // Marker i takes the position of sit point i, so the order of both lists matters. PlaneSkin's
  // CheckData asks for at least as many sit points as markers; extra sit points are not used.
  for (std::size_t i = 0; i < StayTransformList.size(); ++i) StayTransformList[i]->SetPosition(sits[i]->Position());
}

}  // namespace airport
