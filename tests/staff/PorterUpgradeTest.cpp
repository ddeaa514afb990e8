// A porter's upgrades: each upgrade pan's camera arrival raises the level 0.7 s later, numbers
// the design event from 2, stores the level under "KeyName_" + the node's name, and makes the
// porter faster (stored with its walker) and able to carry more (stored with its stack).
#include "game/agents/HumanMover.h"
#include "game/stacking/StackingManager.h"
#include "game/staff/PorterUpgradeManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "tests/staff/PanFixture.h"

namespace airport::testing {
namespace {

class PorterUpgrade : public ::testing::Test {
protected:
  // The porter and its upgrade manager, made once the store holds what a test starts from.
  void Hire() {
    pans = &w.AddManager<PorterActionManager>("PorterHire");
    Node& porter = w.world.CreateNode("Porter");
    NavAgent& agent = porter.AddComponent<NavAgent>();
    agent.SetSpeed(3.0f);
    walker = &porter.AddComponent<HumanMover>();
    walker->_agentKey = "Porter";
    walker->agent = &agent;
    stack = &porter.AddComponent<StackingManager>();
    stack->stackKey = "Porter";
    stack->_capacity = 2;
    upgrades = &porter.AddComponent<PorterUpgradeManager>();
    upgrades->m_ActionManager = pans;
    upgrades->m_HumanMover = walker;
    upgrades->m_StackingManager = stack;
    upgrades->Upgrade_Ps = pans->Unlock_Ps;
    upgrades->increaseValue = 0.5f;
    upgrades->CapacityIncreaseValue = 1;
    w.world.Spawn(porter);
    w.Frames(1);
  }

  PanWorld w;
  Navigation navigation{w.world};
  PorterActionManager* pans = nullptr;
  HumanMover* walker = nullptr;
  StackingManager* stack = nullptr;
  PorterUpgradeManager* upgrades = nullptr;
};

TEST_F(PorterUpgrade, TheThirdUpgradeSendsUpgrade4AndStoresLevel3) {
  Hire();
  for (int i = 0; i < 3; ++i) {
    pans->PanUpgradeAction();
    w.Frames(4 * kFramesPerSecond);
  }
  EXPECT_EQ(upgrades->Level, 3);
  EXPECT_EQ(w.store.GetInt("KeyName_Porter", -1), 3);
  EXPECT_EQ(w.EventNames(), (std::vector<std::string>{"Progression:workerPorter_upgrade2",
                                                      "Progression:workerPorter_upgrade3",
                                                      "Progression:workerPorter_upgrade4"}));
  EXPECT_FLOAT_EQ(walker->Speed(), 4.5f);
  EXPECT_FLOAT_EQ(w.store.GetFloat("Speed_Porter", -1.0f), 4.5f);
  EXPECT_EQ(stack->_capacity, 5);
  EXPECT_EQ(w.store.GetInt("Stack_Porter", -1), 5);
}

TEST_F(PorterUpgrade, LandsSevenTenthsOfASecondAfterTheCameraComesOn) {
  Hire();
  pans->PanUpgradeAction();
  std::uint64_t upgraded = 0;
  for (int i = 0; i < 4 * kFramesPerSecond && !upgraded; ++i) {
    w.Frames(1);
    if (upgrades->Level == 1) upgraded = w.Now();
  }
  w.Frames(3 * kFramesPerSecond);
  const PanRecord& r = w.Record(*pans);
  ASSERT_EQ(r.cameraOn.size(), 1u);
  ASSERT_EQ(r.cameraOff.size(), 1u);
  EXPECT_EQ(upgraded, r.cameraOn[0] + FramesOf(0.7f));
  EXPECT_LT(upgraded, r.cameraOff[0]);  // while the camera looks
}

TEST_F(PorterUpgrade, AStoredLevelIsLoadedAtCreationAndCountedOn) {
  w.store.SetInt("KeyName_Porter", 2);
  Hire();
  EXPECT_EQ(upgrades->Level, 2);
  pans->PanUpgradeAction();
  w.Frames(4 * kFramesPerSecond);
  EXPECT_EQ(w.EventNames(), std::vector<std::string>{"Progression:workerPorter_upgrade4"});
  EXPECT_EQ(w.store.GetInt("KeyName_Porter", -1), 3);
}

TEST_F(PorterUpgrade, AHirePanUpgradesNothing) {
  Hire();
  pans->PanUnlockAction();
  w.Frames(4 * kFramesPerSecond);
  EXPECT_EQ(upgrades->Level, 0);
  EXPECT_FALSE(w.store.HasKey("KeyName_Porter"));
}

}  // namespace
}  // namespace airport::testing
