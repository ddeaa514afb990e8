/*
 * Sends progress texts to the world's analytics sink or its debug log, and builds the texts for
 * workers and rooms. Most operations need only the world passed in; UniqueProgression also uses
 * the shared component, which holds the list of texts already sent, and PlayerPrefsManager, which
 * keeps that list between runs.
 */
#include "game/frame/TavroAnalytics.h"

#include <algorithm>

#include "game/frame/PlayerPrefsManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/World.h"

namespace airport {

namespace {
// The store key of the list; the similar constant below, with a colon, is the start of the event
// text.
constexpr std::string_view kUniqueProgressionsKey = "UniqueProgressions";
constexpr std::string_view kUniquePrefix = "UniqueProgressions:";
constexpr std::string_view kProgressionPrefix = "ProgressionEvent:";
constexpr float kEventValue = 0.0f;

std::string Joined(std::string_view a, std::string_view b) {
  std::string text;
  text.reserve(a.size() + b.size());
  text.append(a).append(b);
  return text;
}
}  // namespace

// The node is made on the first call that finds no shared component; OnCreate then registers it
// for later calls.
TavroAnalytics& TavroAnalytics::Instance(World& world) {
  if (auto* shared = world.Shared<TavroAnalytics>()) return *shared;
  Node& node = world.CreateNode("TavroAnalytics");
  auto& made = node.AddComponent<TavroAnalytics>();
  world.Spawn(node);
  return made;
}

void TavroAnalytics::OnCreate() { GetWorld().SetShared<TavroAnalytics>(this); }

void TavroAnalytics::OnDestroyed() {
  // Leaves the slot alone if another instance has taken it over.
  if (GetWorld().Shared<TavroAnalytics>() == this) GetWorld().SetShared<TavroAnalytics>(nullptr);
}

// Design events

void TavroAnalytics::CustomTrackEvent(World& world, std::string_view eventLog) { DesignEvent(world, eventLog); }

void TavroAnalytics::DesignEvent(World& world, std::string_view eventLog) {
  // Without a sink the event is dropped silently.
  if (AnalyticsSink* sink = world.Shared<AnalyticsSink>()) sink->DesignEvent(eventLog, kEventValue);
}

void TavroAnalytics::UniqueProgression(World& world, std::string_view /*uniqueKey*/, std::string_view eventLog) {
  PlayerPrefsManager& prefs = PlayerPrefsManager::Instance(world);
  // A reference into the shared component, so the changes below last for later calls in this run.
  std::optional<std::vector<std::string>>& sent = Instance(world).m_UniqueProgressions;
  // Reads the store only once per run; a missing list becomes an empty one, which still counts as
  // read.
  if (!sent) sent = prefs.GetStringArray(kUniqueProgressionsKey);
  // Compares the bare text, without the prefix, because that is the form the list keeps.
  if (std::find(sent->begin(), sent->end(), eventLog) != sent->end()) return;
  DesignEvent(world, Joined(kUniquePrefix, eventLog));
  sent->emplace_back(eventLog);
  // A refused list (an entry too long to store) leaves the stored one as it was; this run still
  // remembers the entry.
  prefs.SetStringArray(kUniqueProgressionsKey, *sent);
}

// The debug log only

void TavroAnalytics::Progression(World& world, std::string_view eventLog) {
  world.Log().Write(Joined(kProgressionPrefix, eventLog));
}

void TavroAnalytics::GameStartEvent(World& world, std::string_view eventLog) { world.Log().Write(eventLog); }

void TavroAnalytics::GameFinishEvent(World& world, bool /*complete*/, int /*score*/, std::string_view eventLog) {
  world.Log().Write(eventLog);
}

// Event texts

std::string TavroAnalytics::WorkerUnlock(std::string_view nodeName) {
  // The node name "Cleaner" gives "Progression:workerCleaner_unlock"; there is no separator before
  // the name.
  return Joined("Progression:worker", nodeName) + "_unlock";
}

std::string TavroAnalytics::WorkerUpgrade(std::string_view nodeName, int newLevel) {
  // "Cleaner" at newLevel 1 gives "Progression:workerCleaner_upgrade2".
  return Joined("Progression:worker", nodeName) + "_upgrade" + std::to_string(newLevel + 1);
}

std::string TavroAnalytics::RoomUnlock(int roomNumber) {
  return "Progression:room" + std::to_string(roomNumber) + "_unlock";
}

std::string TavroAnalytics::RoomUpgrade(int roomNumber, int newLevel) {
  // Room 3 at newLevel 1 gives "Progression:room3_upgrade2": the level is raised by one, the room
  // number is not.
  return "Progression:room" + std::to_string(roomNumber) + "_upgrade" + std::to_string(newLevel + 1);
}

}  // namespace airport
