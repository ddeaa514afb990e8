// The guided first steps: run in scene order, once each across restarts, and the unlocking step's
// look at its spot.
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/gates/RoomManager.h"
#include "game/tutorial/TutorialArrows.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSteps.h"
#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

// A step that notes when it begins and ends and waits for the test to open it.
class GateStep final : public TutorialBase {
public:
  // The name under which the component system knows this test-only type.
  static constexpr const char* kTypeName = "GateStep";
  static void Describe(TypeBuilder<GateStep>& t) { DescribeArrows(t); }

  bool open = false;
  // Borrowed from the fixture and used unchecked, so it must be set before the step starts.
  std::vector<std::string>* lines = nullptr;

protected:
  Routine TutorialProcess() override {
    lines->push_back("begin " + PrefsKey);
    // The flag is looked at only once the step has begun, so a step opened in advance begins and
    // ends without a stop.
    co_await WaitUntil([this] { return open; });
    lines->push_back("end " + PrefsKey);
  }
};

class TutorialTest : public UnlockingTest {
protected:
  // A manager holding steps A and B, B holding C, and an inactive D that is never run.
  void Build() {
    steps.clear();
    Node& manager = world->CreateNode("Tutorials");
    manager.AddComponent<TutorialManager>();
    Node& a = world->CreateNode("Step_A", &manager);
    // C is created under B and before D, giving the scene order A, B, C, D with a nested step in
    // the middle.
    Node& b = world->CreateNode("Step_B", &manager);
    Node& c = world->CreateNode("Step_C", &b);
    Node& d = world->CreateNode("Step_D", &manager);
    // Switched off before the spawn, so the manager does not count it among its steps.
    d.SetActive(false);
    for (Node* node : {&a, &b, &c, &d}) {
      auto& step = node->AddComponent<GateStep>();
      step.lines = &lines;
      // Kept in the order A, B, C, D, which is the index Open takes: 0 for A, 2 for C.
      steps.push_back(&step);
    }
    manager_ = manager.GetComponent<TutorialManager>();
    world->Spawn(manager);
  }
  void Open(int index) { steps[static_cast<std::size_t>(index)]->open = true; }

  std::vector<GateStep*> steps;
  TutorialManager* manager_ = nullptr;
};

TEST_F(TutorialTest, StepsRunInSceneOrderOnceEach_AnInterruptedOneBeginsAgainAtTheNextStart) {
  Build();
  Frames(1);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"begin Step_A"});
  Frames(5);
  EXPECT_TRUE(TakeLines().empty()) << "B waits for A";
  Open(0);
  Frames(1);  // A ends, is stored, and B begins in the same step
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"end Step_A", "begin Step_B"}));
  // The default of -1 tells a key that was never written from a stored value. B has begun by now
  // but has no key, because a step is stored at its end.
  EXPECT_EQ(store.GetInt("Step_A", -1), 1);
  EXPECT_FALSE(store.HasKey("Step_B"));
  EXPECT_EQ(manager_->TutorialsDone(), 1);

  Restart();  // quit in the middle of B
  Build();
  Frames(1);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"begin Step_B"});
  Open(1);
  // C is opened while B is still running, so it passes its wait as soon as its turn comes and both
  // finish within the three frames.
  Open(2);
  Frames(3);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"end Step_B", "begin Step_C", "end Step_C"}));
  // A was done in the previous run and still counts: A from the store, B and C from this one.
  EXPECT_EQ(manager_->TutorialsDone(), 3);
  EXPECT_EQ(manager_->tutorials.size(), 3u) << "the inactive step is not one of them";

  Restart();
  Build();
  Frames(10);
  EXPECT_TRUE(TakeLines().empty());
  // Steps already done must not leave a routine waiting, and the inactive D must not have started
  // one.
  for (GateStep* step : steps) EXPECT_FALSE(step->HasRoutines()) << step->PrefsKey;
}

class UnlockerStepTest : public UnlockingTest {
protected:
  // Puts the manager and its only step on one node, wired to the given spot. The spot must belong
  // to the current world, and anything it should have happen before the step starts, such as a
  // payment, must be done before this call.
  Tutorial_Unlocker& Step(SpotParts& spot) {
    Node& node = world->CreateNode("Tutorial_Unlocker");
    node.AddComponent<TutorialManager>();
    auto& step = node.AddComponent<Tutorial_Unlocker>();
    step.roomManager = &world->CreateNode("Rooms", &node).AddComponent<RoomManager>();
    step.unlocker = spot.spot;
    step.playerMover = mover;
    // The step switches the spot's own camera, so the tests can watch it through the spot.
    step.m_Camera = spot.spot->m_Camera;
    arrow = &world->CreateNode("Arrow", &node);
    // Hidden before the spawn, so an arrow seen later was shown by the step.
    arrow->SetActive(false);
    step.ArrowList = {arrow};
    world->Spawn(node);
    return step;
  }
  Node* arrow = nullptr;
};

TEST_F(UnlockerStepTest, APaidSpotEndsTheStepInTheFrameItStartsAndStoresItDone) {
  Populate(0.0f);
  SpotParts spot = Spot("Gate2", 10.0f);
  // Paid in full before the step exists, so the step finds nothing to wait for. The arrow and the
  // freeze must therefore never be left behind by it.
  spot.spot->PayForUnlocking(10.0f);
  Tutorial_Unlocker& step = Step(spot);
  Frames(1);
  EXPECT_TRUE(step.IsDone());
  EXPECT_EQ(store.GetInt("Tutorial_Unlocker", -1), 1);
  EXPECT_FALSE(step.HasRoutines());
  EXPECT_FALSE(arrow->ActiveSelf());
  EXPECT_FALSE(mover->IsFreeze);
}

TEST_F(UnlockerStepTest, ShowsTheSpotForTwoSecondsAfterOne_ThenPointsAtItUntilItIsPaid) {
  Populate(0.0f);
  SpotParts spot = Spot("Gate2", 10.0f);
  Tutorial_Unlocker& step = Step(spot);
  Frames(1);  // the manager starts the step at the end of this frame
  // The samples lie on both sides of each change: 0.5 s is before the look at the spot, 1.5 and
  // 2.9 s are within it, 3.5 s is after it. The one at 10 s shows that the arrow stays for as long
  // as the spot is unpaid.
  struct Check {
    float at;  // seconds after the start
    bool arrow, camera, frozen;
  };
  const Check checks[] = {
      {0.5f, false, false, false}, {1.5f, true, true, true}, {2.9f, true, true, true}, {3.5f, true, false, false},
      {10.0f, true, false, false}};
  float now = 0.0f;
  for (const Check& c : checks) {
    // Times are counted from the start, so only the difference is run: from 1.5 to 2.9 s that is
    // 1.4 s.
    Seconds(c.at - now);
    now = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_EQ(arrow->ActiveSelf(), c.arrow);
    EXPECT_EQ(spot.camera->ActiveSelf(), c.camera);
    EXPECT_EQ(mover->IsFreeze, c.frozen);
  }
  EXPECT_FALSE(step.IsDone());
  spot.spot->PayForUnlocking(10.0f);
  // Leaves the waiting routine time to see the payment, hide the arrow and finish.
  Frames(2);
  EXPECT_FALSE(arrow->ActiveSelf());
  EXPECT_TRUE(step.IsDone());
}

using ArrowTest = UnlockingTest;

TEST_F(ArrowTest, ArrowsKeepToTheirTarget_OneOverIt_OneAtThePlayersFeetTurnedTowardsIt) {
  Populate(0.0f);
  Node& target = world->CreateNode("Passenger");
  Node& over = world->CreateNode("Arrow");
  auto& hover = over.AddComponent<TargetArrow>();
  hover.target = &target;
  hover.height = 2.5f;
  Node& feet = world->CreateNode("Feet");
  auto& pointer = feet.AddComponent<PointerArrow>();
  pointer.feet = player;
  pointer.target = &target;
  world->Spawn(over);
  world->Spawn(feet);
  struct Step {
    glm::vec3 target, player;
  };
  // In the third step the target is 17 m along x and -8 m along z from the player, 1 m higher. The
  // hovering arrow belongs at {20, 3.5, -5}, and the one at the feet must face about {0.905, 0,
  // -0.426}, with the height left out.
  const Step steps[] = {{{0, 0, 30}, kAway}, {{-10, 0, 0}, kAway}, {{20, 1, -5}, {3, 0, 3}}, {{40, 0, 0}, {3, 0, 3}}};
  for (const Step& s : steps) {
    const glm::vec3 at = s.target;
    // The sum differs for each step (30, -10, 15, 40), so a failure names the step it came from.
    SCOPED_TRACE(at.x + at.z);
    target.SetPosition(at);
    MoveTo(s.player);
    Frames(1);
    EXPECT_EQ(over.Position(), at + glm::vec3(0, 2.5f, 0));
    EXPECT_EQ(feet.Position(), s.player);
    glm::vec3 flat = at - player->Position();
    // The pointer turns about the vertical only, so a higher or lower target must not tilt it.
    flat.y = 0.0f;
    // With the player on the target there is no direction to check, and normalizing a zero vector
    // would divide by zero.
    if (glm::length(flat) < 0.01f) continue;
    const glm::vec3 expected = glm::normalize(flat);
    // Positions are compared exactly, but the direction comes out of a rotation and needs a small
    // tolerance.
    EXPECT_NEAR(feet.Forward().x, expected.x, 1e-4f);
    EXPECT_NEAR(feet.Forward().z, expected.z, 1e-4f);
    EXPECT_NEAR(feet.Forward().y, 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace airport::testing
