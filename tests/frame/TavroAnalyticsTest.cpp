// The analytics wrapper: the texts of the game's events, what reaches the analytics service and
// what only the debug log, and unique progressions sent once per install.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/TavroAnalytics.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

// A run of the game on a progress store that outlives it, with its design events and debug log
// lines kept for reading.
struct GameRun {
  // The reporting calls are given nothing but the world, so the store and the recording service
  // must be shared with it before the first report.
  explicit GameRun(Store& store) {
    world.SetShared<Store>(&store);
    world.SetShared<AnalyticsSink>(&analytics);
    world.Log().Attach(log);
  }
  // Names alone, in the order sent; the events' values are checked in the Report test.
  std::vector<std::string> Sent() const {
    std::vector<std::string> names;
    for (const RecordingAnalytics::Event& e : analytics.events) names.push_back(e.name);
    return names;
  }

  // The two recorders are declared before the world and so are destroyed after it, as the world is
  // handed both in the constructor.
  RecordingAnalytics analytics;
  RecordingLogSink log;
  World world;
};

struct TextCase {
  const char* name;
  // Filled in by the table's initialiser, so the text functions run before any test body and have
  // no world to work with.
  std::string text;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name. Without it a
// failure would show the raw bytes of the struct, which include pointers that change from run to
// run.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class EventText : public ::testing::TestWithParam<TextCase> {};

// Compares characters because text is a std::string; with const char* on both sides EXPECT_EQ
// would compare addresses.
TEST_P(EventText, IsWrittenAsTheGameSendsIt) { EXPECT_EQ(GetParam().text, GetParam().expected); }

// The levels in the texts count from 1: a worker or gate that has just reached level 1 reads 2.
const TextCase kTextCases[] = {
    {"WorkerHired", TavroAnalytics::WorkerUnlock("CashierPan"), "Progression:workerCashierPan_unlock"},
    {"CleanerUpgradedToLevel1", TavroAnalytics::WorkerUpgrade("CleanerUpgrade", 1),
     "Progression:workerCleanerUpgrade_upgrade2"},
    {"PorterUpgradedToLevel2", TavroAnalytics::WorkerUpgrade("Porter 2", 2), "Progression:workerPorter 2_upgrade3"},
    {"RoomOpened", TavroAnalytics::RoomUnlock(3), "Progression:room3_unlock"},
    {"RoomUpgradedToLevel1", TavroAnalytics::RoomUpgrade(3, 1), "Progression:room3_upgrade2"},
    {"RoomTwelveUpgradedToLevel4", TavroAnalytics::RoomUpgrade(12, 4), "Progression:room12_upgrade5"},
};
INSTANTIATE_TEST_SUITE_P(Analytics, EventText, ::testing::ValuesIn(kTextCases),
                         [](const auto& each) { return std::string(each.param.name); });

struct ReportCase {
  const char* name;
  // Receives only the world, so that calls with different arguments fit one table.
  std::function<void(World&)> report;
  std::vector<std::string> sent;
  std::vector<std::string> logged;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class Report : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Report, GoesToTheServiceOrOnlyToTheLog) {
  Store store;
  GameRun run(store);
  GetParam().report(run.world);
  // This and the log below are compared in full, so a report that went to both places, or to the
  // wrong one, fails.
  EXPECT_EQ(run.Sent(), GetParam().sent);
  // No row supplies a value, so events must arrive with 0. The name is printed because the loop
  // alone would not tell which event failed.
  for (const RecordingAnalytics::Event& e : run.analytics.events) EXPECT_EQ(e.value, 0.0f) << e.name;
  EXPECT_EQ(run.log.lines, GetParam().logged);
}

// Arguments missing from the expected texts must leave no trace: "unused" in UniqueProgression,
// and true and 120 in GameFinishEvent. Progression puts "ProgressionEvent:" before its text, while
// the start and finish texts are logged as given.
const ReportCase kReportCases[] = {
    {"CustomTrackEvent", [](World& w) { TavroAnalytics::CustomTrackEvent(w, "Progression:room3_unlock"); },
     {"Progression:room3_unlock"}, {}},
    {"DesignEvent", [](World& w) { TavroAnalytics::DesignEvent(w, "Progression:workerGuard_unlock"); },
     {"Progression:workerGuard_unlock"}, {}},
    {"Progression", [](World& w) { TavroAnalytics::Progression(w, "room3"); }, {}, {"ProgressionEvent:room3"}},
    {"GameStart", [](World& w) { TavroAnalytics::GameStartEvent(w, "first day"); }, {}, {"first day"}},
    {"GameFinish", [](World& w) { TavroAnalytics::GameFinishEvent(w, true, 120, "first day done"); }, {},
     {"first day done"}},
    {"UniqueProgression", [](World& w) { TavroAnalytics::UniqueProgression(w, "unused", "tutorial"); },
     {"UniqueProgressions:tutorial"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Analytics, Report, ::testing::ValuesIn(kReportCases),
                         [](const auto& each) { return std::string(each.param.name); });

// This world is given neither a store nor a sink. The events are dropped without failing, yet the
// unique entry is still listed: recording it does not depend on a service being there to receive
// it.
TEST(Analytics, WithoutAnAnalyticsSinkEventsGoNowhere) {
  World world;
  TavroAnalytics::DesignEvent(world, "Progression:room1_unlock");
  TavroAnalytics::UniqueProgression(world, "", "tutorial");
  EXPECT_EQ(PlayerPrefsManager::Instance(world).GetStringArray("UniqueProgressions"),
            std::vector<std::string>{"tutorial"});
}

// Five reports of two texts. The first of each is sent and appended; the repeats neither send
// again nor move an entry, so the list keeps the order of first reports.
TEST(UniqueProgression, IsSentOnceAndKeptInTheStoreInTheOrderSent) {
  Store store;
  GameRun run(store);
  for (const char* text : {"tutorial", "gate2", "tutorial", "gate2", "tutorial"})
    TavroAnalytics::UniqueProgression(run.world, text, text);
  EXPECT_EQ(run.Sent(), (std::vector<std::string>{"UniqueProgressions:tutorial", "UniqueProgressions:gate2"}));
  EXPECT_EQ(PlayerPrefsManager::Instance(run.world).GetStringArray("UniqueProgressions"),
            (std::vector<std::string>{"tutorial", "gate2"}));
}

TEST(UniqueProgression, IsSentOnceAcrossRestarts) {
  struct RunCase {
    std::vector<const char*> reported;
    std::vector<std::string> sent;
  };
  // The second run repeats "tutorial" and adds "gate2", so just the new one goes out. The third
  // reports both in reverse order and sends nothing, which shows that both entries reached the
  // file.
  const RunCase runs[] = {
      {{"tutorial"}, {"UniqueProgressions:tutorial"}},
      {{"tutorial", "gate2"}, {"UniqueProgressions:gate2"}},
      {{"gate2", "tutorial"}, {}},
  };
  // Outside the loop, so that the file outlives each run and is the one thing that carries entries
  // from run to run.
  testing::TempDir dir;
  DebugLog quiet;
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    // Declared before the run, so the store is destroyed after the world that points to it.
    Store store = Store::OpenFile(dir.Path() / "progress.sqlite", quiet);
    GameRun run(store);
    for (const char* text : runs[i].reported) TavroAnalytics::UniqueProgression(run.world, "", text);
    EXPECT_EQ(run.Sent(), runs[i].sent) << "run " << i + 1;
    // No frame is run here, so the flush is called by hand. ASSERT ends the test on failure
    // because the next run's expectations rest on this write.
    ASSERT_TRUE(store.Flush());  // what the world does at the end of a frame
  }
}

// An entry too long to store leaves the stored list as it was: the run remembers it, the next run
// sends it again.
TEST(UniqueProgression, AnEntryTooLongToStoreIsSentOncePerRun) {
  // One store serves both rounds, while the GameRun inside the loop is new each time, so whatever
  // a run merely remembers is gone in the next.
  Store store;
  // One character over the 255 that an entry may have.
  const std::string longText(256, 'x');
  for (int restart = 0; restart < 2; ++restart) {
    GameRun run(store);
    TavroAnalytics::UniqueProgression(run.world, "", "tutorial");
    TavroAnalytics::UniqueProgression(run.world, "", longText);
    // The store has refused this text, so only the run's own memory can stop the second report.
    TavroAnalytics::UniqueProgression(run.world, "", longText);
    const std::vector<std::string> firstRun{"UniqueProgressions:tutorial", "UniqueProgressions:" + longText};
    const std::vector<std::string> laterRun{"UniqueProgressions:" + longText};
    // In the second round "tutorial" is found in the store and stays unsent; the long text is not
    // there and goes out again.
    EXPECT_EQ(run.Sent(), restart == 0 ? firstRun : laterRun);
    EXPECT_EQ(PlayerPrefsManager::Instance(run.world).GetStringArray("UniqueProgressions"),
              std::vector<std::string>{"tutorial"});
    // One line for two reports of the long text: the repeat ends before another attempt to store
    // it.
    EXPECT_EQ(run.log.lines,
              std::vector<std::string>{"strings cannot be longer than 255 characters when setting UniqueProgressions"});
  }
}

TEST(UniqueProgression, AStoredListThatCannotBeReadCountsAsEmpty) {
  Store store;
  // Without a bar there is no end to the header, so the list reads as empty and "tutorial" counts
  // as new. Saving it then replaces the damaged text with a readable list, which the last check
  // reads back.
  store.SetString("UniqueProgressions", "no separator");
  GameRun run(store);
  TavroAnalytics::UniqueProgression(run.world, "", "tutorial");
  EXPECT_EQ(run.Sent(), std::vector<std::string>{"UniqueProgressions:tutorial"});
  EXPECT_EQ(run.log.lines, std::vector<std::string>{"Corrupt preference file for UniqueProgressions"});
  EXPECT_EQ(PlayerPrefsManager::Instance(run.world).GetStringArray("UniqueProgressions"),
            std::vector<std::string>{"tutorial"});
}

}  // namespace
}  // namespace airport
