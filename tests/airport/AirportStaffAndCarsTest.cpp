// The car desk and the cleaner as the shipped scene wires them: closed until their unlock spots
// open them (the cleaner here hired by hand, as its hire spot's actions will), then cars served at
// the player's time that pay onto the desk's pile, and a cleaner that cleans a landed gate and goes
// back to rest.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

#include "game/agents/HumanMover.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/cleaning/CleanerUpgradeManager.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/Room.h"
#include "game/stacking/StackingManager.h"
#include "game/staff/WorkerActionManager.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/core/World.h"
#include "tests/airport/AirportScene.h"

namespace airport {
namespace {

using testing::AirportScene;

// Counts the children of the Cars node that are not destroyed, so a car already marked as
// destroyed but still listed under its parent is left out. The path has to resolve, since its
// result is dereferenced at once.
int LiveCars(const World& world) {
  int cars = 0;
  for (const Node* node : world.FindByPath("Airport/CarDesk/Cars")->Children()) cars += !node->IsDestroyed();
  return cars;
}

// The references are bound once, when the fixture is built on the scene as first loaded. After
// Restart a test looks its nodes up again by path instead of using them.
class CarsOfTheAirport : public AirportScene {
protected:
  CarsOfTheAirport() : AirportScene(false) {}

  Node& carDesk = At("Airport/CarDesk");
  CarCheckingDesk& desk = Get<CarCheckingDesk>("Airport/CarDesk");
  StackingManager& pile = Get<StackingManager>("Airport/CarDesk/CashPile");
  ResourceDataScriptable& cash = Get<ResourceDataScriptable>("Assets/Cash");
};

TEST_F(CarsOfTheAirport, ClosedNoCarComes_OpenedCarsAreServedAtThePlayersTimeAndPayOntoThePileThePlayerCollects) {
  // A long wait, so that a closed desk has had time to let a car in if it were going to.
  Run(40.0);
  EXPECT_FALSE(carDesk.ActiveInHierarchy());
  EXPECT_EQ(LiveCars(GetWorld()), 0);

  // Paying the whole 600 in one call unlocks at once: the desk is active on the next line without
  // a frame in between.
  Get<PlaceUnlocker>("Airport/Unlockers/CarDesk").PayForUnlocking(600.0f);  // its spot's last step
  EXPECT_TRUE(carDesk.ActiveInHierarchy());
  Run(10.0);
  // Everything below needs one car waiting, so a wrong count ends the test here.
  ASSERT_EQ(LiveCars(GetWorld()), 1);
  EXPECT_EQ(desk.checkInTimer, 0.0f) << "nobody serves yet";

  StandOn("Airport/CarDesk/WorkerSpot");
  // A few frames for the desk to notice the player before its cashier flag is read.
  Run(0.1);
  EXPECT_TRUE(desk.HasCashier);
  EXPECT_EQ(desk.checkInDur, 2.0f);
  // With the 0.1 s above this makes 2.1 s, just past the 2 s check-in, so the car has paid by now.
  Run(2.0);
  EXPECT_EQ(pile.ItemCount(), 4);
  Run(5.0);
  EXPECT_EQ(LiveCars(GetWorld()), 0) << "it drove off into the parking and is gone";

  // Read before the player reaches the mat, so the check below measures only what the pile pays: 4
  // notes * 5 = 20, whatever the balance was.
  const float before = cash.Value();
  StandOn("Airport/CarDesk/CashPile/Mat");
  Run(3.0);
  EXPECT_EQ(pile.ItemCount(), 0);
  EXPECT_EQ(cash.Value(), before + 20.0f);  // four notes of 5

  Restart();
  // Found by path again, because carDesk was bound before the restart.
  EXPECT_TRUE(At("Airport/CarDesk").ActiveInHierarchy()) << "open again at the start of the next run";
}

class CleanerOfTheAirport : public AirportScene {
protected:
  CleanerOfTheAirport() : AirportScene(false) {}

  Node& cleaner = At("Airport/Staff/Cleaner");
  Room& gate1 = Get<Room>("Airport/Gate1");
  const Node& rest = At("Airport/Staff/CleanerRest");
};

TEST_F(CleanerOfTheAirport, NotYetHired_ThenCleansTheLandedGate1AndGoesBackToRest) {
  EXPECT_FALSE(cleaner.ActiveInHierarchy());
  cleaner.SetActive(true);  // as its hire spot's actions will
  Run(1.0);
  gate1.DirtyRoomEvent.Invoke();  // as its plane's landing does
  // Without a dirty gate the loop below would end at once and the next check would pass with
  // nothing cleaned.
  ASSERT_FALSE(gate1.IsClean());
  // At most 60 steps of 0.5 s, 30 s in all, ending early once the gate is clean. Three spots of 3
  // s take 9 s, which leaves 21 s for the walks.
  for (int i = 0; i < 60 && !gate1.IsClean(); ++i) Run(0.5);
  EXPECT_TRUE(gate1.IsClean()) << "three spots of 3 s each and the walks between them";
  Run(15.0);
  const HumanMover& mover = *cleaner.GetComponent<HumanMover>();
  EXPECT_TRUE(mover.IsReached);
  // A distance below half a unit, not equality, so the cleaner may stop a little short of the
  // exact point.
  EXPECT_LT(glm::length(cleaner.Position() - rest.Position()), 0.5f);
}

TEST_F(CleanerOfTheAirport, ItsUpgradePanUpgradesItWhileTheCameraShowsItAndTheLevelStaysForTheNextRun) {
  cleaner.SetActive(true);
  Run(1.0);
  Get<CleanerActionManager>("Airport/Staff/CleanerPan").PanUpgradeAction();
  Run(1.0);
  // The camera is on 1 s after the pan action and off 4 s after it, so the pan has to end between
  // the two checks.
  EXPECT_TRUE(At("Airport/Staff/CleanerCamera").ActiveSelf());
  EXPECT_EQ(Get<CleanerUpgradeManager>("Airport/Staff/Cleaner/Upgrade").Level, 1);
  // Each level takes half a second off a spot: 3 s untrained, 2.5 s at level 1 and 2 s at level 2.
  EXPECT_FLOAT_EQ(Get<CleanerProvider>("Airport/Staff/Cleaner").duration, 2.5f);
  Run(3.0);
  EXPECT_FALSE(At("Airport/Staff/CleanerCamera").ActiveSelf());

  Restart();
  // Switched on by hand again, since this test never pays the hire spot; only the level is
  // expected to carry over.
  At("Airport/Staff/Cleaner").SetActive(true);
  Run(0.1);
  EXPECT_EQ(Get<CleanerUpgradeManager>("Airport/Staff/Cleaner/Upgrade").Level, 1);
  EXPECT_FLOAT_EQ(Get<CleanerProvider>("Airport/Staff/Cleaner").duration, 2.5f);
}

TEST_F(CleanerOfTheAirport, ItsSpotsHireItAndUpgradeItTwiceEachShowingTheNextAndAllStaysForTheNextRun) {
  // Pays a staff spot in one call, with no cash given and nobody standing on it, so what the
  // payment opens can be checked on the next line.
  const auto pay = [this](const char* spot, float price) {
    Get<PlaceUnlocker>(std::string("Airport/Staff/Spots/") + spot).PayForUnlocking(price);  // its last step
  };
  EXPECT_FALSE(At("Airport/Staff/Spots/CleanerUpgrade1").ActiveSelf());
  pay("CleanerHire", 300.0f);
  EXPECT_TRUE(cleaner.ActiveSelf());
  EXPECT_TRUE(At("Airport/Staff/Spots/CleanerUpgrade1").ActiveSelf());
  Run(1.0);
  EXPECT_TRUE(At("Airport/Staff/CleanerCamera").ActiveSelf()) << "the hire pan shows it";
  Run(3.0);

  pay("CleanerUpgrade1", 600.0f);
  EXPECT_TRUE(At("Airport/Staff/Spots/CleanerUpgrade2").ActiveSelf());
  // The next spot shows as soon as this one is paid, but the level is read only after a wait, once
  // the upgrade has had time to happen.
  Run(1.5);
  const CleanerUpgradeManager& upgrades = Get<CleanerUpgradeManager>("Airport/Staff/Cleaner/Upgrade");
  EXPECT_EQ(upgrades.Level, 1);
  Run(3.0);
  pay("CleanerUpgrade2", 1200.0f);
  Run(1.5);
  EXPECT_EQ(upgrades.Level, 2);
  EXPECT_FLOAT_EQ(Get<CleanerProvider>("Airport/Staff/Cleaner").duration, 2.0f);

  Restart();
  EXPECT_TRUE(At("Airport/Staff/Cleaner").ActiveSelf()) << "hired for good";
  EXPECT_EQ(Get<CleanerUpgradeManager>("Airport/Staff/Cleaner/Upgrade").Level, 2);
  EXPECT_FLOAT_EQ(Get<CleanerProvider>("Airport/Staff/Cleaner").duration, 2.0f);
}

}  // namespace
}  // namespace airport
