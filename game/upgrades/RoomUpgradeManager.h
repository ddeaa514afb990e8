#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Room;
class RoomSkinManager;

// The upgrade levels of one gate room. Each level has its own skin pair; raising the level shows
// the new pair and opens its choice. The level is saved before the choice opens, so a choice cut
// short by the end of the game is settled at the next start (RoomSkinManager::LoadSkinData).
class RoomUpgradeManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomUpgradeManager";
  static void Describe(TypeBuilder<RoomUpgradeManager>& t);

  // --- upgrading ---
  // Starts the next upgrade: level raised and saved, the new pair shown and its choice opened.
  // Nothing at the highest level. A designer-set event of the scene calls it.
  void UpgradeRoom();
  // Hides every level's pair, shows the current level's and loads its state.
  void ActivateCurLevelSkinManager();

  // --- level ---
  std::int32_t Level() const { return _level; }
  // Saved under "RoomLevel_" and the room's key.
  void SetLevel(std::int32_t level);
  bool IsMaxLevel() const { return _level >= _maxLevel; }
  RoomSkinManager* CurrentRoomSkin() const { return _currentRoomSkin; }

  // Raised when an upgrade starts, after the level has been raised.
  Event<> RoomUpgradeEvent;

  void OnCreate() override;
  void OnFirstFrame() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  std::int32_t _maxLevel = 0;
  // One skin pair per level, indexed by level: _maxLevel + 1 entries.
  std::vector<RoomSkinManager*> RoomSkinManagerList;

private:
  static std::string CheckData(const RoomUpgradeManager& upgrade);
  // Stars for the taken skin and every spot of the room clean; only for a choice UpgradeRoom opened.
  void OnCompletedUpgrade(RoomSkinManager& skinPair);

  std::int32_t _level = 0;
  RoomSkinManager* _currentRoomSkin = nullptr;
  Connection completedUpgrade_;
};

}  // namespace airport
