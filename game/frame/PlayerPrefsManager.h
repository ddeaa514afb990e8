#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/store/Store.h"

namespace airport {

class DebugLog;

// The game's way into the progress store: each operation puts its fixed prefix in front of the
// caller's key and applies the default of a missing entry. Holds no progress of its own.
//
// One shared instance per world: the scene's registers itself when it is created, and asking for
// the instance when there is none makes a bare one. It writes to the world's progress store (the
// shared Store the game session registers).
class PlayerPrefsManager : public Component {
public:
  static constexpr const char* kTypeName = "PlayerPrefsManager";

  PlayerPrefsManager() = default;
  // Bound to a store and log of the caller's, for tools and tests without a world.
  PlayerPrefsManager(Store& store, DebugLog& log);

  static PlayerPrefsManager& Instance(World& world);

  void OnCreate() override;
  void OnDestroyed() override;

  // Bools are stored as the int 1 or 0. Read by value, only a stored 1 is true; read by
  // presence (HasKey), any stored entry is true.
  void SetBool(std::string_view key, bool value);
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  bool HasKey(std::string_view key) const;

  // String lists: Base64 of the tag 3 and one length byte per entry (in UTF-16 units), "|",
  // then the entries run together. A list with a missing entry or one longer than 255 units
  // is refused, said on the log and not written; the result tells whether it was written.
  bool SetStringArray(std::string_view key, std::span<const std::string> entries);
  bool SetStringArray(std::string_view key, std::span<const std::optional<std::string>> entries);
  // A stored list that cannot be read is said on the log and reads as empty.
  std::vector<std::string> GetStringArray(std::string_view key,
                                          std::span<const std::string> defaultValue = {}) const;

  void SaveHumanMoverSpeed(std::string_view key, float value);
  float LoadHumanMoverSpeed(std::string_view key, float defaultValue);
  void SaveCleanerProvider(std::string_view key, float value);
  float LoadCleanerProvider(std::string_view key, float defaultValue);
  void SaveCash(std::string_view key, float value);
  float LoadCash(std::string_view key);

  // Unlock spots: the remaining price, the argument being the full price when nothing is stored.
  void SetUnlocker(std::string_view key, float value);
  float GetUnlocker(std::string_view key, float value);
  void SetXPUnlocker(std::string_view key, std::int32_t value);
  std::int32_t GetXPUnlocker(std::string_view key, std::int32_t value);
  void SetThemeUnlocker(std::string_view key, std::int32_t value);
  std::int32_t GetThemeUnlocker(std::string_view key, std::int32_t value);

  // Gate rooms and planes.
  void SaveUnlockedRoom(std::string_view key, bool value);
  bool LoadUnlockedRoom(std::string_view key);
  void SaveUpgradeRoomLevel(std::string_view key, std::int32_t level);
  std::int32_t LoadUpgradedRoomLevel(std::string_view key);
  void SavePlaneLevel(std::string_view key, std::int32_t level);
  std::int32_t LoadPlaneLevel(std::string_view key);
  // Room skins and plane skins share the prefix "Skin_" and are read by presence.
  void SaveSkin(std::string_view key, bool value);
  bool LoadSkin(std::string_view key);
  void SavePlaneSkin(std::string_view key, bool value);
  bool LoadPlaneSkin(std::string_view key);
  void SaveRoomSkinManager(std::string_view key, bool value);
  bool LoadRoomSkinManager(std::string_view key);

  // Stars and star levels.
  void SaveXPResource(std::string_view key, std::int32_t value);
  std::int32_t LoadXPResource(std::string_view key);
  void SaveCurrentXP(std::string_view key, float value);
  float LoadCurrentXP(std::string_view key);
  void SaveCurrentMaxXP(std::string_view key, std::int32_t value);
  std::int32_t LoadCurrentMaxXP(std::string_view key);
  void SaveXPLevel(std::string_view key, std::int32_t value);
  std::int32_t LoadXPLevel(std::string_view key);
  void SaveXPProgress(std::string_view key, float value);
  float LoadXPProgress(std::string_view key);

  // Toilet rooms. Availability is read by presence.
  void SaveWCRoomCharge(std::string_view key, std::int32_t value);
  std::int32_t LoadWCRoomCharge(std::string_view key);
  void SaveWCRoomAvailable(std::string_view key, bool value);
  bool LoadWCRoomAvailable(std::string_view key);
  void SaveWCChargeNeedAmount(std::string_view key, std::int32_t value);
  std::int32_t LoadWCChargeNeedAmount(std::string_view key, std::int32_t defaultValue);
  void SaveUnlockWCRoom(std::string_view key, bool value);
  bool LoadUnlockWCRoom(std::string_view key);

  // Stack capacities.
  void SaveStack(std::string_view key, std::int32_t value);
  std::int32_t LoadStack(std::string_view key, std::int32_t defaultValue);

  // Staff upgrade levels, by the upgrade component's node name.
  void SaveWorkerLevel(std::string_view key, std::int32_t level);
  std::int32_t LoadWorkerLevel(std::string_view key, std::int32_t defaultValue);

private:
  template <typename Entry>
  bool WriteStringArray(std::string_view key, std::span<const Entry> entries);
  void ReportCorrupt(std::string_view key) const;
  // Prefix and key run together, in a buffer reused so that saving allocates nothing.
  std::string_view StoredKey(std::string_view prefix, std::string_view key);

  Store* store_ = nullptr;
  DebugLog* log_ = nullptr;
  std::unique_ptr<Store> ownStore_;
  std::string storedKey_;
};

}  // namespace airport
