// The delivery zone: one roll per refill, from the bottom of the carrier's stack, 0.3 s apart,
// only while the carrier stands there.
#include "tests/toilets/ToiletFixture.h"

namespace airport::testing {
namespace {

class DeliveryTest : public ToiletTest {
protected:
  void Enter(StackingManager& carrier, const Stall& stall) { carrier.GetNode().SetPosition(stall.zoneCentre); }
  static void Leave(StackingManager& carrier) { carrier.GetNode().SetPosition(kAway); }
};

TEST_F(DeliveryTest, ADryStallTakesOneRollAndLeavesTheSecondWithTheCarrier) {
  Build(1, 3);
  Stall& stall = stallParts[0];
  StackingManager& carrier = Carrier(0, 1);
  carrier.AddStackable(Item(*paperTemplate));
  carrier.AddStackable(Item(*paperTemplate));
  Frames(1);
  Enter(carrier, stall);
  Frames(1);
  EXPECT_EQ(stall.paper->ItemCount(), 1);
  EXPECT_EQ(Count(carrier, "Paper"), 1);
  EXPECT_EQ(Count(carrier, "Cash"), 1) << "only paper is taken";
  EXPECT_TRUE(stall.service->IsServiceAvailable());
  EXPECT_EQ(stall.service->WCCharge(), 3);
  Frames(64);
  EXPECT_EQ(Count(carrier, "Paper"), 1) << "the stall needs nothing more";
  EXPECT_EQ(stall.paper->ItemCount(), 1);
}

TEST_F(DeliveryTest, PaperThatComesWhileTheCarrierStandsThereIsTakenTheNextFrame) {
  Build(1, 3);
  Stall& stall = stallParts[0];
  StackingManager& carrier = Carrier(0, 2);
  Frames(1);
  Enter(carrier, stall);
  Frames(10);
  EXPECT_EQ(carrier.ItemCount(), 2);
  carrier.AddStackable(Item(*paperTemplate));
  EXPECT_EQ(stall.paper->ItemCount(), 0);
  Frames(1);
  EXPECT_EQ(stall.paper->ItemCount(), 1);
  EXPECT_EQ(Count(carrier, "Paper"), 0);
}

TEST_F(DeliveryTest, LeavingDuringTheWaitEndsTheServiceAndTheRollGivenStaysGiven) {
  Build(1, 1);
  Stall& stall = stallParts[0];
  StackingManager& carrier = Carrier(3);
  Frames(1);
  Enter(carrier, stall);
  Frames(1);
  ASSERT_EQ(stall.paper->ItemCount(), 1);
  Leave(carrier);
  Frames(1);
  Visit(stall);  // dry again while the carrier is away
  Frames(64);
  EXPECT_EQ(Count(carrier, "Paper"), 2);
  EXPECT_EQ(stall.paper->ItemCount(), 1);
  EXPECT_FALSE(stall.service->IsServiceAvailable());
  Enter(carrier, stall);  // back: served again at once
  Frames(1);
  EXPECT_EQ(Count(carrier, "Paper"), 1);
}

// A stall of one use per roll emptied again at once: the next roll goes only after 0.3 s
// (19.2 frames) and a frame.
TEST_F(DeliveryTest, TwoRefillsOfOneStallAreAtLeast0_3SecondsApart) {
  Build(1, 1);
  Stall& stall = stallParts[0];
  StackingManager& carrier = Carrier(3);
  Frames(1);
  Enter(carrier, stall);
  Frames(1);
  ASSERT_EQ(stall.paper->ItemCount(), 1);
  Visit(stall);
  int frames = 0;
  while (stall.paper->ItemCount() == 1 && frames < 64) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 21);
}

TEST_F(DeliveryTest, EachStallOfARoomTakesItsOwnRoll) {
  Build(2, 3);
  StackingManager& carrier = Carrier(2);
  Frames(1);
  Enter(carrier, stallParts[1]);
  Frames(5);
  EXPECT_FALSE(stallParts[0].service->IsServiceAvailable());
  EXPECT_TRUE(stallParts[1].service->IsServiceAvailable());
  Enter(carrier, stallParts[0]);
  Frames(1);
  EXPECT_TRUE(stallParts[0].service->IsServiceAvailable());
  EXPECT_EQ(carrier.ItemCount(), 0);
}

// A carrier removed in the zone reports no exit: the service ends with it (the sanitizer build
// sees any touch of the removed stack).
TEST_F(DeliveryTest, ACarrierRemovedInTheZoneEndsItsService) {
  Build(1, 1);
  Stall& stall = stallParts[0];
  StackingManager& carrier = Carrier(3);
  Frames(1);
  Enter(carrier, stall);
  Frames(1);
  ASSERT_EQ(stall.paper->ItemCount(), 1);
  world->Destroy(carrier.GetNode());
  Frames(1);
  Visit(stall);
  Frames(64);
  EXPECT_EQ(stall.paper->ItemCount(), 1);
  EXPECT_FALSE(stall.service->IsServiceAvailable());
}

}  // namespace
}  // namespace airport::testing
