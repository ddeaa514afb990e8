#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace airport {

class PlaceUnlocker;
class ResourceDataScriptable;
class StarCountUnlocker;
class TutorialBase;
class UIXPManager;
class World;
class XPResourceData;

// What the game did in a run, for its summary line, counted from the game's own events and values:
// the passengers made by every spawner, the check-ins completed at every desk (their
// AfterCheckingEvent), the cars checked in at every car desk, the take-offs of every plane, the
// cash gained (every rise of the cash counter), the cash spent (every fall of it), the visits of
// every WC stall, the passengers removed at the desks' exits, and at the end the cash, the stars,
// the star level shown, the unlock spots open (cash and star spots alike), the staff at work (hired
// workers, whose nodes come on when hired), the passengers still alive and the tutorials stored as
// done. It adds nothing to the frame: it only listens.
class GameCounts {
public:
  // Looks over the spawned scene, whose counters have loaded their stored values.
  explicit GameCounts(const World& world);
  GameCounts(const GameCounts&) = delete;
  GameCounts& operator=(const GameCounts&) = delete;

  // Appends ,"passengers_spawned":N,"passengers_checked_in":N,"flights":N,"cash_collected":X,
  // "cash_spent":X,"cash":X,"stars":N,"level":N,"spots_unlocked":N,"cars_checked_in":N,"staff_hired":N,
  // "wc_visits":N,"passengers_exited":N,"passengers_alive":N,"tutorials_done":N.
  void AppendTo(std::string& summary) const;

private:
  void OnSpawned() { ++spawned_; }
  void OnCheckedIn() { ++checkedIn_; }
  void OnTakeOff() { ++flights_; }
  void OnCarCheckedIn() { ++carsCheckedIn_; }
  void OnWCUsed() { ++wcVisits_; }
  void OnExited() { ++exited_; }
  void OnCashChanged();

  const World& world_;
  Handle<ResourceDataScriptable> cash_;
  Handle<XPResourceData> stars_;
  Handle<UIXPManager> levels_;
  float lastCash_ = 0.0f;
  double cashCollected_ = 0.0;
  double cashSpent_ = 0.0;
  std::vector<Handle<PlaceUnlocker>> cashSpots_;
  std::vector<Handle<StarCountUnlocker>> starSpots_;
  std::vector<NodeHandle> staff_;
  std::vector<Handle<TutorialBase>> tutorials_;
  std::uint64_t spawned_ = 0;
  std::uint64_t checkedIn_ = 0;
  std::uint64_t flights_ = 0;
  std::uint64_t carsCheckedIn_ = 0;
  std::uint64_t wcVisits_ = 0;
  std::uint64_t exited_ = 0;
  std::vector<Connection> connections_;
};

}  // namespace airport
