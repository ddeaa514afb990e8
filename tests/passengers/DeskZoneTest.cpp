// The desk zone (who counts as the player working the desk) and what the desk shows: the ground
// panel that grows while the player stands there and the progress bar of each check-in.
#include "tests/passengers/DeskFixture.h"

namespace airport::testing {
namespace {

constexpr float kPanelSeconds = 0.35f;

// The zone's events, and whether the desk already counted the player when the enter was raised.
struct ZoneLog {
  DeskManager* desk = nullptr;
  int enters = 0, exits = 0;
  bool workedAtEnter = false;
  Connection entered, left;

  explicit ZoneLog(CheckingTrigger& zone, DeskManager& d) : desk(&d) {
    entered = zone.EnterEvent.Connect(this, [](void* self) {
      auto& log = *static_cast<ZoneLog*>(self);
      ++log.enters;
      log.workedAtEnter = log.desk->HasCashier;
    });
    left = zone.ExitEvent.Connect(this, [](void* self) { ++static_cast<ZoneLog*>(self)->exits; });
  }
};

TEST_F(DeskTest, OnlyABodyCarryingACashierProviderWorksTheDesk) {
  ZoneLog log(*zone, *desk);
  Node& stranger = world.CreateNode("Stranger");
  stranger.SetPosition(kAway);
  stranger.AddComponent<Body>().isKinematic = true;
  stranger.AddComponent<SphereCollider>().radius = 0.4f;
  world.Spawn(stranger);
  Frames(1);

  stranger.SetPosition(kAtDesk);
  Frames(1);
  EXPECT_EQ(log.enters, 0);
  EXPECT_FALSE(desk->HasCashier);
  EXPECT_FLOAT_EQ(desk->duration, 3.0f);  // unset until a worker steps up

  StepIn();
  Frames(1);
  EXPECT_EQ(log.enters, 1);
  EXPECT_FALSE(log.workedAtEnter);  // the zone tells its listeners first
  EXPECT_TRUE(desk->HasCashier);
  EXPECT_FLOAT_EQ(desk->duration, provider->CashierDuration);

  stranger.SetPosition(kAway);
  Frames(1);
  EXPECT_EQ(log.exits, 0);
  EXPECT_TRUE(desk->HasCashier);

  StepOut();
  Frames(1);
  EXPECT_EQ(log.exits, 1);
  EXPECT_FALSE(desk->HasCashier);
}

TEST_F(DeskTest, AnyPlayerBodyLeavingClearsTheDesksWorkerFlag) {
  Node& other = world.CreateNode("SecondPlayer");
  other.SetPosition(kAway);
  other.AddComponent<Body>().isKinematic = true;
  other.AddComponent<SphereCollider>().radius = 0.4f;
  other.AddComponent<CashierProvider>().CashierDuration = 2.0f;
  world.Spawn(other);
  StepIn();
  Frames(1);
  other.SetPosition({0.5f, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(desk->duration, 2.0f);  // the last to step up sets the pace
  StepOut();
  Frames(1);
  EXPECT_FALSE(desk->HasCashier);  // a flag, not a count: the other still stands there
}

TEST_F(DeskTest, TheGroundPanelGrowsTo1Point2In035SecondsAndShrinksBackWhenThePlayerLeaves) {
  StepIn();
  Frames(1);
  const std::uint64_t entered = Now();
  // The first step comes at the zone's enter, one more at every end of frame: 0.35 s is 22.4
  // frames, so the 23rd step, at the end of frame entered + 21, lands on the target.
  RunTo(entered + 20);
  const float almost = 1.0f + (1.2f - 1.0f) * ((22.0f * kFrame) / kPanelSeconds);
  EXPECT_FLOAT_EQ(groundPanel->LocalScale().x, almost);
  EXPECT_LT(groundPanel->LocalScale().x, 1.2f);
  RunTo(entered + 21);
  EXPECT_EQ(groundPanel->LocalScale(), glm::vec3(1.2f));
  Frames(1);
  EXPECT_FALSE(ui->HasRoutines());

  StepOut();
  Frames(1);
  const std::uint64_t left = Now();
  RunTo(left + 20);
  EXPECT_GT(groundPanel->LocalScale().x, 1.0f);
  RunTo(left + 21);
  EXPECT_EQ(groundPanel->LocalScale(), glm::vec3(1.0f));
}

TEST_F(DeskTest, SteppingBackInWhileThePanelShrinksGrowsItFromTheScaleReached) {
  StepIn();
  Frames(30);
  StepOut();
  Frames(10);  // eleven steps of the shrink
  const float reached = groundPanel->LocalScale().x;
  EXPECT_GT(reached, 1.0f);
  EXPECT_LT(reached, 1.2f);

  const std::size_t running = world.Routines().RunningCount();
  StepIn();
  Frames(1);
  EXPECT_EQ(world.Routines().RunningCount(), running);  // the shrink stopped as the growth began
  const float twoSteps = reached + (1.2f - reached) * ((2.0f * kFrame) / kPanelSeconds);
  EXPECT_FLOAT_EQ(groundPanel->LocalScale().x, twoSteps);
  Frames(21);
  EXPECT_FLOAT_EQ(groundPanel->LocalScale().x, 1.2f);
}

TEST_F(DeskTest, TheProgressBarMovesTowardsTheProgressByTheCurvesValueAtTheProgress) {
  // None of the way while the progress is below a half, all of it from a little above.
  ui->_animationCurve = Curve({{0.0f, 0.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {1.0f, 1.0f}});
  AddRoom(1, 3);
  Passengers(3);
  Frames(1);
  StepIn();
  const std::uint64_t first = RunUntilACheckInBegins();
  ASSERT_NE(first, 0u);
  // The bar steps at the check-in's begin and then at every end of frame just before the timing
  // step, so after frame first + k it has seen the progress of k + 1 timing steps.
  for (std::uint64_t k = 0; k <= 62; ++k) {
    RunTo(first + k);
    const float seen = static_cast<float>(k + 1) / kFramesPerSecond;
    if (seen <= 0.49f) {
      EXPECT_EQ(progressBar->FillAmount(), 0.0f) << "frame " << k;
    } else if (seen >= 0.51f) {
      EXPECT_NEAR(progressBar->FillAmount(), seen, 1e-6f) << "frame " << k;
    }
  }
  RunTo(first + 63);  // completed: emptied
  EXPECT_EQ(progressBar->FillAmount(), 0.0f);
  RunTo(first + 64 + 40);  // the second check-in fills it again
  EXPECT_NEAR(progressBar->FillAmount(), 41.0f / kFramesPerSecond, 1e-6f);

  RunTo(first + 5 * kFramesPerSecond);
  EXPECT_EQ(progressBar->FillAmount(), 0.0f);
  EXPECT_FALSE(ui->HasRoutines());  // each bar routine ended with its check-in
}

TEST_F(DeskTest, EveryBarRoutineEndsWithItsCheckInWhenCheckInsRunSideBySide) {
  AddRoom(1, 4);
  Passengers(4);
  Frames(1);
  StepIn();
  ASSERT_NE(RunUntilACheckInBegins(), 0u);
  RunTo(Now() + 5 * kFramesPerSecond);
  ASSERT_EQ(completeFrames.size(), 4u);
  EXPECT_EQ(progressBar->FillAmount(), 0.0f);
  EXPECT_FALSE(ui->HasRoutines());
}

}  // namespace
}  // namespace airport::testing
