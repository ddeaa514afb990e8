// A run that starts at the loading scene (--loading) and a game scene that fails its checks while
// the loading scene is shown: the run stops with the loader's one line, and the saved progress is
// as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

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

  ComponentRegistry registry;
  RegisterComponentTypes(registry);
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
