#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

// The one way the game reports the player's progress to the analytics service (the world's
// AnalyticsSink): design events, each with the value 0, and notes that only go to the debug log.
// Its operations are static, so that any component can report without holding the wrapper; what
// it remembers for a run (the unique progressions already sent) sits on a bare node of the world,
// made at the first need. Without an analytics sink (tests, tools) the events go nowhere.
class TavroAnalytics final : public Component {
public:
  static constexpr const char* kTypeName = "TavroAnalytics";

  // --- design events ---
  static void CustomTrackEvent(World& world, std::string_view eventLog);
  static void DesignEvent(World& world, std::string_view eventLog);
  // Sends "UniqueProgressions:" + eventLog once per install: the texts already sent are kept in
  // the progress store under "UniqueProgressions". The key is not used.
  static void UniqueProgression(World& world, std::string_view uniqueKey, std::string_view eventLog);

  // --- the debug log only ---
  // "ProgressionEvent:" + eventLog.
  static void Progression(World& world, std::string_view eventLog);
  static void GameStartEvent(World& world, std::string_view eventLog);
  static void GameFinishEvent(World& world, bool complete, int score, std::string_view eventLog);

  // --- the texts of the events the game fires ---
  // A hired worker, by the node name of its camera-pan component.
  static std::string WorkerUnlock(std::string_view nodeName);
  // An upgraded worker, by the node name of its upgrade component and the level it now has; the
  // text counts levels from 1, so it shows newLevel + 1.
  static std::string WorkerUpgrade(std::string_view nodeName, int newLevel);
  static std::string RoomUnlock(int roomNumber);
  // An upgraded gate room and the level it now has, shown as newLevel + 1.
  static std::string RoomUpgrade(int roomNumber, int newLevel);

  void OnCreate() override;
  void OnDestroyed() override;

private:
  static TavroAnalytics& Instance(World& world);

  // Absent until the first unique progression of the run reads it from the store.
  std::optional<std::vector<std::string>> m_UniqueProgressions;
};

}  // namespace airport
