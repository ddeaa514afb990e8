// The stack container: order, taking by kind, the busy timer and the stored capacity.
#include <vector>

#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

using StackingManagerTest = StackingTest;

// Notes the count each event sees, and which item it names.
struct EventLog {
  // Must be set before the first event, because both handlers read the count through it.
  const StackingManager* stack = nullptr;
  std::vector<std::string> heard;
  void Added(Stackable& s) { heard.push_back("add " + s.GetNode().Name() + " count " + std::to_string(stack->ItemCount())); }
  void Removed(Stackable& s) {
    heard.push_back("remove " + s.GetNode().Name() + " count " + std::to_string(stack->ItemCount()));
  }
};

TEST_F(StackingManagerTest, ListenersHearAfterTheListHasChanged) {
  StackingManager& stack = Stack("Desk", 5);
  EventLog log{&stack, {}};
  // The subscription keeps the address of the log, so the log has to live for as long as the stack
  // raises events.
  stack.StackableAddEvent.Subscribe<&EventLog::Added>(&log);
  stack.StackableRemoveEvent.Subscribe<&EventLog::Removed>(&log);
  Node& cash = ItemTemplate("Cash");
  Stackable& a = Item(cash);
  // Instances share their template's name; a name of its own makes the log entries tell which item
  // was meant.
  a.GetNode().SetName("A");
  stack.AddStackable(a);
  stack.RemoveStackable(a);
  stack.RemoveStackable(a);  // not there: the list stays, the event still comes
  // The counts show when the events come: an add is heard with the item already in the list, and a
  // removal with it already out.
  EXPECT_EQ(log.heard, (std::vector<std::string>{"add A count 1", "remove A count 0", "remove A count 0"}));
}

TEST_F(StackingManagerTest, TakingByKindTakesTheLowestOfThatKind) {
  StackingManager& stack = Stack("Desk", 5);
  Node& paper = ItemTemplate("Paper");
  Node& cash = ItemTemplate("Cash");
  Stackable& p = Item(paper);
  Stackable& c1 = Item(cash);
  Stackable& c2 = Item(cash);
  stack.AddStackable(p);
  stack.AddStackable(c1);
  stack.AddStackable(c2);
  Stackable* taken = nullptr;
  // The adds were made just now, so the busy time is still running. It holds back GetLastStackable
  // but not taking by kind.
  ASSERT_TRUE(stack.GetStackableByType("Cash", taken));  // busy or not
  // The stack from the bottom is paper, first cash, second cash. The lower cash is taken from the
  // middle and the others keep their order.
  EXPECT_EQ(taken, &c1);
  EXPECT_EQ(stack.StackableList(), (std::vector<Stackable*>{&p, &c2}));
  EXPECT_FALSE(stack.GetStackableByType("Rubbish", taken));
  // The pointer still named the first cash item before this call, so a failed take must clear it.
  EXPECT_EQ(taken, nullptr);
}

TEST_F(StackingManagerTest, TakingByTemplateListAcceptsAnyListedKind) {
  StackingManager& stack = Stack("Cart", 3);
  Node& paper = ItemTemplate("Paper");
  Node& cash = ItemTemplate("Cash");
  Node& rubbish = ItemTemplate("Rubbish");
  Stackable& p = Item(paper);
  Stackable& r = Item(rubbish);
  Stackable& c = Item(cash);
  for (Stackable* s : {&p, &r, &c}) stack.AddStackable(*s);
  Stackable* taken = nullptr;
  EXPECT_FALSE(stack.GetStackableByTypeList({}, taken));  // even on a full stack
  // The stack's order decides, not the list's. Cash is listed first, but the rubbish lies lower,
  // at place 1 against 2.
  ASSERT_TRUE(stack.GetStackableByTypeList({TemplateRef{&cash}, TemplateRef{&rubbish}}, taken));
  EXPECT_EQ(taken, &r);
  EXPECT_EQ(stack.ItemCount(), 2);
}

// The top item cannot be taken within 0.5 s of the last add; frames of 1/60 s.
struct BusyCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Frames at whose start an item is added. The time gone by at the take is the take frame less
  // the last of these, in sixtieths of a second.
  std::vector<int> addFrames;
  int takeFrame;
  bool takes;
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

class BusyTimer : public StackingTest, public ::testing::WithParamInterface<BusyCase> {};

// Half a second is 30 frames. One add at frame 0 blocks the take at frame 29 and lets it through
// at 30. A second add at frame 24 starts the time again, so the take works from 24 + 30 = 54.
TEST_P(BusyTimer, KeepsTheTopItemFor05SecondsAfterTheLastAdd) {
  const BusyCase& c = GetParam();
  StackingManager& stack = Stack("Player", 10);
  Node& paper = ItemTemplate("Paper");
  // Within a frame the adds come first, then the take, then the frame itself. Running the frame
  // earlier would shift each case by a sixtieth of a second.
  for (int frame = 0; frame <= c.takeFrame; ++frame) {
    for (const int add : c.addFrames)
      if (add == frame) stack.AddStackable(Item(paper));
    if (frame == c.takeFrame) {
      Stackable* taken = nullptr;
      EXPECT_EQ(stack.GetLastStackable(taken), c.takes);
      // The pointer and the result must agree: a refused take gives back null, although items are
      // in the stack.
      EXPECT_EQ(taken != nullptr, c.takes);
    }
    world->RunFrame(kFrame);
  }
}

const BusyCase kBusyCases[] = {
    {"At03Seconds", {0}, 18, false},
    {"JustBefore05Seconds", {0}, 29, false},
    {"At05Seconds", {0}, 30, true},
    {"SecondAddAt04PushesItTo09", {0, 24}, 53, false},
    {"At09SecondsAfterTheSecondAdd", {0, 24}, 54, true},
};
INSTANTIATE_TEST_SUITE_P(Stacking, BusyTimer, ::testing::ValuesIn(kBusyCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(StackingManagerTest, AnEmptyStackGivesNothing) {
  StackingManager& stack = Stack("Player", 10);
  Stackable* taken = nullptr;
  // With no add there is no busy time to refuse the take, so the empty list alone has to.
  EXPECT_FALSE(stack.GetLastStackable(taken));
  EXPECT_FALSE(stack.GetStackableByType("Cash", taken));
  EXPECT_EQ(taken, nullptr);
  EXPECT_FALSE(stack.HasItem());
}

TEST_F(StackingManagerTest, CapacityCountsItemsAndAddsGoPastIt) {
  StackingManager& none = Stack("None", 0);
  EXPECT_FALSE(none.HasCapacity());
  StackingManager& pile = Stack("Pile", 2);
  Node& cash = ItemTemplate("Cash");
  pile.AddStackable(Item(cash));
  EXPECT_TRUE(pile.HasCapacity());
  pile.AddStackable(Item(cash));
  // AddStackable does not look at the capacity, so a caller that must keep to it has to ask
  // HasCapacity first. With 3 items against 2 the answer is still a plain no.
  pile.AddStackable(Item(cash));  // a cash pile grows past its capacity
  EXPECT_EQ(pile.ItemCount(), 3);
  EXPECT_FALSE(pile.HasCapacity());
}

TEST_F(StackingManagerTest, AnUpgradedCapacityIsStoredAndOutlivesTheRun) {
  StackingManager& stack = Stack("Porter", 10);
  Node& paper = ItemTemplate("Paper");
  for (int i = 0; i < 10; ++i) stack.AddStackable(Item(paper));
  ASSERT_FALSE(stack.HasCapacity());
  stack.UpgradeCapacity(2);
  EXPECT_TRUE(stack.HasCapacity());
  // Written at once by the upgrade, as the new total of 10 + 2 and not as the step, under a key
  // built from stackKey.
  EXPECT_EQ(store.GetInt("Stack_Porter", -1), 12);

  // Destroys the first world, so the stack and its items must not be used below.
  Restart();
  StackingManager& again = Stack("Porter", 10);  // the designed value
  // No frame has run since the stack was spawned, so the stored 12 replaces the designed 10 during
  // the spawn itself. A stack with another key would not find it.
  EXPECT_EQ(again._capacity, 12);
  EXPECT_EQ(again.ItemCount(), 0);  // the content is never stored
}

}  // namespace
}  // namespace airport::testing
