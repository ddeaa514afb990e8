// Runs that start at the loading scene (--loading): the shared counters, loaded before it, are
// the game scene's when it takes the loading scene's place; a headless run gets there at the same
// frame every time, and the autopilot plays from then on; a game scene that fails its checks while
// the loading scene is shown stops the run with the loader's one line, and the saved progress is
// as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Options.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/UIManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"
#include "tests/support/GameRegistry.h"

namespace airport {
namespace {

// A headless run of the shipped game from the loading scene, with a save folder of its own.
Options LoadingRun(const std::filesystem::path& saves) {
  Options options;
  options.headless = true;
  options.loading = true;
  options.saveDir = saves;
  return options;
}

// Frames until the game scene is in the world (at most 20 s of game time); its arrival's frame.
int FramesToTheGameScene(GameSession& session) {
  for (int frame = 1; frame <= 1200; ++frame) {
    if (!session.RunFrame().empty()) return -1;
    if (session.GetWorld().FindByPath("Airport")) return frame;
  }
  return -1;
}

struct CashChanges {
  void OnChanged() { ++count; }
  int count = 0;
};

TEST(LoadingSession, TheCountersLoadOnceBeforeTheLoadingSceneAndAreTheGameScenesAfterTheHandOver) {
  testing::TempDir temp;
  Options options = LoadingRun(temp.Path());
  options.stores.push_back({"Cash_Main", StoreValue{321.0f}});
  GameSession session(options, testing::GameRegistry());
  ASSERT_EQ(session.Start(), "");
  World& world = session.GetWorld();
  ASSERT_NE(world.FindByPath("Loading"), nullptr);
  ResourceDataScriptable* cash = world.FindByPath("Assets/Cash")->GetComponent<ResourceDataScriptable>();
  ASSERT_NE(cash, nullptr);
  EXPECT_FLOAT_EQ(cash->Value(), 321.0f) << "loaded with the store, before any scene";
  CashChanges changes;
  const Connection heard = cash->ValueChangeEvent.Connect<&CashChanges::OnChanged>(&changes);

  ASSERT_GT(FramesToTheGameScene(session), 0) << "the game scene never came";
  ASSERT_EQ(session.RunFrame(), "");
  EXPECT_EQ(world.FindByPath("Loading"), nullptr) << "the game scene took the loading scene's place";
  EXPECT_EQ(world.FindByPath("Assets/Cash")->GetComponent<ResourceDataScriptable>(), cash) << "the same counter";
  EXPECT_EQ(world.FindByPath("Airport/Game")->GetComponent<UIManager>()->CashResourceData, cash);
  EXPECT_FLOAT_EQ(cash->Value(), 321.0f);
  EXPECT_EQ(changes.count, 0) << "not loaded again";
  EXPECT_FALSE(world.FindByPath("Airport/Game/Hud/CashPanel")->GetComponent<ClipPlayer>()->IsPlaying());
}

TEST(LoadingSession, AHeadlessRunReachesTheGameSceneAtTheSameFrameEveryTime) {
  std::vector<int> arrivals;
  for (int run = 0; run < 3; ++run) {
    testing::TempDir temp;
    const Options options = LoadingRun(temp.Path());
    GameSession session(options, testing::GameRegistry());
    ASSERT_EQ(session.Start(), "");
    ASSERT_EQ(session.RunFrame(), "");  // the loader asks for the game scene
    if (run == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));  // its worker well ahead of the frames
    arrivals.push_back(1 + FramesToTheGameScene(session));
  }
  // The bar waits for the real load, then fills at 2.5 a second to 0.95: 23 frames of 1/60 s.
  EXPECT_GT(arrivals[0], 23);
  EXPECT_LT(arrivals[0], 30);
  EXPECT_EQ(arrivals, std::vector<int>(3, arrivals[0]));
}

TEST(LoadingSession, TheAutopilotPlaysOnceTheGameSceneHasCome) {
  testing::TempDir temp;
  Options options = LoadingRun(temp.Path());
  options.autopilot = true;
  options.seconds = 60.0;
  GameSession session(options, testing::GameRegistry());
  ASSERT_EQ(session.Start(), "");
  while (!session.Done()) ASSERT_EQ(session.RunFrame(), "");
  const nlohmann::json summary = nlohmann::json::parse(session.SummaryLine(1.0));
  EXPECT_GT(summary["passengers_checked_in"].get<int>(), 0) << summary.dump();
  EXPECT_GT(summary["cash_collected"].get<double>(), 0.0);
  EXPECT_GT(summary["game_scene_seconds"].get<double>(), 0.0);
}

constexpr const char* kBrokenGame =
    R"({"nodes": [{"name": "Airport", "components": [{"type": "FillImage", "fields": {"fillAmount": 3}}]}]})";

TEST(LoadingSession, AGameSceneThatFailsItsChecksStopsTheRunInOneLineAndLeavesTheProgressAlone) {
  testing::TempDir temp;
  const auto broken = temp.Path() / "broken.json";
  std::ofstream(broken) << kBrokenGame;
  const auto saves = temp.Path() / "saves";
  const DataFolder folder(saves);
  DebugLog log;
  {
    Store progress = Store::OpenFile(folder.ProgressFile(), log);
    progress.SetFloat("Cash_Main", 321.0f);
    progress.SetInt("XPResource_Main", 4);
    ASSERT_TRUE(progress.Flush());
  }

  const ComponentRegistry& registry = testing::GameRegistry();
  World scratch;
  const std::string refusal = LoadScene(scratch, registry, kBrokenGame, broken.string()).error;
  ASSERT_NE(refusal, "") << "the game scene must be one that its checks refuse";

  Options options;
  options.headless = true;
  options.loading = true;
  options.scene = broken;
  options.saveDir = saves;
  std::string problem;
  {
    GameSession session(options, registry);
    ASSERT_EQ(session.Start(), "") << "the loading scene itself is sound";
    ASSERT_NE(session.GetWorld().FindByPath("Loading"), nullptr);
    for (int frame = 0; frame < 100000 && problem.empty(); ++frame) {
      problem = session.RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_EQ(session.GetWorld().FindByPath("Airport"), nullptr) << "nothing of the refused scene was made";
  }
  EXPECT_EQ(problem, refusal);
  EXPECT_EQ(problem.find('\n'), std::string::npos);

  const Store after = Store::OpenFile(folder.ProgressFile(), log);
  EXPECT_FLOAT_EQ(after.GetFloat("Cash_Main", 0.0f), 321.0f);
  EXPECT_EQ(after.GetInt("XPResource_Main", 0), 4);
}

}  // namespace
}  // namespace airport
