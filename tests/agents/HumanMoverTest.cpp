// The walker: destinations, arrival at the end of the frame, the stored speed, freezing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "tests/agents/WalkerScene.h"

namespace airport {
namespace {

class HumanMoverTest : public ::testing::Test {
protected:
  Store store;
  WalkerScene scene{store};
};

// Told to walk to a marker, a walker reports arrival at the end of that frame when it stands
// strictly within 0.3 of it (it has not moved yet: the crowd steps before the end of the frame).
TEST_F(HumanMoverTest, ReachesAMarkerWithinStrictlyLessThanThreeTenths) {
  struct Case {
    float distance;
    bool reached;
  };
  const Case cases[] = {{0.25f, true}, {0.29f, true}, {0.3f, false}, {0.5f, false}};
  std::vector<HumanMover*> walkers;
  std::vector<Node*> markers;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const glm::vec3 at(-9.0f + 4.0f * static_cast<float>(i), 0.0f, 0.0f);
    walkers.push_back(&scene.AddWalker(at));
    markers.push_back(&scene.AddMarker(at + glm::vec3(0.0f, 0.0f, cases[i].distance)));
  }
  scene.world.RunFrame(kFrame);  // the first frame: the area is built, the walkers start
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    walkers[i]->SetDestination(markers[i]);
    EXPECT_FALSE(walkers[i]->IsReached) << cases[i].distance;
    EXPECT_TRUE(walkers[i]->IsRunning());
  }
  scene.world.RunFrame(kFrame);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(walkers[i]->IsReached, cases[i].reached) << cases[i].distance;
}

TEST_F(HumanMoverTest, WalksToAMarkerAndTakesItsFacing) {
  HumanMover& walker = scene.AddWalker({0, 0, 0});
  Node& marker = scene.AddMarker({4, 0, 3}, 90.0f);
  scene.world.RunFrame(kFrame);
  walker.SetDestination(&marker);
  // 5 away at 3 per second, less the 0.3 of reach: about 1.6 s.
  const int frames = scene.FramesUntilReached(walker, 300);
  EXPECT_GT(frames, 90);
  EXPECT_LT(frames, 120);
  EXPECT_LT(HumanMover::CheckDistance(walker.GetNode(), marker), 0.3f);
  EXPECT_NEAR(glm::dot(walker.GetNode().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_FALSE(walker.IsRunning());
}

// A marker that moves drags the walker after it; a small move stays within reach.
TEST_F(HumanMoverTest, FollowsAMarkerThatMoves) {
  HumanMover& walker = scene.AddWalker({0, 0, 0});
  Node& marker = scene.AddMarker({2, 0, 0});
  scene.world.RunFrame(kFrame);
  walker.SetDestination(&marker);
  ASSERT_GT(scene.FramesUntilReached(walker, 300), 0);
  scene.RunFrames(60);  // standing at the marker

  marker.SetPosition(marker.Position() + glm::vec3(0.0f, 0.0f, 0.1f));
  scene.world.RunFrame(kFrame);
  EXPECT_TRUE(walker.IsReached);

  marker.SetPosition({2, 0, 3});
  scene.world.RunFrame(kFrame);
  EXPECT_FALSE(walker.IsReached);
  EXPECT_GT(scene.FramesUntilReached(walker, 300), 0);
  EXPECT_LT(glm::distance(walker.GetNode().Position(), glm::vec3(2, 0, 3)), 0.3f);
}

TEST_F(HumanMoverTest, ADestroyedMarkerIsNoDestination) {
  HumanMover& walker = scene.AddWalker({0, 0, 0});
  Node& marker = scene.AddMarker({5, 0, 0});
  scene.world.RunFrame(kFrame);
  walker.SetDestination(&marker);
  scene.RunFrames(10);
  scene.world.Destroy(marker);
  scene.world.RunFrame(kFrame);
  EXPECT_EQ(walker.CurrentDestination.Get(), nullptr);
  EXPECT_FALSE(walker.IsReached);  // kept as it was
  scene.RunFrames(120);
  EXPECT_FALSE(walker.IsReached);
}

TEST_F(HumanMoverTest, WalksToAPointAndReachesItWithinATenth) {
  HumanMover& walker = scene.AddWalker({0, 0, 0});
  scene.world.RunFrame(kFrame);
  walker.IsReached = true;
  walker.SetVectorDestination({0, 0, 2});
  EXPECT_TRUE(walker.IsReached);  // left as it was until the end of a frame
  scene.world.RunFrame(kFrame);
  EXPECT_FALSE(walker.IsReached);
  EXPECT_GT(scene.FramesUntilReached(walker, 300), 0);
  EXPECT_LT(glm::distance(walker.GetNode().Position(), glm::vec3(0, 0, 2)), 0.1f);
}

// Seated, the walker is off the floor and counts as arrived; thawed, it has no destination.
TEST_F(HumanMoverTest, FreezesInPlaceAndThawsWithoutADestination) {
  HumanMover& walker = scene.AddWalker({0, 0, 0});
  Node& marker = scene.AddMarker({5, 0, 0});
  scene.world.RunFrame(kFrame);
  walker.SetDestination(&marker);
  scene.RunFrames(10);
  walker.FreezeMovement();
  EXPECT_TRUE(walker.IsPlaneMode);
  EXPECT_TRUE(walker.IsReached);
  EXPECT_EQ(walker.CurrentDestination.Get(), nullptr);
  EXPECT_FALSE(walker.agent->Enabled());
  walker.GetNode().SetPosition({-3, 1, -3});  // seated in a plane
  scene.RunFrames(30);
  EXPECT_EQ(walker.GetNode().Position(), glm::vec3(-3, 1, -3));
  EXPECT_TRUE(walker.IsReached);

  walker.GetNode().SetPosition({-3, 0, -3});
  walker.UnFreezeMovement();
  EXPECT_FALSE(walker.IsPlaneMode);
  EXPECT_FALSE(walker.IsReached);
  EXPECT_TRUE(walker.agent->Enabled());
  scene.RunFrames(30);
  EXPECT_EQ(walker.GetNode().Position(), glm::vec3(-3, 0, -3));
  EXPECT_FALSE(walker.IsReached);
  walker.SetDestination(&marker);
  EXPECT_GT(scene.FramesUntilReached(walker, 400), 0);
}

// The speed is stored under "Speed_" + _agentKey from the first run on; upgrades add to it and
// survive a restart, a passenger's random speed does not.
TEST(HumanMoverSpeed, IsStoredAndSurvivesARestart) {
  Store store;
  {
    WalkerScene first(store);
    HumanMover& walker = first.AddWalker({0, 0, 0}, 3.0f, "Cleaner");
    EXPECT_EQ(store.GetFloat("Speed_Cleaner", -1.0f), 3.0f);  // the designed speed, written at once
    walker.UpdateAgentSpeed(0.5f);
    EXPECT_EQ(walker.Speed(), 3.5f);
    EXPECT_EQ(store.GetFloat("Speed_Cleaner", -1.0f), 3.5f);
  }
  WalkerScene restarted(store);
  HumanMover& walker = restarted.AddWalker({0, 0, -5}, 3.0f, "Cleaner");
  EXPECT_EQ(walker.Speed(), 3.5f);
  EXPECT_EQ(walker.agent->Speed(), 3.5f);

  // It walks at the stored speed: 8.7 to go at 3.5 per second, 2.5 s, and about 0.2 s lost
  // speeding up; at the designed 3 it would take 3.1 s.
  Node& marker = restarted.AddMarker({0, 0, 4});
  restarted.world.RunFrame(kFrame);
  walker.SetDestination(&marker);
  const int frames = restarted.FramesUntilReached(walker, 400);
  EXPECT_GT(frames, 2.5f * 60);
  EXPECT_LT(frames, 2.9f * 60);

  for (int i = 0; i < 20; ++i) {
    walker.SetRandomSpeed(2.0f, 3.0f);
    EXPECT_GE(walker.Speed(), 2.0f);
    EXPECT_LE(walker.Speed(), 3.0f);
  }
  EXPECT_EQ(store.GetFloat("Speed_Cleaner", -1.0f), 3.5f);
}

// A line of walkers on the places of a queue, as the passenger states drive them: each joins,
// walks to its place, and walks up when called back. The head leaves.
struct QueueingWalker {
  HumanMover* walker = nullptr;
  CustomerWaitingQueue* queue = nullptr;
  QueuePoint* place = nullptr;
  Connection membership;
  void Join() {
    queue->CanGetWaitingQueue(place, RefreshCallback::Of<&QueueingWalker::Refresh>(this, membership));
    walker->SetDestination(&place->GetNode());
  }
  void Leave() { queue->LeaveWaitingQueue(RefreshCallback::Of<&QueueingWalker::Refresh>(this, membership)); }
  void Refresh() {
    queue->CanGetWaitingQueue(place);
    walker->SetDestination(&place->GetNode());
  }
};

TEST_F(HumanMoverTest, WalkersWalkUpTheLineWhenMembersLeave) {
  Node& line = scene.world.CreateNode("Queue");
  auto& queue = line.AddComponent<CustomerWaitingQueue>();
  for (int i = 0; i < 4; ++i) {
    Node& place = scene.world.CreateNode("P" + std::to_string(i), &line);
    place.SetPosition({0.0f, 0.0f, 1.0f * static_cast<float>(i)});
    place.SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing the desk at the head
    queue.QueuePointList.push_back(&place.AddComponent<QueuePoint>());
  }
  scene.world.Spawn(line);
  std::vector<QueueingWalker> members(3);
  for (int i = 0; i < 3; ++i)
    members[static_cast<std::size_t>(i)] = {&scene.AddWalker({-3.0f + 1.0f * static_cast<float>(i), 0.0f, 6.0f}), &queue, nullptr, {}};
  scene.world.RunFrame(kFrame);
  for (QueueingWalker& m : members) m.Join();
  auto allReached = [&] {
    for (const QueueingWalker& m : members)
      if (m.queue && !m.walker->IsReached) return false;
    return true;
  };
  auto runUntilAllReached = [&] {
    for (int i = 0; i < 600 && !allReached(); ++i) scene.world.RunFrame(kFrame);
    return allReached();
  };
  ASSERT_TRUE(runUntilAllReached());

  members[0].Leave();  // checked in: off to the gate
  members[0].walker->SetDestination(&scene.AddMarker({6, 0, -2}));
  members[0].queue = nullptr;
  EXPECT_FALSE(members[1].walker->IsReached);  // walking up
  ASSERT_TRUE(runUntilAllReached());
  EXPECT_EQ(queue.GetMyIndexInQueue(members[1].place), 0);
  EXPECT_EQ(queue.GetMyIndexInQueue(members[2].place), 1);
  EXPECT_LT(glm::distance(members[1].walker->GetNode().Position(), glm::vec3(0, 0, 0)), 0.3f);
  EXPECT_LT(glm::distance(members[2].walker->GetNode().Position(), glm::vec3(0, 0, 1)), 0.3f);
  EXPECT_NEAR(glm::dot(members[1].walker->GetNode().Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace airport
