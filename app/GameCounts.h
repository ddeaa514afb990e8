#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace airport {

class ResourceDataScriptable;
class UIXPManager;
class World;
class XPResourceData;

// What the game did in a run, for its summary line, counted from the game's own events and values:
// the passengers made by every spawner, the check-ins completed at every desk (their
// AfterCheckingEvent), the take-offs of every plane, the cash gained (every rise of
// the cash counter), and at the end the cash, the stars and the star level shown. It adds nothing
// to the frame: it only listens.
class GameCounts {
public:
  // Looks over the spawned scene, whose counters have loaded their stored values.
  explicit GameCounts(const World& world);
  GameCounts(const GameCounts&) = delete;
  GameCounts& operator=(const GameCounts&) = delete;

  // Appends ,"passengers_spawned":N,"passengers_checked_in":N,"flights":N,"cash_collected":X,
  // "cash":X,"stars":N,"level":N.
  void AppendTo(std::string& summary) const;

private:
  void OnSpawned() { ++spawned_; }
  void OnCheckedIn() { ++checkedIn_; }
  void OnTakeOff() { ++flights_; }
  void OnCashChanged();

  Handle<ResourceDataScriptable> cash_;
  Handle<XPResourceData> stars_;
  Handle<UIXPManager> levels_;
  float lastCash_ = 0.0f;
  double cashCollected_ = 0.0;
  std::uint64_t spawned_ = 0;
  std::uint64_t checkedIn_ = 0;
  std::uint64_t flights_ = 0;
  std::vector<Connection> connections_;
};

}  // namespace airport
