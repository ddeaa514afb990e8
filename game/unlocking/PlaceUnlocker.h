#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PlayerPrefsManager;
class VirtualCamera;

// An unlock spot: a place on the floor with a price in cash that opens something once paid. The
// remaining price lives only in the progress store, under "Unlocker_" + "Unlocker_" + m_UnlockerID,
// and is read there at every ask, so every step of a payment is saved the moment it is made.
//
// Order at a step that pays the last of the price: the price is saved, UnlockerPriceChangeEvent,
// AfterUnlockingActions, UnlockedEvent.
class PlaceUnlocker final : public Component {
public:
  static constexpr const char* kTypeName = "PlaceUnlocker";
  static void Describe(TypeBuilder<PlaceUnlocker>& t);

  // --- price ---
  // The stored remaining price; m_MaxUnlockingPrice while nothing is stored. A stored price that
  // is not a number, infinite or below 0 is none the game wrote: it reads as the full price, and
  // the log says so once.
  float CurrentUnlockingPrice() const;
  // 0 before any payment, 1 when unlocked.
  float CurrentUnlockingProgress() const;
  bool IsUnlocked() const { return CurrentUnlockingPrice() == 0.0f; }
  // The only way the price changes: saves the price less `value`, announces it, and unlocks the
  // spot when that leaves exactly 0. More than the price (a tool's call; the payment never asks
  // it) pays the price: a price below 0 would never unlock.
  void PayForUnlocking(float value);

  // --- start of a run ---
  // Called once by the unlocker list at creation: AlreadyUnlockingActions when the spot is paid,
  // else BeforeUnlockingActions. It does not raise UnlockedEvent.
  void Initial();

  const std::string& PrefsKey() const;

  // --- events ---
  Event<> UnlockerPriceChangeEvent;
  Event<> UnlockedEvent;
  // Raised around the camera move that shows this spot (by the staff pans), never by the spot.
  Event<> UnlockerStartPanEvent;
  Event<> UnlockerEndPanEvent;

  // --- designer data ---
  VirtualCamera* m_Camera = nullptr;  // frames this spot
  std::string m_UnlockerID;
  float m_MaxUnlockingPrice = 0.0f;
  ActionList BeforeUnlockingActions;
  ActionList AfterUnlockingActions;
  ActionList AlreadyUnlockingActions;

private:
  static std::string CheckData(const PlaceUnlocker& spot);
  void Unlock();
  // The unlocker list may set spots up before their own creation call: the store and the key
  // are found at the first need.
  PlayerPrefsManager& Prefs() const;

  mutable PlayerPrefsManager* prefs_ = nullptr;
  mutable std::string prefsKey_;
  mutable bool badPriceNoted_ = false;
};

}  // namespace airport
