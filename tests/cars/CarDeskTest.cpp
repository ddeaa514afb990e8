// The drive-through desk: cars come every 30 s while the queue has room, line up, are checked in
// while the player serves, drop their cash, drive off and are gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/cars/CarDeskFixture.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

using Frames_ = std::vector<std::uint64_t>;

class TwoPlaceCarQueue : public CarDeskTest {
protected:
  TwoPlaceCarQueue() : CarDeskTest(2) {}
};

TEST_F(TwoPlaceCarQueue, ACarComesEvery30SecondsOnlyWhileTheQueueHasRoom) {
  Seconds(61.0);  // nobody serves: both places fill and the turn at 60 s passes
  ASSERT_EQ(spawnFrames.size(), 2u);
  EXPECT_EQ(spawnFrames[0], 1u);  // the first at the first frame
  EXPECT_EQ(spawnFrames[1] - spawnFrames[0], 30u * kFramesPerSecond);
  EXPECT_EQ(Cars().size(), 2u);
  EXPECT_EQ(queue->lastIndex, 2);

  StepIn();
  Seconds(20.0);  // both are served and gone: the places are free again
  EXPECT_EQ(completeFrames.size(), 2u);
  EXPECT_TRUE(Cars().empty());
  EXPECT_EQ(spawnFrames.size(), 2u);  // nothing comes between the 30-s turns
  Seconds(10.0);
  ASSERT_EQ(spawnFrames.size(), 3u);
  EXPECT_EQ(spawnFrames[2] - spawnFrames[0], 90u * kFramesPerSecond);
}

struct CashCase {
  float cashAmount;
  int items;  // the next whole number
};

class CarServedByThePlayer : public CarDeskTest, public ::testing::WithParamInterface<CashCase> {};

TEST_P(CarServedByThePlayer, IsCheckedInAtThePlayersTimeDropsItsCashThenDrivesOffAndIsGone) {
  carTemplate->cashAmount = GetParam().cashAmount;
  StepIn();
  Frames(1);
  ASSERT_EQ(Cars().size(), 1u);
  const Handle<Car> car = Cars().front();
  ASSERT_TRUE(car.Get());
  EXPECT_EQ(desk->checkInDur, 2.0f);  // the player's ParkingCashierDur

  Seconds(5.0);  // 20 m at 10 m/s, then 2 s at the desk
  ASSERT_EQ(beginFrames.size(), 1u);
  ASSERT_EQ(completeFrames.size(), 1u);
  // It steps in the routine step of the frame it begins in and again at that frame's end, as the
  // passengers' desk does: 128 steps of 1/64 s end 127 frames later.
  EXPECT_EQ(completeFrames[0] - beginFrames[0], 2u * kFramesPerSecond - 1);
  EXPECT_EQ(desk->checkInTimer, 0.0f);
  EXPECT_EQ(desk->checkInProgress, 0.0f);
  EXPECT_EQ(bar->FillAmount(), 0.0f);

  for (int frame = 0; frame < 5 * kFramesPerSecond && car.Get(); ++frame) Frames(1);
  EXPECT_FALSE(car.Get()) << "the car reached the exit and is removed";
  Frames(1);
  EXPECT_TRUE(Cars().empty());
  EXPECT_TRUE(parking->IsPlaying("CloseParking_anim"));
  EXPECT_EQ(queue->lastIndex, 0);
  EXPECT_TRUE(queue->refreshPointEvent.Empty());

  ASSERT_EQ(cashStack->ItemCount(), GetParam().items);
  for (const Stackable* item : cashStack->StackableList()) EXPECT_EQ(item->Value, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(CashAmounts, CarServedByThePlayer,
                         ::testing::Values(CashCase{4.0f, 4}, CashCase{2.5f, 3}, CashCase{0.0f, 0}));

TEST_F(CarDeskTest, WithNobodyServingTheCarWaitsAndTheBarStandsStill_ItGoesOnWhereItStoppedWhenThePlayerReturns) {
  Seconds(5.0);
  ASSERT_EQ(beginFrames.size(), 1u);  // pulled up: its check-in waits for a server
  EXPECT_EQ(desk->checkInTimer, 0.0f);
  EXPECT_EQ(bar->FillAmount(), 0.0f);

  StepIn();
  Seconds(1.0);
  StepOut();
  Frames(2);  // the zone hears it go
  const float counted = desk->checkInTimer;
  EXPECT_GT(counted, 0.9f);
  EXPECT_LT(counted, 1.1f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), desk->checkInProgress);
  Seconds(3.0);
  EXPECT_EQ(desk->checkInTimer, counted);
  EXPECT_FLOAT_EQ(bar->FillAmount(), counted / 2.0f);
  EXPECT_TRUE(completeFrames.empty());
  EXPECT_FALSE(desk->IsChecking);

  StepIn();
  const std::uint64_t back = Now();
  for (int frame = 0; frame < 3 * kFramesPerSecond && completeFrames.empty(); ++frame) Frames(1);
  ASSERT_EQ(completeFrames.size(), 1u);
  const double servedAgain = static_cast<double>(completeFrames[0] - back) / kFramesPerSecond;
  EXPECT_NEAR(servedAgain, 2.0 - counted, 3.0 / kFramesPerSecond);
}

TEST_F(CarDeskTest, WhenTheFirstCarLeavesTheOneBehindDrivesUpToTheDeskAndANewcomerQueuesBehindIt) {
  Seconds(33.0);  // two cars: at the desk and at the place behind it
  const std::vector<Car*> cars = Cars();
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_EQ(PlaceOf(*cars[0]), 0);
  EXPECT_EQ(PlaceOf(*cars[1]), 1);
  const Handle<Car> first = cars[0], second = cars[1];

  StepIn();
  while (completeFrames.empty()) Frames(1);
  while (PlaceOf(*second.Get()) != 0) Frames(1);  // the first dropped its cash and left the line
  EXPECT_TRUE(first.Get()) << "still on its way out";
  EXPECT_EQ(queue->lastIndex, 1);
  const CarMover& mover = *second->GetNode().GetComponent<CarMover>();
  EXPECT_EQ(mover.CurrentDestination.Get(), &queue->QueuePointList[0]->GetNode());
  EXPECT_FALSE(mover.IsReached);

  while (beginFrames.size() < 2) Frames(1);  // the second pulled up at the desk
  StepOut();
  Seconds(2.0);
  EXPECT_FALSE(first.Get());
  Seconds(30.0);
  const std::vector<Car*> now = Cars();
  ASSERT_EQ(now.size(), 2u);  // the second still waits at the desk, a newcomer behind it
  EXPECT_EQ(now[0], second.Get());
  EXPECT_EQ(PlaceOf(*now[0]), 0);
  EXPECT_EQ(PlaceOf(*now[1]), 1);
}

TEST_F(CarDeskTest, ACarMadeWhileTheQueueIsFullIsRemovedAndLeavesTheLineAsItWas) {
  Seconds(61.0);
  ASSERT_EQ(queue->lastIndex, 3);
  const std::vector<Car*> before = Cars();
  Node& extra = world.Instantiate(*spawner->carTemplateList[0].node, {0, 0, -20}, glm::quat{1, 0, 0, 0},
                                  &spawner->GetNode());
  extra.GetComponent<Car>()->SetInitialData(*desk, *exit);
  const NodeHandle made{&extra};
  Frames(2);
  EXPECT_FALSE(made.Get());
  EXPECT_EQ(Cars(), before);
  EXPECT_EQ(queue->lastIndex, 3);
}

TEST_F(CarDeskTest, ACarMadeWithoutADeskIsRemovedWithOneLineInTheLog) {
  RecordingLogSink log;
  world.Log().Attach(log);
  Node& stray = world.Instantiate(*spawner->carTemplateList[0].node, {0, 0, -20}, glm::quat{1, 0, 0, 0});
  const NodeHandle made{&stray};
  Frames(2);
  EXPECT_FALSE(made.Get());
  EXPECT_EQ(log.lines, std::vector<std::string>{"Car Car: made without a desk (SetInitialData), removed"});
  world.Log().Detach(log);
}

// Cars that drive, wait in line and are checked in make nothing of their own frame by frame: only
// a new car or a dropped note is made.
TEST_F(CarDeskTest, DrivingWaitingAndCheckingInAllocateNothing) {
  Seconds(31.0);  // the first waits at the desk, the second has pulled up behind it
  ASSERT_EQ(Cars().size(), 2u);
  long before = AllocationCount();
  Seconds(1.0);
  EXPECT_EQ(AllocationCount() - before, 0) << "waiting";
  StepIn();
  Frames(2);
  before = AllocationCount();
  Seconds(1.5);  // inside the first car's check-in
  EXPECT_EQ(AllocationCount() - before, 0) << "checking in";
}

}  // namespace
}  // namespace airport::testing
