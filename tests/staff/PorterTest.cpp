// A hired porter serving a WC room of two stalls (tests/toilets' room), on a floor of its own,
// with a paper producer: it serves the stalls in list order, one item each, skips a stall that
// the player refilled on the way, never serves a closed room, and rests when nothing needs paper.
#include <cmath>

#include "game/agents/HumanAnimator.h"
#include "game/agents/HumanMover.h"
#include "game/stacking/StackableProducer.h"
#include "game/staff/Porter.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavShapes.h"
#include "platform/nav/Navigation.h"
#include "tests/toilets/ToiletFixture.h"

namespace airport::testing {
namespace {

constexpr int kFramesPerSecond = 64;

class HiredPorter : public ToiletTest {
protected:
  HiredPorter() : navigation(*world) {
    Node& floor = world->CreateNode("Floor");
    NavFloor& walkable = floor.AddComponent<NavFloor>();
    walkable.center = {0, -0.05f, 0};
    walkable.size = {60, 0.1f, 60};
    world->Spawn(floor);
  }

  // Two stalls that give `uses` each per refill, both needing paper, and a porter that carries
  // `capacity` rolls; the room opens, or stays closed.
  void Hire(int capacity, bool roomOpen = true) {
    Build(2, 1);
    room->GetNode().SetActive(roomOpen);
    rest = &Marker("Rest", {-10, 0, -10});
    pickUp = &Marker("PickUp", {0, 0, -10});
    Node& supply = world->CreateNode("Supply");
    supply.SetPosition({0, 0, -12});
    producer = &supply.AddComponent<StackableProducer>();
    producer->producerStr = "Paper";
    producer->productTemplate = TemplateRef{paperTemplate};
    producer->produceTf = &supply;
    world->Spawn(supply);

    porterNode = &world->CreateNode("Porter");
    porterNode->SetPosition({-10, 0, -10});
    NavAgent& agent = porterNode->AddComponent<NavAgent>();
    agent.SetSpeed(4.0f);
    walker = &porterNode->AddComponent<HumanMover>();
    walker->_agentKey = "Porter";
    walker->agent = &agent;
    Animator& animator = porterNode->AddComponent<Animator>();
    HumanAnimator& look = porterNode->AddComponent<HumanAnimator>();
    look.m_HumanMover = walker;
    look.animator = &animator;
    stack = &porterNode->AddComponent<StackingManager>();
    stack->_capacity = capacity;
    porter = &porterNode->AddComponent<Porter>();
    porter->m_HumanAnimator = &look;
    porter->m_StackingManager = stack;
    porter->PorterRestTf = rest;
    porter->PickProducer = producer;
    porter->PickUpTransform = pickUp;
    for (int i = 0; i < 2; ++i)
      porter->PorterTaskDataList.push_back(
          TaskData{stallParts[i].service, &Marker("Hand" + std::to_string(i), {4.0f * i, 0, 6})});
    auto& state = porterNode->AddComponent<PorterState_WaitForTask>();
    state.m_Porter = porter;
    state.m_HumanMover = walker;
    porterNode->AddComponent<PorterStateManager>().InitialState = &state;
    world->Spawn(*porterNode);
  }
  Node& Marker(const std::string& name, const glm::vec3& at) {
    Node& node = world->CreateNode(name);
    node.SetPosition(at);
    world->Spawn(node);
    return node;
  }

  // Runs until `done` holds, `seconds` of game time at most; whether it came to hold.
  template <typename Done>
  bool RunUntil(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond) && !done(); ++i) Frames(1);
    return done();
  }
  bool Needs(int stall) const { return stallParts[stall].service->hasWCChargeAmount(); }
  int Delivered(int stall) const { return stallParts[stall].paper->ItemCount(); }
  bool Near(const Node& marker) const {
    const glm::vec3 d = porterNode->Position() - marker.Position();
    return std::hypot(d.x, d.z) < 0.3f;
  }

  Navigation navigation;
  Node* rest = nullptr;
  Node* pickUp = nullptr;
  StackableProducer* producer = nullptr;
  Node* porterNode = nullptr;
  HumanMover* walker = nullptr;
  StackingManager* stack = nullptr;
  Porter* porter = nullptr;
};

TEST_F(HiredPorter, ServesTheListedFirstStallThenTheSecondOneItemEach) {
  Hire(3);
  ASSERT_TRUE(Needs(0) && Needs(1));
  ASSERT_TRUE(RunUntil([&] { return !Needs(0); }, 40.0f));
  EXPECT_TRUE(Needs(1));
  EXPECT_EQ(Delivered(0), 1);
  ASSERT_TRUE(RunUntil([&] { return !Needs(1); }, 20.0f));
  EXPECT_EQ(Delivered(0), 1);
  EXPECT_EQ(Delivered(1), 1);
  // Nothing needs paper: back to the rest point with what is left.
  ASSERT_TRUE(RunUntil([&] { return Near(*rest); }, 20.0f));
  EXPECT_EQ(stack->ItemCount(), 1);
  EXPECT_EQ(walker->CurrentDestination.Get(), rest);
}

TEST_F(HiredPorter, ChoosesAgainAtOnceWhenTheStallItWalksToIsRefilled) {
  Hire(3);
  Node* const firstHand = porter->PorterTaskDataList[0].DeliverTransform;
  ASSERT_TRUE(RunUntil([&] { return walker->CurrentDestination.Get() == firstHand; }, 40.0f));
  stallParts[0].service->OnChargeWc(1);  // the player's delivery
  Frames(2);
  EXPECT_EQ(walker->CurrentDestination.Get(), porter->PorterTaskDataList[1].DeliverTransform);
  ASSERT_TRUE(RunUntil([&] { return !Needs(1); }, 20.0f));
  EXPECT_EQ(Delivered(0), 0);
  EXPECT_EQ(Delivered(1), 1);
}

TEST_F(HiredPorter, NeverServesAClosedRoom) {
  Hire(3, false);
  Frames(30 * kFramesPerSecond);
  EXPECT_TRUE(Near(*rest));
  EXPECT_EQ(stack->ItemCount(), 0);
  EXPECT_TRUE(Needs(0) && Needs(1));
}

TEST_F(HiredPorter, FetchesAtThePickUpFirstWhenAStallNeedsPaperAgainThoughItCarriesSome) {
  Hire(3);
  ASSERT_TRUE(RunUntil([&] { return !Needs(0) && !Needs(1) && Near(*rest); }, 60.0f));
  ASSERT_EQ(stack->ItemCount(), 1);
  Visit(stallParts[1]);  // its one use gone: it needs paper again
  ASSERT_TRUE(Needs(1));
  Frames(2);
  EXPECT_EQ(walker->CurrentDestination.Get(), pickUp);
  ASSERT_TRUE(RunUntil([&] { return !Needs(1); }, 30.0f));
  EXPECT_EQ(Delivered(1), 2);
}

}  // namespace
}  // namespace airport::testing
