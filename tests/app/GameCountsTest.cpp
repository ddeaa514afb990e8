// The game's counts on a run's summary line, taken from the game's own events and values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/GameCounts.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/passengers/DeskManager.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace airport {
namespace {

using Json = nlohmann::json;

Json Counted(const GameCounts& counts) {
  std::string line = "{\"run\":1";
  counts.AppendTo(line);
  return Json::parse(line + "}");
}

// A scene with its cash and star counters, loaded from a store that already holds some cash, and
// two desks.
class GameCountsTest : public ::testing::Test {
protected:
  GameCountsTest() {
    store.SetFloat("Cash_Main", 500.0f);
    world.SetShared<Store>(&store);
    Node& assets = world.CreateNode("Assets");
    cash = &assets.AddComponent<ResourceDataScriptable>();
    cash->_cashKey = "Main";
    stars = &assets.AddComponent<XPResourceData>();
    stars->_valueKeyStr = "Main";
    world.Spawn(assets);
    for (DeskManager** desk : {&leftDesk, &rightDesk}) {
      Node& node = world.CreateNode("Desk");
      *desk = &node.AddComponent<DeskManager>();
      world.Spawn(node);
    }
  }

  Store store;
  World world;
  ResourceDataScriptable* cash = nullptr;
  XPResourceData* stars = nullptr;
  DeskManager* leftDesk = nullptr;
  DeskManager* rightDesk = nullptr;
};

TEST_F(GameCountsTest, CountsEveryDesksCheckInsAndTheCashGainedButNotSpent) {
  const GameCounts counts(world);
  leftDesk->AfterCheckingEvent.Invoke();
  rightDesk->AfterCheckingEvent.Invoke();
  rightDesk->AfterCheckingEvent.Invoke();
  rightDesk->BeforeCheckingEvent.Invoke();  // begun, not done
  cash->IncreaseValue(10.0f);
  cash->DecreaseValue(25.0f);
  cash->IncreaseValue(5.5f);
  stars->AddValue(3);

  const Json counted = Counted(counts);
  EXPECT_EQ(counted["passengers_checked_in"], 3);
  EXPECT_EQ(counted["cash_collected"], 15.5);  // the 500 it started with is not gained in the run
  EXPECT_EQ(counted["cash"], 490.5);
  EXPECT_EQ(counted["stars"], 3);
  EXPECT_EQ(counted["level"], 0);  // no level panel in this scene
  EXPECT_EQ(counted["passengers_spawned"], 0);
  EXPECT_EQ(counted["flights"], 0);
}

TEST(GameCounts, ASceneWithoutCountersOrDesksCountsNothing) {
  World world;
  Node& empty = world.CreateNode("Empty");
  world.Spawn(empty);
  const Json counted = Counted(GameCounts(world));
  for (const char* count : {"passengers_spawned", "passengers_checked_in", "flights", "cash_collected", "cash", "stars", "level"})
    EXPECT_EQ(counted[count], 0) << count;
}

}  // namespace
}  // namespace airport
