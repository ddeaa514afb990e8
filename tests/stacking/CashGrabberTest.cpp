// The grabbers on the player: bunches off a pile, loose items one by one, and the bin's zone.
#include "game/stacking/StackableCashGrabberSingle_Physics.h"
#include "game/stacking/StackableCashGrabber_Physics.h"
#include "game/stacking/StackableTrashGrabber_Physics.h"
#include "game/stacking/StackingLayout_Cash.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// The player: a body with a wide zone around it that carries the grabber, and the cash layout the
// grabbed cash flies to.
class CashGrabberTest : public StackingTest {
protected:
  // The player starts 20 units off, far outside the reach of its 1.5 zone, so a test can fill the
  // pile first and choose the frame in which taking begins.
  CashGrabberTest() {
    Node& player = world->CreateNode("Player");
    player.SetPosition({20, 0, 0});
    player.AddComponent<Body>().isKinematic = true;
    wallet = &player.AddComponent<StackingManager>();
    // The tests below expect cash to be taken although the wallet's capacity is 0.
    wallet->_capacity = 0;
    layout = &player.AddComponent<StackingLayout_Cash>();
    layout->m_StackingManager = wallet;
    layout->stackTf = &player;
    layout->RandomFloatList = {1.0f};
    Node& reach = world->CreateNode("Reach", &player);
    auto& zone = reach.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 1.5f;
    grabber = &reach.AddComponent<StackableCashGrabber_Physics>();
    grabber->stackingCashLayout = layout;
    grabber->RequiredItems = {TemplateRef{&note}};
    world->Spawn(player);

    Node& pileNode = world->CreateNode("Pile");
    pileNode.AddComponent<BoxCollider>().size = {1, 1, 1};
    pile = &pileNode.AddComponent<StackingManager>();
    // Above the largest fill used here, 2100 items.
    pile->_capacity = 3000;
    world->Spawn(pileNode);
    Frames(1);
  }
  void FillPile(int count) {
    for (int i = 0; i < count; ++i) pile->AddStackable(Item(note));
  }
  // The wallet sits on the Player node, so moving that node carries its child Reach, with the
  // trigger zone and the grabber, onto the pile.
  void WalkOnThePile() { wallet->GetNode().SetPosition({0, 0, 0}); }
  // The items taken off the pile in each of the next frames.
  std::vector<int> TakenPerFrame(int frames) {
    std::vector<int> taken;
    for (int i = 0; i < frames; ++i) {
      const int before = pile->ItemCount();
      Frames(1);
      // Counts the net drop, so nothing may be added to the pile while this runs.
      taken.push_back(before - pile->ItemCount());
    }
    return taken;
  }

  // Member initializers run before the constructor body, so note already exists when RequiredItems
  // takes its address there.
  Node& note = ItemTemplate("Cash", 0.05f, 1.0f);
  ResourceDataScriptable& cash = CashCounter();
  StackingManager* wallet = nullptr;
  StackingLayout_Cash* layout = nullptr;
  StackableCashGrabber_Physics* grabber = nullptr;
  StackingManager* pile = nullptr;
};

// The first two frames take 2 + 5 = 7 items. The third could take 8 but finds 3, and the fourth
// finds none.
TEST_F(CashGrabberTest, TenItemsGoInThreeFramesTwoThenFiveThenTheRest) {
  FillPile(10);
  WalkOnThePile();
  EXPECT_EQ(TakenPerFrame(4), (std::vector<int>{2, 5, 3, 0}));
}

// Frame n, counted from 1, takes 3n - 1 items: 2 in the first, 101 in the 34th, 104 in the 35th.
// The 36th would give 107 but stays at 104. The 36 frames take 1959 items in all, so 2100 keep the
// pile from running out and hiding the limit.
TEST_F(CashGrabberTest, BunchesGrowByThreeEachFrameUpTo104) {
  FillPile(2100);
  WalkOnThePile();
  const std::vector<int> taken = TakenPerFrame(36);
  EXPECT_EQ(std::vector<int>(taken.begin(), taken.begin() + 5), (std::vector<int>{2, 5, 8, 11, 14}));
  EXPECT_EQ(taken[33], 101);  // bunch 100: its whole part and one
  EXPECT_EQ(taken[34], 104);  // from the 35th frame on
  EXPECT_EQ(taken[35], 104);
}

// The bunch grows with the time spent on the pile, not with the items taken. Forty frames exceed
// the 35 needed to reach the limit, so the first frame with cash takes 104 of the 300.
TEST_F(CashGrabberTest, StandingOnAnEmptyPileForAWhileTakesABigBunchAtOnce) {
  WalkOnThePile();
  Frames(40);
  FillPile(300);
  EXPECT_EQ(TakenPerFrame(1), (std::vector<int>{104}));
}

TEST_F(CashGrabberTest, EveryTakenItemIsCreditedAndLeavingStopsTheTaking) {
  FillPile(10);
  WalkOnThePile();
  Frames(2);  // 2 then 5
  // One more frame on the pile would take the last 3 items, so the count of 3 below shows that
  // leaving stopped the grabber.
  wallet->GetNode().SetPosition({20, 0, 0});
  Frames(120);  // the flights go on after the player has left
  EXPECT_EQ(pile->ItemCount(), 3);
  // The 7 items taken add 1 each to a counter that starts at 50.
  EXPECT_EQ(cash.Value(), 50.0f + 7.0f);
}

// From the bottom the pile holds paper, two notes, paper, so the grabber has to pass over the top
// item to reach the cash. Three frames allow up to 2 + 5 + 8 items, more than the whole pile, so
// the papers are not left for want of time.
TEST_F(CashGrabberTest, OnlyTheRequiredKindsAreTaken) {
  Node& paper = ItemTemplate("Paper");
  pile->AddStackable(Item(paper));
  FillPile(2);
  pile->AddStackable(Item(paper));
  WalkOnThePile();
  Frames(3);
  // Stops the test here on a wrong count, since the next lines index two entries.
  ASSERT_EQ(pile->ItemCount(), 2);
  EXPECT_EQ(pile->StackableList()[0]->StackableType, "Paper");
  EXPECT_EQ(pile->StackableList()[1]->StackableType, "Paper");
}

// Loose cash on the floor touched by the player's small zone.
class SingleGrabberTest : public StackingTest {
protected:
  SingleGrabberTest() {
    Node& player = world->CreateNode("Player");
    player.AddComponent<Body>().isKinematic = true;
    wallet = &player.AddComponent<StackingManager>();
    auto& zone = player.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    auto& single = player.AddComponent<StackableCashGrabberSingle_Physics>();
    single.m_StackingManager = wallet;
    single.RequiredItemStr = "Cash";
    world->Spawn(player);
    Frames(1);
  }
  StackingManager* wallet = nullptr;
};

// The loose items lie 0.3 from the player's centre. The list is compared by address and order, so
// it must hold these very two notes, a before b, and no paper. The ten further frames show that a
// note already taken is not added again.
TEST_F(SingleGrabberTest, TakesLooseItemsOfItsKindOnlyWithNoCapacityTest) {
  Node& note = ItemTemplate("Cash");
  Node& paper = ItemTemplate("Paper");
  Stackable& a = Item(note, {0.3f, 0, 0});
  Stackable& b = Item(note, {-0.3f, 0, 0});
  Item(paper, {0, 0, 0.3f});
  Frames(1);
  EXPECT_EQ(wallet->StackableList(), (std::vector<Stackable*>{&a, &b}));
  Frames(10);
  EXPECT_EQ(wallet->ItemCount(), 2);  // each once
}

// A bin's zone that a carrier walks into.
class TrashGrabberTest : public StackingTest {
protected:
  // The zone reaches 1 unit to each side of the bin, so a carrier at x = 10 is outside and one at
  // the origin is inside.
  TrashGrabberTest() {
    Node& binNode = world->CreateNode("Bin");
    auto& zone = binNode.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 2, 2};
    bin = &binNode.AddComponent<StackingManager>();
    bin->_capacity = 100;
    binNode.AddComponent<StackableTrashGrabber_Physics>().m_StackingManager = bin;
    world->Spawn(binNode);
    Frames(1);
  }
  StackingManager* bin = nullptr;
  Node& rubbish = ItemTemplate("Rubbish");
};

// Both items are added and the cleaner moved without a frame between, so the busy time and the
// stay in the zone start together. At 60 frames a second, 0.5 s ends with frame 30 and the next
// 0.2 s with frame 42.
TEST_F(TrashGrabberTest, TakesTheTopItemsOneEvery02SecondsOnceTheStackIsNoLongerBusy) {
  StackingManager& cleaner = Carrier("Cleaner", 5, {10, 0, 0});
  Stackable& first = Item(rubbish);
  Stackable& last = Item(rubbish);
  cleaner.AddStackable(first);
  cleaner.AddStackable(last);
  cleaner.GetNode().SetPosition({0, 0, 0});
  Frames(29);  // within 0.5 s of the last add: busy
  EXPECT_EQ(bin->ItemCount(), 0);
  Frames(1);
  ASSERT_EQ(bin->ItemCount(), 1);
  EXPECT_EQ(bin->StackableList()[0], &last);  // the top one first
  Frames(11);
  EXPECT_EQ(bin->ItemCount(), 1);
  Frames(1);  // 0.2 s after the first
  EXPECT_EQ(bin->ItemCount(), 2);
  EXPECT_EQ(cleaner.ItemCount(), 0);
}

// The cleaner stands in the zone from the start. The first item goes in frame 30 and the second
// would be due in frame 42, so leaving after 31 frames falls between the two.
TEST_F(TrashGrabberTest, LeavingStopsTheEmptying) {
  StackingManager& cleaner = Carrier("Cleaner", 5, {0, 0, 0});
  for (int i = 0; i < 3; ++i) cleaner.AddStackable(Item(rubbish));
  Frames(31);
  ASSERT_EQ(bin->ItemCount(), 1);
  cleaner.GetNode().SetPosition({10, 0, 0});
  // Long enough for both remaining items to have gone at 0.2 s each, had the cleaner stayed.
  Frames(60);
  EXPECT_EQ(bin->ItemCount(), 1);
  EXPECT_EQ(cleaner.ItemCount(), 2);
}

}  // namespace
}  // namespace airport::testing
