// Paying for an unlock spot in frames of 1/32 s: when the player pays, how much each step takes,
// the acceleration and its reset, the order of the spot's events, and what a restart keeps.
#include <cmath>
#include <limits>

#include "game/unlocking/UnlockersManager.h"
#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

// Writes down a spot's code events in the order they come, among the noted actions.
struct SpotEvents {
  // Writes into the caller's list, in these tests the fixture's own lines, so code events and
  // noted actions such as After A land in one sequence. The connections are bound to this object's
  // address: it must stay in place while the spot can raise events.
  SpotEvents(SpotParts& parts, std::vector<std::string>& into) : lines(&into) {
    price_ = parts.spot->UnlockerPriceChangeEvent.Connect<&SpotEvents::Price>(this);
    unlocked_ = parts.spot->UnlockedEvent.Connect<&SpotEvents::Unlocked>(this);
    enter_ = parts.payment->EnterEvent.Connect<&SpotEvents::Enter>(this);
    exit_ = parts.payment->ExitEvent.Connect<&SpotEvents::Exit>(this);
  }
  void Price() { lines->push_back("Price"); }
  void Unlocked() { lines->push_back("Unlocked"); }
  void Enter() { lines->push_back("Enter"); }
  void Exit() { lines->push_back("Exit"); }
  std::vector<std::string>* lines;
  Connection price_, unlocked_, enter_, exit_;
};

// The first step would take 10 but only 7 is left, so it takes 7: the counter goes from 100 to 93
// and the price to exactly 0. The new price is announced before the After actions, and
// UnlockedEvent comes last.
TEST_F(UnlockingTest, APriceBelowOneStepUnlocksInOneStep_PriceChangeThenAfterThenUnlocked) {
  Populate(100.0f);
  SpotParts a = Spot("A", 7.0f, 10, 20);
  SpotEvents events(a, lines);
  Frames(1);
  MoveTo(kOnSpot);
  Frames(1);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Enter", "Price", "After A", "Unlocked"}));
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 0.0f);
  EXPECT_TRUE(a.spot->IsUnlocked());
  EXPECT_EQ(a.spot->CurrentUnlockingProgress(), 1.0f);
  EXPECT_EQ(Cash(), 93.0f);
  EXPECT_EQ(store.GetFloat("Unlocker_Unlocker_A", -1.0f), 0.0f) << "the key carries its prefix twice";
  EXPECT_EQ(a.text->Text(), "0");

  Seconds(2.0f);
  MoveTo(kAway);
  Frames(2);
  MoveTo(kOnSpot);
  Seconds(1.0f);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << "an unlocked spot ignores its zone";
  EXPECT_EQ(Cash(), 93.0f);
}

TEST_F(UnlockingTest, APlayerWhoWalksAcrossPaysNothing_OneWhoStoppedOnceKeepsPayingWhileWalking) {
  Populate(100.0f);
  SpotParts a = Spot("A", 50.0f, 5, 5);
  SpotEvents events(a, lines);
  Frames(1);
  // Walking is switched on before the move, since a single frame of standing in the zone is enough
  // to pay a step.
  Walk(true);
  MoveTo(kOnSpot);
  Seconds(1.0f);
  MoveTo(kAway);
  Frames(1);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Enter", "Exit"}));
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 50.0f);
  EXPECT_FALSE(store.HasKey("Unlocker_Unlocker_A")) << "nothing paid, nothing written";
  EXPECT_EQ(Cash(), 100.0f);

  MoveTo(kOnSpot);
  Frames(2);
  Walk(false);
  Frames(1);
  EXPECT_TRUE(a.payment->IsPlayerStop);
  Walk(true);
  Seconds(2.0f);
  // Below 40 means at least three steps of 5, from 50 to 35 or less, so the stop is remembered and
  // payment goes on while walking.
  EXPECT_LT(a.spot->CurrentUnlockingPrice(), 40.0f);
  EXPECT_EQ(Cash() + (50.0f - a.spot->CurrentUnlockingPrice()), 100.0f) << "what left the counter went to the spot";
}

// The counter holds 0.5 against a step of 2, so the step takes 0.5 and the price goes from 10 to
// 9.5. After that the visit goes on, but no further Price event comes and neither ramp moves.
TEST_F(UnlockingTest, TooLittleCashPaysWhatThereIsAndResetsTheAcceleration_AnEmptyCounterPaysNothing) {
  Populate(0.5f);
  SpotParts a = Spot("A", 10.0f, 2, 10, 0.25f);
  SpotEvents events(a, lines);
  Frames(1);
  MoveTo(kOnSpot);
  Frames(1);
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 9.5f);
  EXPECT_EQ(Cash(), 0.0f);
  Frames(1);  // the step ends 0.02 s after it took the cash
  EXPECT_EQ(a.payment->cashValue, 2);
  EXPECT_EQ(a.payment->spawnRate, 0.25f);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Enter", "Price"}));

  Seconds(10.0f);
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 9.5f);
  EXPECT_EQ(a.payment->cashValue, 2);
  EXPECT_EQ(a.payment->spawnRate, 0.25f);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}

TEST_F(UnlockingTest, StepsGrowAndPausesShrinkWhileThePlayerStays_LeavingPutsThemBackAndKeepsWhatWasPaid) {
  Populate(1000.0f);
  SpotParts a = Spot("A", 500.0f, 2, 10, 0.25f);
  Frames(1);
  MoveTo(kOnSpot);
  Seconds(3.0f);
  // Measured instead of fixed, because it depends on how the growing steps and shrinking pauses
  // interleave. The steps are whole numbers, so the subtractions are exact and the cash can be
  // compared without tolerance.
  const float paid = 500.0f - a.spot->CurrentUnlockingPrice();
  EXPECT_GT(a.payment->cashValue, 2);
  EXPECT_LE(a.payment->cashValue, 10);
  EXPECT_LT(a.payment->spawnRate, 0.25f);
  EXPECT_GT(paid, 0.0f);
  EXPECT_EQ(Cash(), 1000.0f - paid);

  MoveTo(kAway);
  Frames(1);
  EXPECT_EQ(a.payment->cashValue, 2);
  EXPECT_EQ(a.payment->spawnRate, 0.25f);
  EXPECT_FALSE(a.payment->IsPlayerStop);
  EXPECT_FALSE(a.payment->HasRoutines()) << "the payment and both ramps end with the visit";
  Seconds(1.0f);
  EXPECT_EQ(500.0f - a.spot->CurrentUnlockingPrice(), paid);

  // The store outlives the restart, so the saved cash wins over the 0 given to Populate, and the
  // saved price over the 500 given to Spot.
  Restart();
  Populate(0.0f);
  SpotParts again = Spot("A", 500.0f);
  EXPECT_EQ(again.spot->CurrentUnlockingPrice(), 500.0f - paid);
  EXPECT_EQ(Cash(), 1000.0f - paid);
  EXPECT_EQ(again.text->Text(), UnlockerUIManager::PriceText(500.0f - paid));
}

TEST_F(UnlockingTest, EachStepFliesOneNoteToTheSpotThatIsGoneHalfASecondLater) {
  Populate(100.0f);
  SpotParts a = Spot("A", 100.0f, 5, 5, 1.0f);
  Frames(1);
  MoveTo(kOnSpot);
  Frames(1);
  Node* note = world->FindByPath("Note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Parent(), nullptr);
  // The size runs 0.2, 1.1, 1.1, 0.2 as a cubic arc: at an eighth of the flight (its start and the
  // end of its first frame) 0.4953, at half of it 0.875.
  EXPECT_NEAR(note->LocalScale().x, 0.4953f, 1e-4f);
  // Two frames are on the flight's clock already; six more make 8/32 s, half of 0.5 s. There the
  // arc gives (0.2 + 3 * 1.1 + 3 * 1.1 + 0.2) / 8 = 0.875.
  Frames(6);
  EXPECT_NEAR(note->LocalScale().x, 0.875f, 1e-4f);
  Frames(8);  // its flight's clock has reached 0.5 s
  ASSERT_EQ(world->FindByPath("Note"), note);
  EXPECT_EQ(note->Position(), a.payment->cashPoint_1->Position()) << "landed";
  // The landed note is still there in the frame that reaches its target and goes in the next. By
  // then 16 frames, 0.5 s, have passed on the spot, too few for the 1 s pause to let a second step
  // begin.
  Frames(1);
  EXPECT_EQ(world->FindByPath("Note"), nullptr);
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 95.0f) << "one step in the pause of 1 s";
}

TEST_F(UnlockingTest, AnUnlockedSpotRunsItsAlreadyUnlockedActionsAfterARestartAndNeverItsAfterOnes) {
  // Builds the same two spots for each run. The list names B before A, against the order of
  // creation, so the noted order must come from the list. B stands 10 units off, so the player on
  // kOnSpot pays A alone.
  const auto start = [this](float cash) {
    Populate(cash);
    SpotParts a = Spot("A", 20.0f, 20, 20);
    SpotParts b = Spot("B", 20.0f, 20, 20, 0.25f, {0, 0, 10});
    Node& list = world->CreateNode("Unlockers");
    list.AddComponent<UnlockersManager>().PlaceUnlockers = {b.spot, a.spot};
    world->Spawn(list);
    return a;
  };
  start(100.0f);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Before B", "Before A"})) << "in list order, at creation";
  Frames(1);
  MoveTo(kOnSpot);
  Frames(1);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"After A"}));

  // The second turn shows that a run which merely loads the open spot leaves its stored state as
  // it was. Cash stays at 80, the first 100 less the price of 20, although 0 is passed.
  for (int run = 0; run < 2; ++run) {
    Restart();
    start(0.0f);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Before B", "Already A"}));
    Frames(1);
    MoveTo(kOnSpot);
    Seconds(1.0f);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
    EXPECT_EQ(Cash(), 80.0f);
  }
}

TEST_F(UnlockingTest, HidingASpotMidPaymentEndsTheVisit_ShownAgainWithThePlayerOnItPaysFromTheStart) {
  Populate(1000.0f);
  SpotParts a = Spot("A", 500.0f, 2, 10, 0.25f);
  Frames(1);
  MoveTo(kOnSpot);
  Seconds(3.0f);
  ASSERT_GT(a.payment->cashValue, 2);
  a.spot->GetNode().SetActive(false);
  const float price = a.spot->CurrentUnlockingPrice();
  EXPECT_FALSE(a.payment->HasRoutines());
  EXPECT_EQ(a.payment->cashValue, 2);
  Seconds(2.0f);
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), price) << "nothing paid while hidden";
  EXPECT_EQ(Cash(), 1000.0f - (500.0f - price));

  a.spot->GetNode().SetActive(true);
  Frames(2);
  // The step is back to 2; a size kept from the visit before the hiding, which had already grown,
  // would take more.
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), price - 2.0f) << "one step of the designed size";
  Seconds(1.0f);
  MoveTo(kAway);
  Frames(1);
  EXPECT_EQ(Cash(), 1000.0f - (500.0f - a.spot->CurrentUnlockingPrice())) << "one payment at a time";
}

// The 15 leaves 25 of 40, and the 100 is then cut to that 25, so the store holds 0 and not -75.
// The counter is empty throughout, so this call does not depend on cash.
TEST_F(UnlockingTest, PayingMoreThanThePriceAsksPaysThePriceAndUnlocks) {
  Populate(0.0f);
  SpotParts a = Spot("A", 40.0f);
  a.spot->PayForUnlocking(15.0f);
  EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 25.0f);
  a.spot->PayForUnlocking(100.0f);
  EXPECT_EQ(store.GetFloat("Unlocker_Unlocker_A", -1.0f), 0.0f);
  EXPECT_TRUE(a.spot->IsUnlocked());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"After A"});
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(UnlockingTest, AStoredPriceThatIsNoPriceReadsAsTheFullPriceAndIsNotedOnce) {
  for (const float stored : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -5.0f}) {
    SCOPED_TRACE(stored);
    Restart();
    log.lines.clear();
    store.SetFloat("Unlocker_Unlocker_A", stored);
    // Stored values outlast the restart, so without this line the 90 left by the turn before would
    // win over the 100 passed below.
    store.SetFloat("Cash_Main", 100.0f);
    Populate(100.0f);
    SpotParts a = Spot("A", 40.0f, 10, 10);
    EXPECT_EQ(a.spot->CurrentUnlockingPrice(), 40.0f);
    EXPECT_FALSE(a.spot->IsUnlocked());
    EXPECT_EQ(a.text->Text(), "40");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("SpotA"), std::string::npos) << log.lines[0];
    Frames(1);
    MoveTo(kOnSpot);
    Frames(1);
    EXPECT_EQ(store.GetFloat("Unlocker_Unlocker_A", -1.0f), 30.0f) << "the first step writes a sound price";
    EXPECT_EQ(Cash(), 90.0f);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

}  // namespace
}  // namespace airport::testing
