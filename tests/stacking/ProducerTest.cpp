// The supply point: who is served, how fast, and the stored flag.
#include "game/stacking/StackableProducer.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Lets carriers walk into a supply point's trigger zone and counts the items they receive.
// Entering starts a service that gives one item at once and more at a fixed pace while the carrier
// has room. It also sets a flag that is stored and read back in the next run. Some tests start the
// giving routine directly, without the zone, to check its own pace and end.
class ProducerTest : public StackingTest {
protected:
  ProducerTest() {
    Node& supply = world->CreateNode("Supply");
    auto& zone = supply.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 2, 2};
    Node& spout = world->CreateNode("Spout", &supply);
    spout.SetLocalPosition({0, 1, 0});
    producer = &supply.AddComponent<StackableProducer>();
    producer->producerStr = "Paper";
    producer->productTemplate = TemplateRef{&paper};
    producer->produceTf = &spout;
    world->Spawn(supply);
    // Lets the producer have its first frame, when it reads the stored flag, before a test brings
    // in a carrier.
    Frames(1);
  }
  // Sets the position in one jump; the producer notices the entry or exit only when a frame runs.
  static void Walk(StackingManager& carrier, glm::vec3 to) { carrier.GetNode().SetPosition(to); }

  Node& paper = ItemTemplate("Paper");
  StackableProducer* producer = nullptr;
  static constexpr glm::vec3 kInside{0, 0, 0};
  static constexpr glm::vec3 kOutside{10, 0, 0};
};

// The pace is 18 frames for 0.3 s plus one more, 19 in all. Counts rise on the first frame, the
// 20th and the 39th.
TEST_F(ProducerTest, ACarrierWithRoomGetsAnItemEvery03SecondsAndAFrame) {
  StackingManager& porter = Carrier("Porter", 10, kOutside);
  Frames(1);
  Walk(porter, kInside);
  Frames(1);  // enters: the first item at once
  EXPECT_EQ(porter.ItemCount(), 1);
  Frames(18);
  EXPECT_EQ(porter.ItemCount(), 1);
  Frames(1);  // 0.3 s and one frame
  EXPECT_EQ(porter.ItemCount(), 2);
  Frames(19);
  EXPECT_EQ(porter.ItemCount(), 3);
  EXPECT_EQ(porter.StackableList().back()->GetNode().Parent(), nullptr);  // made at the spout
}

TEST_F(ProducerTest, TheLastCarrierInIsServedAndAnyLeavingEndsTheService) {
  StackingManager& first = Carrier("First", 10, kOutside);
  StackingManager& second = Carrier("Second", 10, kOutside);
  Frames(1);
  Walk(first, kInside);
  Frames(1);
  Walk(second, {0.5f, 0, 0});
  // The second carrier gets items on frames 1, 20 and 39 of these 40. The first keeps the one it
  // got before the second came in.
  Frames(40);
  EXPECT_EQ(first.ItemCount(), 1);
  EXPECT_EQ(second.ItemCount(), 3);  // at once, then two more every 19 frames
  Walk(first, kOutside);
  Frames(60);
  EXPECT_EQ(second.ItemCount(), 3);  // the second still stands there, unserved
  EXPECT_EQ(first.ItemCount(), 1);
}

TEST_F(ProducerTest, AFullCarrierSetsTheFlagAndIsServedOnceItHasRoom) {
  EXPECT_FALSE(producer->EnterPlayer());
  StackingManager& porter = Carrier("Porter", 1, kOutside);
  // A different kind from the one supplied, so the last check can tell a newly given item from the
  // one that filled the stack.
  Node& other = ItemTemplate("Rubbish");
  porter.AddStackable(Item(other));
  Frames(1);
  Walk(porter, kInside);
  Frames(30);
  // The flag records that a carrier came in, whether or not it could be given anything.
  EXPECT_TRUE(producer->EnterPlayer());
  EXPECT_EQ(store.GetInt("Producer_Paper", -1), 1);
  EXPECT_EQ(porter.ItemCount(), 1);
  Stackable* gone = nullptr;
  // Taking the item out of the stack is what makes the room; the carrier does not move.
  porter.GetStackableByType("Rubbish", gone);
  Frames(1);  // room again: looked at every frame, without entering again
  EXPECT_EQ(porter.ItemCount(), 1);
  EXPECT_EQ(porter.StackableList().front()->StackableType, "Paper");
}

TEST_F(ProducerTest, TheFlagIsReadBackAtTheFirstFrameOfTheNextRun) {
  StackingManager& porter = Carrier("Porter", 5, kInside);
  Frames(2);
  ASSERT_TRUE(producer->EnterPlayer());
  // The old world is gone from here on, and the references to its producer and porter with it.
  // Only the store carries over.
  Restart();
  Node& supply = world->CreateNode("Supply");
  // This supply has no zone, so no carrier can set its flag. It can become true only from the
  // store, through the same producerStr.
  auto& again = supply.AddComponent<StackableProducer>();
  again.producerStr = "Paper";
  world->Spawn(supply);
  EXPECT_FALSE(again.EnterPlayer());
  Frames(1);
  EXPECT_TRUE(again.EnterPlayer());
  (void)porter;
}

TEST_F(ProducerTest, GivingWithoutTheZoneFillsTheStackAndEnds) {
  StackingManager& porter = Carrier("Porter", 3, kOutside);
  // The first item is given inside StartRoutine, before any frame. Run this way the gap is 18
  // frames, without the extra frame that service in the zone has.
  RoutineHandle giving = producer->StartRoutine(producer->CanGiveStackable(&porter));
  EXPECT_EQ(porter.ItemCount(), 1);  // one at once
  Frames(18);
  EXPECT_EQ(porter.ItemCount(), 2);  // then one every 0.3 s
  Frames(18);
  EXPECT_EQ(porter.ItemCount(), 3);
  Frames(18);
  EXPECT_FALSE(giving.IsRunning());
}

TEST_F(ProducerTest, GivingToAFullStackMakesNothing) {
  StackingManager& porter = Carrier("Porter", 0, kOutside);
  RoutineHandle giving = producer->StartRoutine(producer->CanGiveStackable(&porter));
  // No frame has run, so the routine must find the stack full and finish inside StartRoutine.
  EXPECT_FALSE(giving.IsRunning());
  EXPECT_EQ(world->FindByPath("Paper"), nullptr);
}

TEST_F(ProducerTest, BodiesWithoutAStackAreIgnored) {
  Node& passerby = world->CreateNode("Passerby");
  passerby.AddComponent<SphereCollider>();
  world->Spawn(passerby);
  Frames(30);
  EXPECT_FALSE(producer->EnterPlayer());
  // An item made for nobody would be found under its template's name, so this checks that nothing
  // was produced at all.
  EXPECT_EQ(world->FindByPath("Paper"), nullptr);
}

}  // namespace
}  // namespace airport::testing
