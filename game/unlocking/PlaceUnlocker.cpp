/*
 * Derives a spot's progress, its unlocked state and its choice of start actions from one stored
 * number, the price still to pay. A payment reads that number, writes back the lowered one,
 * announces the change and reads again to decide on unlocking. The price is not cached here; only
 * the store's address, the key and the note that a bad price was logged are kept.
 */
#include "game/unlocking/PlaceUnlocker.h"

#include <algorithm>
#include <cmath>

#include "game/frame/NumberText.h"
#include "game/frame/PlayerPrefsManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"

namespace airport {

void PlaceUnlocker::Describe(TypeBuilder<PlaceUnlocker>& t) {
  t.Field<&PlaceUnlocker::m_Camera>("m_Camera");
  t.Field<&PlaceUnlocker::m_UnlockerID>("m_UnlockerID");
  t.Field<&PlaceUnlocker::m_MaxUnlockingPrice>("m_MaxUnlockingPrice");
  t.Field<&PlaceUnlocker::BeforeUnlockingActions>("BeforeUnlockingActions");
  t.Field<&PlaceUnlocker::AfterUnlockingActions>("AfterUnlockingActions");
  t.Field<&PlaceUnlocker::AlreadyUnlockingActions>("AlreadyUnlockingActions");
  t.Value<&PlaceUnlocker::CurrentUnlockingPrice>("CurrentUnlockingPrice");
  t.Value<&PlaceUnlocker::CurrentUnlockingProgress>("CurrentUnlockingProgress");
  t.Value<&PlaceUnlocker::IsUnlocked>("IsUnlocked");
  t.Operation<&PlaceUnlocker::PayForUnlocking>("PayForUnlocking");
  t.Check(&PlaceUnlocker::CheckData);
}

// A spot without an identity would share its stored price with every other such spot, and one
// that is free from the start could never be paid (its progress divides by the price).
std::string PlaceUnlocker::CheckData(const PlaceUnlocker& spot) {
  if (spot.m_UnlockerID.empty()) return "m_UnlockerID: the spot's identity in the progress store must be set";
  if (!std::isfinite(spot.m_MaxUnlockingPrice) || spot.m_MaxUnlockingPrice <= 0.0f)
    return "m_MaxUnlockingPrice: must be a number above 0, found " + PlainNumber(spot.m_MaxUnlockingPrice);
  return "";
}

PlayerPrefsManager& PlaceUnlocker::Prefs() const {
  if (!prefs_) prefs_ = &PlayerPrefsManager::Instance(GetWorld());
  return *prefs_;
}

const std::string& PlaceUnlocker::PrefsKey() const {
  // The prefix keeps a built key from being empty, so empty means not built yet. An ID changed
  // after the first use no longer reaches the key.
  if (prefsKey_.empty()) prefsKey_ = "Unlocker_" + m_UnlockerID;
  return prefsKey_;
}

float PlaceUnlocker::CurrentUnlockingPrice() const {
  const float stored = Prefs().GetUnlocker(PrefsKey(), m_MaxUnlockingPrice);
  if (std::isfinite(stored) && stored >= 0.0f) return stored;
  // The price is read again and again, so without this flag one bad entry would fill the log.
  if (!badPriceNoted_) {
    badPriceNoted_ = true;
    GetWorld().Log().Write("PlaceUnlocker " + GetNode().Path() + ": the stored price " + PlainNumber(stored) +
                           " is no price; reading the full price " + PlainNumber(m_MaxUnlockingPrice));
  }
  return m_MaxUnlockingPrice;
}

// With a full price of 200 and 50 left, this is 1 - 50 / 200 = 0.75. CheckData demands a price
// above 0, which keeps the division valid.
float PlaceUnlocker::CurrentUnlockingProgress() const { return 1.0f - CurrentUnlockingPrice() / m_MaxUnlockingPrice; }

void PlaceUnlocker::PayForUnlocking(float value) {
  // With 30 left, a payment of 50 gives max(-20, 0) = 0, exactly the value that the test below and
  // IsUnlocked compare with.
  Prefs().SetUnlocker(PrefsKey(), std::max(CurrentUnlockingPrice() - value, 0.0f));
  UnlockerPriceChangeEvent.Invoke();
  // Read after the event, so a price changed by a listener counts here.
  if (CurrentUnlockingPrice() == 0.0f) Unlock();
}

void PlaceUnlocker::Unlock() {
  AfterUnlockingActions.Invoke();
  UnlockedEvent.Invoke();
}

void PlaceUnlocker::Initial() {
  if (CurrentUnlockingPrice() != 0.0f)
    BeforeUnlockingActions.Invoke();
  else
    AlreadyUnlockingActions.Invoke();
}

}  // namespace airport
