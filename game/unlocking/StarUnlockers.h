#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PlayerPrefsManager;
class XPResourceData;

// What a star unlocker and a theme unlocker share: a count of stars still to earn, kept only in
// the progress store and lowered by every star earned while it is subscribed, and the three action
// lists. Stars are counted, never spent. The two kinds differ in their key and in what a star
// earned after opening does (see each).
class StarCountUnlocker : public Component {
public:
  // Stars still to earn; m_MaxUnlockingXPPrice while nothing is stored. 0 or less is open.
  std::int32_t m_CurrentUnlockingPrice() const;
  bool IsUnlocked() const { return m_CurrentUnlockingPrice() <= 0; }
  // "XPUnlocker_" + the ID, for both kinds; each kind's store accessor puts its own prefix before it.
  const std::string& PrefsKey() const;

  // Set up at creation by the unlocker list: AlreadyXPUnlockingActions when open, else
  // BeforeXPUnlockingActions.
  void Initial();

  // Stars are counted from the first frame on, while some are still to earn.
  void OnFirstFrame() override;

  // --- designer data ---
  XPResourceData* m_XPResourceData = nullptr;
  std::int32_t m_MaxUnlockingXPPrice = 0;
  ActionList BeforeXPUnlockingActions;
  ActionList AfterXPUnlockingActions;
  ActionList AlreadyXPUnlockingActions;

protected:
  template <typename Kind>
  static void DescribeShared(TypeBuilder<Kind>& t) {
    t.template Field<&Kind::m_XPResourceData>("m_XPResourceData");
    t.template Field<&Kind::m_MaxUnlockingXPPrice>("m_MaxUnlockingXPPrice");
    t.template Field<&Kind::BeforeXPUnlockingActions>("BeforeXPUnlockingActions");
    t.template Field<&Kind::AfterXPUnlockingActions>("AfterXPUnlockingActions");
    t.template Field<&Kind::AlreadyXPUnlockingActions>("AlreadyXPUnlockingActions");
    t.template Value<&Kind::m_CurrentUnlockingPrice>("m_CurrentUnlockingPrice");
    t.template Value<&Kind::IsUnlocked>("IsUnlocked");
  }
  static std::string CheckShared(const StarCountUnlocker& unlocker, const std::string& id, const char* idField);

  // The kind's identity and its store accessor.
  virtual const std::string& Id() const = 0;
  virtual std::int32_t Load(PlayerPrefsManager& prefs, std::int32_t absent) const = 0;
  virtual void Save(PlayerPrefsManager& prefs, std::int32_t remaining) const = 0;
  virtual void OnAddValue(std::int32_t value) = 0;
  // The count less `value`, saved.
  void Lower(std::int32_t value);

private:
  PlayerPrefsManager& Prefs() const;

  mutable PlayerPrefsManager* prefs_ = nullptr;
  mutable std::string prefsKey_;
  Connection added_;
};

// Opens a place once enough stars have been earned since it was first active. Its count is stored
// under "XPUnlocker_" + "XPUnlocker_" + m_XPUnlockerID.
class PlaceXPUnlocker final : public StarCountUnlocker {
public:
  static constexpr const char* kTypeName = "PlaceXPUnlocker";
  static void Describe(TypeBuilder<PlaceXPUnlocker>& t);

  std::string m_XPUnlockerID;

private:
  static std::string CheckData(const PlaceXPUnlocker& unlocker);
  const std::string& Id() const override { return m_XPUnlockerID; }
  std::int32_t Load(PlayerPrefsManager& prefs, std::int32_t absent) const override;
  void Save(PlayerPrefsManager& prefs, std::int32_t remaining) const override;
  // Once open, later stars change nothing.
  void OnAddValue(std::int32_t value) override;
};

// Opens a decoration theme the same way. Its count is stored under "ThemeUnlocker_" + "XPUnlocker_"
// + m_ThemeUnlockerID. Once open, every later star of the same run runs AfterXPUnlockingActions
// again; after a restart an open theme no longer counts.
class ThemeUnlocker final : public StarCountUnlocker {
public:
  static constexpr const char* kTypeName = "ThemeUnlocker";
  static void Describe(TypeBuilder<ThemeUnlocker>& t);

  std::string m_ThemeUnlockerID;

private:
  static std::string CheckData(const ThemeUnlocker& unlocker);
  const std::string& Id() const override { return m_ThemeUnlockerID; }
  std::int32_t Load(PlayerPrefsManager& prefs, std::int32_t absent) const override;
  void Save(PlayerPrefsManager& prefs, std::int32_t remaining) const override;
  void OnAddValue(std::int32_t value) override;
};

}  // namespace airport
