/*
 * Holds one skin of a room: its key, its cleanable spots and the award data used for the choice
 * and for check-in payments. Dirt and cleaning are passed on as events to every spot, and the skin
 * keeps no state of its own for them, so IsSkinClean asks the spots each time. CheckData guards
 * the sizes of the payment tables.
 */
#include "game/upgrades/SkinManager.h"

#include <algorithm>

#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "platform/anim/ClipPlayer.h"

namespace airport {

void SkinManager::Describe(TypeBuilder<SkinManager>& t) {
  t.Field<&SkinManager::m_Room>("m_Room");
  t.Field<&SkinManager::SkinKey>("SkinKey");
  t.Field<&SkinManager::CleanableList>("CleanableList");
  t.Field<&SkinManager::m_SkinSourceData>("m_SkinSourceData");
  t.Field<&SkinManager::openAnim>("openAnim");
  t.Value<&SkinManager::IsChosen>("IsChosen");
  t.Operation<&SkinManager::OpenSkin>("OpenSkin");
  t.Value<&SkinManager::IsSkinClean>("IsSkinClean");
  t.Check(&SkinManager::CheckData);
}

// The passenger's check-in payment indexes the award lists without looking, so every seat of a
// flight needs its list of values, and every list a value for each item.
std::string SkinManager::CheckData(const SkinManager& skin) {
  if (!skin.m_Room) return "m_Room: the skin's room must be set";
  if (!skin.openAnim) return "openAnim: the skin's clip player must be set";
  for (const Cleanable* spot : skin.CleanableList)
    if (!spot) return "CleanableList: every entry must name a cleanable spot";
  const SkinSourceData& data = skin.m_SkinSourceData;
  // With 6 seats and a CashAwardAmount of 3, at least 6 lists of at least 3 values each are
  // needed. Longer tables are accepted.
  const int seats = skin.m_Room->roomCapacity;
  if (static_cast<int>(data.CashDataList.size()) < seats)
    return "m_SkinSourceData.CashDataList: needs an entry for each of the room's " + std::to_string(seats) +
           " seats, found " + std::to_string(data.CashDataList.size());
  // Every list is measured, including those beyond the number of seats, so a spare entry that is
  // too short is reported too.
  for (std::size_t k = 0; k < data.CashDataList.size(); ++k) {
    const std::size_t values = data.CashDataList[k].CashValueForEachCashList.size();
    if (static_cast<int>(values) < data.CashAwardAmount)
      return "m_SkinSourceData.CashDataList[" + std::to_string(k) + "].CashValueForEachCashList: needs " +
             std::to_string(data.CashAwardAmount) + " values, one per cash item, found " + std::to_string(values);
  }
  return "";
}

// Raising SkinCleanableDirtEvent on the skin thus dirties all of its spots together.
void SkinManager::OnCreate() { dirt_ = SkinCleanableDirtEvent.Connect<&SkinManager::OnSkinDirt>(this); }

// A skin without spots counts as clean, since none_of is true for an empty list.
bool SkinManager::IsSkinClean() const {
  return std::none_of(CleanableList.begin(), CleanableList.end(), [](const Cleanable* spot) { return spot->IsDirty; });
}

void SkinManager::OnSkinDirt() {
  for (Cleanable* spot : CleanableList) spot->CleanableDirtEvent.Invoke();
}

// Each spot gets the event whether or not it is dirty. RoomUpgradeManager calls this for the skins
// of every level once an upgrade's choice is completed.
void SkinManager::ResetCleanable() {
  for (Cleanable* spot : CleanableList) spot->CleanableCleanEvent.Invoke();
}

void SkinManager::OpenSkin() { openAnim->Play("OpenSkin_anim"); }

// The key under which the taken skin is stored. The room's part keeps rooms apart, and
// RoomUpgradeManager::CheckData requires a different SkinKey for each skin within the room.
std::string SkinManager::skinRoomKey() const { return m_Room->RoomKey + SkinKey; }

}  // namespace airport
