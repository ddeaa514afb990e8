// The game's counts on a run's summary line, taken from the game's own events and values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/GameCounts.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/passengers/Customer.h"
#include "game/passengers/DeskManager.h"
#include "game/staff/Cashier.h"
#include "game/staff/Porter.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/StarUnlockers.h"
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

// A scene with its cash and star counters, loaded from a store that already holds some cash, two
// desks and a car desk, a WC room of two stalls and two passengers.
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
    Node& carDeskNode = world.CreateNode("CarDesk");
    carDesk = &carDeskNode.AddComponent<CarCheckingDesk>();
    world.Spawn(carDeskNode);
    Node& wc = world.CreateNode("WC");
    auto& room = wc.AddComponent<WCRoom>();
    for (WCRoomService** stall : {&leftStall, &rightStall}) {
      *stall = &world.CreateNode("Stall", &wc).AddComponent<WCRoomService>();
      (*stall)->m_WCRoom = &room;
    }
    world.Spawn(wc);
    for (Customer** passenger : {&leaving, &staying}) {
      Node& node = world.CreateNode("Passenger");
      *passenger = &node.AddComponent<Customer>();
      world.Spawn(node);
    }
  }

  Store store;
  World world;
  ResourceDataScriptable* cash = nullptr;
  XPResourceData* stars = nullptr;
  DeskManager* leftDesk = nullptr;
  DeskManager* rightDesk = nullptr;
  CarCheckingDesk* carDesk = nullptr;
  WCRoomService* leftStall = nullptr;
  WCRoomService* rightStall = nullptr;
  Customer* leaving = nullptr;
  Customer* staying = nullptr;
};

TEST_F(GameCountsTest, CountsEveryDesksCheckInsAndTheCashGainedButNotSpent) {
  const GameCounts counts(world);
  leftDesk->AfterCheckingEvent.Invoke();
  rightDesk->AfterCheckingEvent.Invoke();
  rightDesk->AfterCheckingEvent.Invoke();
  rightDesk->BeforeCheckingEvent.Invoke();  // begun, not done
  carDesk->AfterCheckingEvent.Invoke();
  carDesk->AfterCheckingEvent.Invoke();
  carDesk->BeforeCheckingEvent.Invoke();
  cash->IncreaseValue(10.0f);
  cash->DecreaseValue(25.0f);
  cash->IncreaseValue(5.5f);
  stars->AddValue(3);

  const Json counted = Counted(counts);
  EXPECT_EQ(counted["passengers_checked_in"], 3);  // the cars are counted apart
  EXPECT_EQ(counted["cars_checked_in"], 2);
  EXPECT_EQ(counted["cash_collected"], 15.5);  // the 500 it started with is not gained in the run
  EXPECT_EQ(counted["cash_spent"], 25);
  EXPECT_EQ(counted["cash"], 490.5);
  EXPECT_EQ(counted["stars"], 3);
  EXPECT_EQ(counted["level"], 0);  // no level panel in this scene
  EXPECT_EQ(counted["passengers_spawned"], 0);
  EXPECT_EQ(counted["flights"], 0);
}

TEST_F(GameCountsTest, StaffHiredCountsTheWorkersWhoseNodesAreOnAtTheEnd) {
  // Hired workers wait in the scene switched off until their spot is paid.
  Node& cashierNode = world.CreateNode("Cashier");
  cashierNode.AddComponent<Cashier>();
  cashierNode.SetActive(false);
  world.Spawn(cashierNode);
  Node& porterNode = world.CreateNode("Porter");
  porterNode.AddComponent<Porter>();
  porterNode.SetActive(false);
  world.Spawn(porterNode);
  const GameCounts counts(world);
  EXPECT_EQ(Counted(counts)["staff_hired"], 0);
  cashierNode.SetActive(true);
  EXPECT_EQ(Counted(counts)["staff_hired"], 1);
}

TEST_F(GameCountsTest, CountsTheVisitsOfEveryStallTheExitsAtEveryDeskAndThePassengersLeft) {
  const GameCounts counts(world);
  leftStall->WCUsedEvent.Invoke();
  rightStall->WCUsedEvent.Invoke();
  rightStall->WCUsedEvent.Invoke();
  rightDesk->CustomerExitEvent.Invoke();
  world.Destroy(leaving->GetNode());  // as its exit state does; it goes at the end of the frame

  const Json counted = Counted(counts);
  EXPECT_EQ(counted["wc_visits"], 3);
  EXPECT_EQ(counted["passengers_exited"], 1);
  EXPECT_EQ(counted["passengers_alive"], 1);
}

TEST_F(GameCountsTest, CountsTheCashAndStarSpotsOpenAtTheEnd) {
  store.SetFloat("Unlocker_Unlocker_Paid", 0.0f);
  store.SetInt("XPUnlocker_XPUnlocker_Earned", -1);
  Node& node = world.CreateNode("Spots");
  for (const char* id : {"Paid", "Unpaid", "PaidLater"}) {
    auto& spot = world.CreateNode(id, &node).AddComponent<PlaceUnlocker>();
    spot.m_UnlockerID = id;
    spot.m_MaxUnlockingPrice = 10.0f;
  }
  for (const char* id : {"Earned", "ToEarn"}) {
    auto& unlocker = world.CreateNode(id, &node).AddComponent<PlaceXPUnlocker>();
    unlocker.m_XPUnlockerID = id;
    unlocker.m_MaxUnlockingXPPrice = 5;
  }
  auto& theme = world.CreateNode("Theme", &node).AddComponent<ThemeUnlocker>();
  theme.m_ThemeUnlockerID = "Theme";
  theme.m_MaxUnlockingXPPrice = 5;
  world.Spawn(node);
  const GameCounts counts(world);
  EXPECT_EQ(Counted(counts)["spots_unlocked"], 2);
  world.FindByPath("Spots/PaidLater")->GetComponent<PlaceUnlocker>()->PayForUnlocking(10.0f);
  EXPECT_EQ(Counted(counts)["spots_unlocked"], 3);
}

TEST(GameCounts, ASceneWithoutCountersOrDesksCountsNothing) {
  World world;
  Node& empty = world.CreateNode("Empty");
  world.Spawn(empty);
  const Json counted = Counted(GameCounts(world));
  for (const char* count : {"passengers_spawned", "passengers_checked_in", "flights", "cash_collected", "cash_spent", "cash", "stars",
                            "level", "spots_unlocked", "cars_checked_in", "staff_hired", "wc_visits", "passengers_exited",
                            "passengers_alive"})
    EXPECT_EQ(counted[count], 0) << count;
}

}  // namespace
}  // namespace airport
