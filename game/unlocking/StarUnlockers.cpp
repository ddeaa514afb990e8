/*
 * Counts down the stars still to earn for two kinds of unlocker. The base does the arithmetic and
 * the subscription, while each kind supplies its ID, its store accessors and its reaction to an
 * award. From the first frame, an award reaches the kind's OnAddValue, which lowers the stored
 * count through Lower and then asks IsUnlocked whether to run the after actions. The count is not
 * cached, so each of these checks reads the store.
 */
#include "game/unlocking/StarUnlockers.h"

#include <algorithm>
#include <limits>

#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/XPResourceData.h"
#include "platform/core/World.h"

namespace airport {

// Shared

std::string StarCountUnlocker::CheckShared(const StarCountUnlocker& unlocker, const std::string& id, const char* idField) {
  // The caller passes its own field name, so the message points at the field the designer has to
  // fill.
  if (id.empty()) return std::string(idField) + ": the identity in the progress store must be set";
  if (!unlocker.m_XPResourceData) return "m_XPResourceData: the star counter must be set";
  if (unlocker.m_MaxUnlockingXPPrice < 1)
    return "m_MaxUnlockingXPPrice: at least 1 star to earn, found " + std::to_string(unlocker.m_MaxUnlockingXPPrice);
  return "";
}

PlayerPrefsManager& StarCountUnlocker::Prefs() const {
  if (!prefs_) prefs_ = &PlayerPrefsManager::Instance(GetWorld());
  return *prefs_;
}

const std::string& StarCountUnlocker::PrefsKey() const {
  if (prefsKey_.empty()) prefsKey_ = "XPUnlocker_" + Id();
  return prefsKey_;
}

std::int32_t StarCountUnlocker::m_CurrentUnlockingPrice() const { return Load(Prefs(), m_MaxUnlockingXPPrice); }

void StarCountUnlocker::Initial() {
  if (IsUnlocked())
    AlreadyXPUnlockingActions.Invoke();
  else
    BeforeXPUnlockingActions.Invoke();
}

void StarCountUnlocker::OnFirstFrame() {
  // An unlocker already open here does not subscribe. One that opens later keeps its connection,
  // so OnAddValue must cope with awards that arrive after opening.
  if (!IsUnlocked()) added_ = m_XPResourceData->AddValueEvent.Connect<&StarCountUnlocker::OnAddValue>(this);
}

void StarCountUnlocker::Lower(std::int32_t value) {
  // A count and an award of any size give a count that still fits the stored int.
  const std::int64_t lowered = std::int64_t{m_CurrentUnlockingPrice()} - value;
  // The subtraction runs in 64 bits: a count at the lowest 32-bit value less 1 would overflow
  // there, but here it is clamped back to that lowest value.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  Save(Prefs(), static_cast<std::int32_t>(std::clamp(lowered, kLowest, kHighest)));
}

// Star unlocker

void PlaceXPUnlocker::Describe(TypeBuilder<PlaceXPUnlocker>& t) {
  t.Field<&PlaceXPUnlocker::m_XPUnlockerID>("m_XPUnlockerID");
  DescribeShared(t);
  t.Check(&PlaceXPUnlocker::CheckData);
}

std::string PlaceXPUnlocker::CheckData(const PlaceXPUnlocker& unlocker) {
  return CheckShared(unlocker, unlocker.m_XPUnlockerID, "m_XPUnlockerID");
}

std::int32_t PlaceXPUnlocker::Load(PlayerPrefsManager& prefs, std::int32_t absent) const {
  return prefs.GetXPUnlocker(PrefsKey(), absent);
}

// Has to write where Load reads, because OnAddValue checks the count again right after lowering
// it.
void PlaceXPUnlocker::Save(PlayerPrefsManager& prefs, std::int32_t remaining) const {
  prefs.SetXPUnlocker(PrefsKey(), remaining);
}

// With 3 left, two awards of 2 leave 1 and then -1; the second runs the actions, and a third
// returns at the first test.
void PlaceXPUnlocker::OnAddValue(std::int32_t value) {
  if (IsUnlocked()) return;
  Lower(value);
  if (IsUnlocked()) AfterXPUnlockingActions.Invoke();
}

// Theme unlocker

void ThemeUnlocker::Describe(TypeBuilder<ThemeUnlocker>& t) {
  t.Field<&ThemeUnlocker::m_ThemeUnlockerID>("m_ThemeUnlockerID");
  DescribeShared(t);
  t.Check(&ThemeUnlocker::CheckData);
}

std::string ThemeUnlocker::CheckData(const ThemeUnlocker& unlocker) {
  return CheckShared(unlocker, unlocker.m_ThemeUnlockerID, "m_ThemeUnlockerID");
}

std::int32_t ThemeUnlocker::Load(PlayerPrefsManager& prefs, std::int32_t absent) const {
  return prefs.GetThemeUnlocker(PrefsKey(), absent);
}

void ThemeUnlocker::Save(PlayerPrefsManager& prefs, std::int32_t remaining) const {
  prefs.SetThemeUnlocker(PrefsKey(), remaining);
}

// The two tests are separate on purpose of the order: with 1 left, a first award of 1 lowers the
// count to 0 and runs the actions, and a second skips the lowering but runs them again.
void ThemeUnlocker::OnAddValue(std::int32_t value) {
  if (!IsUnlocked()) Lower(value);
  if (IsUnlocked()) AfterXPUnlockingActions.Invoke();
}

}  // namespace airport
