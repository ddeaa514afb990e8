/*
 * Keeps a room's upgrade level and decides which level's skin pair is in use. OnCreate reads the
 * stored level and forces it into range, and OnFirstFrame then shows the matching pair and loads
 * its state. UpgradeRoom raises and saves the level, activates the new pair, opens its choice and
 * only then listens for the completion. That listener awards the stars, cleans the room's spots
 * and disconnects itself, so each upgrade pays out once.
 */
#include "game/upgrades/RoomUpgradeManager.h"

#include <algorithm>
#include <set>

#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/TavroAnalytics.h"
#include "game/gates/Room.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomXPManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/World.h"

namespace airport {

void RoomUpgradeManager::Describe(TypeBuilder<RoomUpgradeManager>& t) {
  t.Field<&RoomUpgradeManager::m_Room>("m_Room");
  t.Field<&RoomUpgradeManager::_maxLevel>("_maxLevel");
  t.Field<&RoomUpgradeManager::RoomSkinManagerList>("RoomSkinManagerList");
  t.Value<&RoomUpgradeManager::_level>("_level");
  t.Value<&RoomUpgradeManager::IsMaxLevel>("IsMaxLevel");
  t.Value<&RoomUpgradeManager::_currentRoomSkin>("_currentRoomSkin");
  t.Operation<&RoomUpgradeManager::UpgradeRoom>("UpgradeRoom");
  t.Operation<&RoomUpgradeManager::ActivateCurLevelSkinManager>("ActivateCurLevelSkinManager");
  t.Check(&RoomUpgradeManager::CheckData);
}

// The level indexes the pair list without looking, and a skin key shared by two skins of the room
// would find a choice stored for one level again at another.
std::string RoomUpgradeManager::CheckData(const RoomUpgradeManager& upgrade) {
  if (!upgrade.m_Room) return "m_Room: the upgraded room must be set";
  // The link must hold in both directions, because others reach the level through the room.
  if (upgrade.m_Room->m_RoomUpgradeManager != &upgrade)
    return "m_Room: the room's m_RoomUpgradeManager must be this one, or the room reads another level";
  if (!upgrade.m_Room->m_RoomXPManager) return "m_Room: the room's m_RoomXPManager must be set, for the star award";
  // The sign is tested before the cast: as an unsigned size, -2 would turn into an enormous number
  // of levels.
  if (upgrade._maxLevel < 0) return "_maxLevel: must be 0 or more, found " + std::to_string(upgrade._maxLevel);
  // Level 0 counts too, so a _maxLevel of 3 needs exactly four pairs.
  const std::size_t levels = static_cast<std::size_t>(upgrade._maxLevel) + 1;
  if (upgrade.RoomSkinManagerList.size() != levels)
    return "RoomSkinManagerList: needs a skin pair for each of the levels 0 to " + std::to_string(upgrade._maxLevel) +
           ", found " + std::to_string(upgrade.RoomSkinManagerList.size());
  // A set of pointers, so a skin named both in SkinManagerList and as a choice is counted once and
  // does not clash with its own key.
  std::set<const SkinManager*> skins;
  for (std::size_t level = 0; level < levels; ++level) {
    const RoomSkinManager* pair = upgrade.RoomSkinManagerList[level];
    const std::string entry = "RoomSkinManagerList[" + std::to_string(level) + "]";
    if (!pair) return entry + ": must name a skin pair";
    if (pair->m_Room != upgrade.m_Room) return entry + ": its m_Room must be this room";
    // Level 0 is exempt because UpgradeRoom never opens it: the first choice belongs to level 1.
    if (level > 0 && pair->skinChoice_A == pair->skinChoice_B)
      return entry + ": an upgrade level offers two different skins";
    skins.insert(pair->SkinManagerList.begin(), pair->SkinManagerList.end());
    skins.insert({pair->skinChoice_A, pair->skinChoice_B, pair->currentSkin});
  }
  std::set<std::string> keys;
  // insert reports false in second when the key is already present, which means another skin
  // object uses it. Null entries are passed over.
  for (const SkinManager* skin : skins)
    if (skin && !keys.insert(skin->SkinKey).second)
      return "RoomSkinManagerList: two skins of the room have the SkinKey \"" + skin->SkinKey +
             "\"; each needs its own, or a choice stored for one is found again for the other";
  return "";
}

void RoomUpgradeManager::OnCreate() {
  // With _maxLevel 3, a stored 5 becomes 3 and a stored -1 becomes 0. SetLevel below writes the
  // corrected value back to the store.
  const std::int32_t stored = PlayerPrefsManager::Instance(GetWorld()).LoadUpgradedRoomLevel(m_Room->RoomKey);
  // A level outside the designed ones (the levels were cut since it was saved, or the store was
  // edited) would index no pair: take the nearest that exists.
  const std::int32_t level = std::clamp(stored, 0, _maxLevel);
  if (level != stored)
    GetWorld().Log().Write("RoomUpgradeManager " + GetNode().Path() + ": the stored level " + std::to_string(stored) +
                           " is none of the levels 0 to " + std::to_string(_maxLevel) + "; taking " +
                           std::to_string(level));
  SetLevel(level);
}

void RoomUpgradeManager::OnFirstFrame() { ActivateCurLevelSkinManager(); }

// Does not test the range itself: a caller must pass 0 to _maxLevel, as the value later indexes
// RoomSkinManagerList.
void RoomUpgradeManager::SetLevel(std::int32_t level) {
  _level = level;
  PlayerPrefsManager::Instance(GetWorld()).SaveUpgradeRoomLevel(m_Room->RoomKey, _level);
}

void RoomUpgradeManager::ActivateCurLevelSkinManager() {
  // All pairs are hidden first, the current one included, so whichever level was shown before,
  // just one pair ends up active.
  for (RoomSkinManager* pair : RoomSkinManagerList) pair->GetNode().SetActive(false);
  _currentRoomSkin = RoomSkinManagerList[static_cast<std::size_t>(_level)];
  _currentRoomSkin->GetNode().SetActive(true);
  // LoadData fills IsUpgrading, which LoadSkinData reads, so these two cannot be swapped.
  _currentRoomSkin->LoadData();
  _currentRoomSkin->LoadSkinData();
}

void RoomUpgradeManager::UpgradeRoom() {
  // At the highest level nothing is saved, tracked or raised. The test also keeps the index below
  // inside the pair list.
  if (IsMaxLevel()) return;
  // Stays set while the choice is open; the pair's SkinChoiceSetter clears it.
  m_Room->IsUpgrade = true;
  // The level is raised before the calls below because they read it: going from 1 to 2, analytics
  // gets 2, the panel reads the new level and the pair at index 2 is activated.
  SetLevel(_level + 1);
  TavroAnalytics::CustomTrackEvent(GetWorld(), TavroAnalytics::RoomUpgrade(m_Room->RoomNumber, _level));
  RoomUpgradeEvent.Invoke();
  ActivateCurLevelSkinManager();
  _currentRoomSkin->ActiveSkin();
  // Connected last, so that only a choice opened here is rewarded. A choice settled at random
  // while loading raises the same event without this listener.
  completedUpgrade_ = _currentRoomSkin->CompletedUpgradeSkinEvent.Connect<&RoomUpgradeManager::OnCompletedUpgrade>(this);
}

void RoomUpgradeManager::OnCompletedUpgrade(RoomSkinManager& skinPair) {
  // The pair sets currentSkin before raising its event, so this is the skin just taken.
  m_Room->m_RoomXPManager->IncreaseStarAwardEvent.Invoke(skinPair.currentSkin->m_SkinSourceData);
  // Goes through the pairs of all levels, not just the current one.
  for (RoomSkinManager* pair : RoomSkinManagerList)
    for (SkinManager* skin : pair->SkinManagerList) skin->ResetCleanable();
  completedUpgrade_.Disconnect();
}

}  // namespace airport
