// The plane manager's seats and levels, and the plane skin pairs following the room's choice.
#include <glm/geometric.hpp>

#include <set>

#include "tests/planes/PlaneFixture.h"

namespace airport::testing {
namespace {

// Copies the world positions, so the result can be compared with where the same nodes stand later.
std::vector<glm::vec3> PositionsOf(const std::vector<Node*>& nodes) {
  std::vector<glm::vec3> positions;
  for (const Node* node : nodes) positions.push_back(node->Position());
  return positions;
}

// The seat markers stand on the skin's sit points (world positions, read back through the
// rotated plane).
::testing::AssertionResult OnSitsOf(const std::vector<Node*>& seats, const PlaneSkinParts& skin) {
  // Compares seat i with sit point i, so order counts as well. The skin needs at least as many sit
  // points as there are seats, which holds here since both come from GateOptions. The tolerance
  // covers rounding on the way through the plane's rotation.
  for (std::size_t i = 0; i < seats.size(); ++i)
    if (glm::length(seats[i]->Position() - skin.sits[i]->Position()) > 1e-5f)
      return ::testing::AssertionFailure()
             << "seat " << i << " is not on sit point " << i << " of " << skin.skin->SkinKey;
  return ::testing::AssertionSuccess();
}

std::vector<bool> Shown(const std::vector<PlaneSkinManager*>& pairs) {
  std::vector<bool> shown;
  // Reads each pair's own flag, not that of its parents. Comparing the whole list also proves that
  // the other levels are hidden.
  for (const PlaneSkinManager* pair : pairs) shown.push_back(pair->GetNode().ActiveSelf());
  return shown;
}

// --- seats ---

TEST_F(PlaneTest, SeatsAreACountHandedOutInOrderAndGivenBack) {
  BuildGate();  // four seats
  PlaneManager& manager = *gate.manager;
  struct Step {
    bool leave;    // hand one back, else ask for one
    int expected;  // the seat given, -1 for none
  };
  // The manager is not told which seat is given up, so this pins a plain count. The five returns
  // in the third row take it from 4 to 0 and then once more; if it sank to -1, the last request
  // would not get seat 0.
  const Step steps[] = {
      {false, 0}, {false, 1}, {false, 2}, {false, 3}, {false, -1},  // four seats, a fifth is refused
      {true, 0},  {false, 3},                                       // one back: the last seat again
      {true, 0},  {true, 0},  {true, 0},  {true, 0},  {true, 0},    // more back than out stays at 0
      {false, 0},
  };
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    if (step.leave) {
      manager.LeaveStayTransform();
      continue;
    }
    // Starts as a real seat, so the null expected after a refusal has to be written by the call.
    Node* seat = gate.seats[0];
    const bool given = manager.GetStayTransform(seat);
    EXPECT_EQ(given, step.expected >= 0);
    EXPECT_EQ(seat, step.expected >= 0 ? gate.seats[static_cast<std::size_t>(step.expected)] : nullptr);
  }
}

TEST_F(PlaneTest, APlaneWithoutSeatsGivesNone) {
  GateOptions options;
  // Leaves the seat lists empty and the skins without sit points, so the very first request must
  // already be refused.
  options.seats = 0;
  BuildGate(options);
  Node* seat = nullptr;
  EXPECT_FALSE(gate.manager->GetStayTransform(seat));
  EXPECT_EQ(seat, nullptr);
}

TEST_F(PlaneTest, AfterAFlightEverySeatIsBackForTheNext) {
  BuildGate();
  Frames(1);
  const std::vector<TestCustomer*> first = Board(3);
  // offFrame stays 0 until the passenger has left the plane, so this runs through the whole
  // flight.
  ASSERT_TRUE(RunUntil([&] { return first.back()->offFrame != 0; }));
  Node* seat = nullptr;
  ASSERT_TRUE(gate.manager->GetStayTransform(seat));
  // Three seats were taken and three given back, so the count is 0 again; with one return lost,
  // this would be seat 1.
  EXPECT_EQ(seat, gate.seats[0]);
}

TEST_F(PlaneTest, TheSeatsSitOnTheShownSkinsSitPointsFromTheFirstFrame) {
  BuildGate();
  // Taken before any frame has run, while the seats still share the plane's origin.
  const std::vector<glm::vec3> designed = PositionsOf(gate.seats);
  Frames(1);
  // Makes sure the seats have really moved, so the next check cannot pass on places they held from
  // the start.
  EXPECT_NE(PositionsOf(gate.seats), designed);
  EXPECT_TRUE(OnSitsOf(gate.seats, gate.skinA[0]));
}

// --- levels ---

TEST_F(PlaneTest, AStoredLevelShowsItsPairAloneAndIsStoredBack) {
  store.SetInt("RoomLevel_Gate1", 2);
  store.SetInt("PlaneLevel_Gate1Plane", 2);
  // Marks A2 as already taken. Without it the room would start at level 2 with its choice still
  // open and draw a skin at random.
  store.SetInt("Skin_Gate1A2", 1);
  GateOptions options;
  options.levels = 3;
  BuildGate(options);
  EXPECT_EQ(gate.manager->PlaneLevel(), 2);
  EXPECT_EQ(Shown(gate.planePairs), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(gate.manager->CurrentSkinManager, gate.planePairs[2]);
  EXPECT_EQ(gate.manager->CurrentPlaneSkin, gate.skinA[2].skin);
  EXPECT_TRUE(gate.skinA[2].skin->GetNode().ActiveSelf());
  EXPECT_TRUE(gate.skinA[2].skin->IsSkinChosen);
  // The fallback of -1 tells a missing key from a stored level.
  EXPECT_EQ(store.GetInt("PlaneLevel_Gate1Plane", -1), 2);
}

TEST_F(PlaneTest, ANewRunStoresLevelZero) {
  BuildGate();
  EXPECT_EQ(gate.manager->PlaneLevel(), 0);
  // A missing key would read as -1, so 0 shows that the level was written even though nothing had
  // been stored.
  EXPECT_EQ(store.GetInt("PlaneLevel_Gate1Plane", -1), 0);
  EXPECT_EQ(gate.manager->CurrentPlaneSkin, gate.skinA[0].skin);
}

TEST_F(PlaneTest, AStoredLevelWithoutAPairTakesTheHighestAndSaysSo) {
  // With pairs for 0 and 1, level 7 comes down to 1, and 1 is also written back, so the next run
  // does not meet the 7 again.
  store.SetInt("PlaneLevel_Gate1Plane", 7);
  BuildGate();  // levels 0 and 1
  EXPECT_EQ(gate.manager->PlaneLevel(), 1);
  EXPECT_EQ(Shown(gate.planePairs), (std::vector<bool>{false, true}));
  EXPECT_EQ(store.GetInt("PlaneLevel_Gate1Plane", -1), 1);
  // Asks for exactly this one line, so a repeated or additional message fails the test too.
  EXPECT_THAT(logLines.lines,
              ::testing::ElementsAre("PlaneManager Gate/Plane: the plane has no skin pair for level 7; taking 1"));
}

TEST_F(PlaneTest, ARoomUpgradeRaisesThePlaneLevelAndOpensWithSkinA) {
  GateOptions options;
  options.levels = 3;
  // Room and plane both start at level 1 with A1 taken, so a single upgrade brings them to 2, the
  // highest of the three levels.
  store.SetInt("RoomLevel_Gate1", 1);
  store.SetInt("PlaneLevel_Gate1Plane", 1);
  store.SetInt("Skin_Gate1A1", 1);
  BuildGate(options);
  Frames(1);
  // No frame runs after this, so level, store, shown pair and seats must all have changed within
  // the call.
  gate.upgrade->UpgradeRoom();
  EXPECT_EQ(gate.manager->PlaneLevel(), 2);
  EXPECT_EQ(store.GetInt("PlaneLevel_Gate1Plane", -1), 2);
  EXPECT_EQ(Shown(gate.planePairs), (std::vector<bool>{false, false, true}));
  // The choice opens with A shown; the seats move onto it.
  EXPECT_EQ(gate.manager->CurrentPlaneSkin, gate.skinA[2].skin);
  EXPECT_TRUE(gate.skinA[2].skin->GetNode().ActiveSelf());
  EXPECT_FALSE(gate.skinB[2].skin->GetNode().ActiveSelf());
  EXPECT_TRUE(OnSitsOf(gate.seats, gate.skinA[2]));
}

// --- the choice ---

// Each preview rocks the plane shown and idles its blades.
TEST_F(PlaneTest, PreviewsMoveTheSeatsAndTheEffectsToTheSkinShown) {
  BuildGate();
  Frames(1);
  gate.upgrade->UpgradeRoom();
  EXPECT_TRUE(gate.skinA[1].bounce->IsPlaying(PlaneSkin::kBounceClip));  // opening the choice shows A
  // Stopped here and after each round, so a bounce seen playing can only come from the preview
  // just made.
  gate.skinA[1].bounce->Stop();
  RoomSkinManager& choice = *gate.roomPairs[1];
  // A is shown at first, so B, A, B makes each round a real change and returns once to a skin that
  // had been hidden.
  for (bool b : {true, false, true}) {
    SCOPED_TRACE(b ? "B" : "A");
    // Speeds the blades up before each preview; the cleared flag checked below is then the
    // preview's doing and not a leftover.
    gate.effects->IncreasePlaneBladeSpeed();
    (choice.*(b ? &RoomSkinManager::SetChoiceB : &RoomSkinManager::SetChoiceA))();
    const PlaneSkinParts& shown = b ? gate.skinB[1] : gate.skinA[1];
    const PlaneSkinParts& hidden = b ? gate.skinA[1] : gate.skinB[1];
    EXPECT_EQ(gate.manager->CurrentPlaneSkin, shown.skin);
    EXPECT_TRUE(shown.skin->GetNode().ActiveSelf());
    EXPECT_FALSE(hidden.skin->GetNode().ActiveSelf());
    EXPECT_TRUE(OnSitsOf(gate.seats, shown));
    EXPECT_TRUE(shown.bounce->IsPlaying(PlaneSkin::kBounceClip));
    EXPECT_FALSE(shown.skin->IsLoopBlade);
    shown.bounce->Stop();
  }
}

TEST_F(PlaneTest, TakingBKeepsItAloneStoresItAndShowsItAtTheNextRun) {
  BuildGate();
  Frames(1);
  gate.upgrade->UpgradeRoom();
  gate.roomPairs[1]->SetChoiceB();
  // Sets the lid and blade flags on B, so that taking it has something to clear.
  gate.skinB[1].skin->CloseLid();
  gate.skinB[1].skin->IncreaseBladeSpeed();
  gate.roomPairs[1]->OnGetSkinChoiceB();
  // Belongs to the world of this run and must not be used after the Restart below; the second half
  // goes through gate again.
  PlaneSkin& b = *gate.skinB[1].skin;
  EXPECT_EQ(gate.planePairs[1]->PlaneCurrentSkin, &b);
  EXPECT_EQ(gate.manager->CurrentPlaneSkin, &b);
  EXPECT_TRUE(b.GetNode().ActiveSelf());
  EXPECT_FALSE(gate.skinA[1].skin->GetNode().ActiveSelf());
  EXPECT_TRUE(b.IsSkinChosen);
  EXPECT_FALSE(b.IsCloseLid) << "taking a skin clears its lid and blade flags";
  EXPECT_FALSE(b.IsLoopBlade);
  EXPECT_TRUE(store.HasKey("Skin_Gate1B1"));
  EXPECT_TRUE(OnSitsOf(gate.seats, gate.skinB[1]));

  Restart();
  BuildGate();
  Frames(1);
  // Nothing was seeded for this run, so level and skin come from what the first run stored.
  EXPECT_EQ(gate.manager->PlaneLevel(), 1);
  EXPECT_EQ(gate.manager->CurrentPlaneSkin, gate.skinB[1].skin);
  EXPECT_TRUE(gate.skinB[1].skin->GetNode().ActiveSelf());
  EXPECT_FALSE(gate.skinA[1].skin->GetNode().ActiveSelf());
  EXPECT_TRUE(gate.skinB[1].skin->IsSkinChosen);
  EXPECT_TRUE(OnSitsOf(gate.seats, gate.skinB[1]));
}

// A choice left open when the game ended: the room takes a skin at random at the next start, the
// plane takes the skin of the same SkinKey and stores it; the run after finds it again.
TEST_F(PlaneTest, AChoiceLeftOpenIsFollowedByThePlaneAndFoundAgainAfterwards) {
  std::set<std::string> seen;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each seed starts as a new game. The assignment keeps the object's address, so the present
    // world sees the emptied store.
    store = Store{};
    BuildGate();
    Frames(1);
    gate.upgrade->UpgradeRoom();  // then the game ends with the panel open

    Restart();
    // Has to come after Restart, which makes a new world, and before BuildGate, so that the draw
    // for the open choice already uses this seed.
    world().GetRandom().Seed(seed);
    BuildGate();
    Frames(1);
    // Either skin is a valid draw; the checks below ask that the plane has followed the room,
    // whichever it was.
    const std::string taken = gate.room->CurrentSkin()->SkinKey;
    ASSERT_TRUE(taken == "A1" || taken == "B1") << taken;
    seen.insert(taken);
    const PlaneSkinParts& same = taken == "A1" ? gate.skinA[1] : gate.skinB[1];
    EXPECT_EQ(gate.manager->CurrentPlaneSkin, same.skin);
    EXPECT_TRUE(same.skin->GetNode().ActiveSelf());
    EXPECT_TRUE(same.skin->IsSkinChosen);
    EXPECT_TRUE(store.HasKey("Skin_Gate1" + taken));

    // No seed is set for this run: the skin must come from the store, not from a lucky second
    // draw.
    Restart();
    BuildGate();
    Frames(1);
    EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, taken);
    EXPECT_TRUE(gate.manager->CurrentPlaneSkin->IsSkinChosen);
    // Clears the gate for the next round, whose BuildGate would otherwise append to this one's
    // lists.
    Restart();
  }
  // Guards the test itself: had the four seeds all drawn the same skin, the other would have gone
  // untested. A change to the random generator may call for other seeds.
  EXPECT_EQ(seen.size(), 2u) << "the seeds draw both skins";
}

}  // namespace
}  // namespace airport::testing
