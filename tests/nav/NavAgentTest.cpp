// Agents walking on a built walkable area through the real frame loop.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/nav/NavScene.h"

namespace airport {
namespace {

float Flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string PointText(glm::vec3 p) {
  return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// A floor 20 x 12 with a wall across the middle (x = 0, from z = -4 to 4) between the start and
// the goal.
class WallScene : public ::testing::Test {
protected:
  WallScene() {
    scene.AddFloor({0, 0, 0}, 20, 12);
    scene.AddObstacle({0, 0, 0}, {0.4f, 2, 8});
  }
  // Runs frames until the agent stands within `reach` of `point`; the frames it took, or -1.
  int WalkUntilNear(const NavAgent& agent, glm::vec3 point, float reach, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      scene.world.RunFrame(kFrame);
      const glm::vec3 at = agent.GetNode().Position();
      EXPECT_FALSE(std::abs(at.x) < 0.2f && std::abs(at.z) < 4.0f) << "inside the wall at frame " << frame;
      widest = std::max(widest, std::abs(at.z));
      if (Flat(at, point) < reach) return frame;
    }
    return -1;
  }
  NavScene scene;
  float widest = 0.0f;  // the farthest the walker went from the straight line
};

TEST_F(WallScene, AnAgentWalksAroundAnObstacleToItsDestination) {
  NavAgent& agent = scene.AddAgent("Walker", {-5, 0, 0}, 3.5f);
  scene.world.RunFrame(kFrame);  // the area is built
  agent.SetDestination({5, 0, 0});
  const int frames = WalkUntilNear(agent, {5, 0, 0}, 0.1f, 600);
  // Round the wall's end the way is 2 x sqrt(5^2 + 4.35^2) = 13.3, 3.8 s at 3.5 per second; the
  // straight line would take 2.9 s.
  EXPECT_GT(frames, 3.7f * 60);
  EXPECT_LT(frames, 5.0f * 60);
  EXPECT_GT(widest, 4.0f);
  EXPECT_TRUE(scene.log.lines.empty());
}

TEST_F(WallScene, AnArrivedAgentRestsAndTheCrowdStops) {
  NavAgent& agent = scene.AddAgent("Walker", {-5, 0, 3});
  scene.world.RunFrame(kFrame);
  agent.SetDestination({-5, 0, -3});
  EXPECT_TRUE(scene.navigation.IsAnyoneWalking());
  scene.RunFrames(180);
  EXPECT_FALSE(scene.navigation.IsAnyoneWalking());
  const glm::vec3 rested = agent.GetNode().Position();
  EXPECT_LT(Flat(rested, {-5, 0, -3}), 0.05f);
  scene.RunFrames(10);
  EXPECT_EQ(agent.GetNode().Position(), rested);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

TEST_F(WallScene, RemainingDistanceFollowsThePath) {
  NavAgent& agent = scene.AddAgent("Walker", {-5, 0, 0});
  scene.world.RunFrame(kFrame);
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);  // no destination
  agent.SetDestination({5, 0, 0});
  scene.world.RunFrame(kFrame);
  EXPECT_NEAR(agent.RemainingDistance(), 13.3f, 0.4f);  // round the wall, not the straight 10
  NavAgent& other = scene.AddAgent("Other", {-5, 0, 5});
  scene.world.RunFrame(kFrame);
  other.SetDestination({-1, 0, 5});
  scene.world.RunFrame(kFrame);
  EXPECT_NEAR(other.RemainingDistance(), 4.0f, 0.1f);
}

TEST_F(WallScene, WalksAtItsSpeedAndTakesANewSpeedAtOnce) {
  NavAgent& agent = scene.AddAgent("Walker", {-9, 0, 5}, 2.0f);
  scene.world.RunFrame(kFrame);
  agent.SetDestination({9, 0, 5});
  scene.RunFrames(60);
  EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 0.05f);
  agent.SetSpeed(1.0f);
  scene.RunFrames(30);
  EXPECT_NEAR(glm::length(agent.Velocity()), 1.0f, 0.05f);
  EXPECT_EQ(agent.Speed(), 1.0f);
}

// The crowd steps less often than the frames come; in between, the walker's node goes on along
// the way of its last step, so that it moves every frame by about its speed's share of the frame.
TEST_F(WallScene, AWalkerMovesOnEveryFrameBetweenTheCrowdsSteps) {
  NavAgent& agent = scene.AddAgent("Walker", {-9, 0, 5}, 3.0f);
  scene.world.RunFrame(kFrame);
  agent.SetDestination({9, 0, 5});
  scene.RunFrames(60);  // up to speed
  glm::vec3 last = agent.GetNode().Position();
  for (int frame = 0; frame < 60; ++frame) {
    scene.world.RunFrame(kFrame);
    const glm::vec3 at = agent.GetNode().Position();
    EXPECT_NEAR(Flat(at, last), 3.0f * kFrame, 0.3f * 3.0f * kFrame) << "frame " << frame;
    last = at;
  }
}

// The crowd keeps its own clock: a walk takes the same game time at any frame rate.
TEST(NavCrowd, AWalkTakesTheSameTimeAtAnyFrameRate) {
  for (const float frame : {1.0f / 20.0f, 1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
    NavScene scene;
    scene.AddFloor({0, 0, 0}, 20, 12);
    NavAgent& agent = scene.AddAgent("Walker", {-6, 0, 0}, 3.0f);
    scene.world.RunFrame(frame);
    agent.SetDestination({6, 0, 0});
    const double start = scene.world.Time();
    while (Flat(agent.GetNode().Position(), {6, 0, 0}) > 0.1f && scene.world.Time() - start < 10.0)
      scene.world.RunFrame(frame);
    // 12 m at 3 a second, with a short start and a slower end.
    EXPECT_NEAR(scene.world.Time() - start, 4.3, 0.3) << "frames of " << frame << " s";
  }
}

TEST_F(WallScene, TheWalkerTurnsTowardsWhereItWalks) {
  NavAgent& agent = scene.AddAgent("Walker", {-9, 0, 5});
  scene.world.RunFrame(kFrame);
  agent.SetDestination({-9, 0, 0});  // behind it: it starts facing +z and must turn round
  scene.RunFrames(60);
  EXPECT_NEAR(glm::dot(agent.GetNode().Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-3f);
}

TEST_F(WallScene, ADisabledAgentLeavesTheAreaAndForgetsItsWay) {
  NavAgent& agent = scene.AddAgent("Walker", {-5, 0, 0});
  scene.world.RunFrame(kFrame);
  agent.SetDestination({5, 0, 0});
  scene.RunFrames(30);
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnWalkableArea());
  EXPECT_FALSE(agent.HasDestination());
  agent.GetNode().SetPosition({3, 1, 2});  // seated somewhere
  scene.RunFrames(30);
  EXPECT_EQ(agent.GetNode().Position(), glm::vec3(3, 1, 2));
  agent.SetDestination({-5, 0, 0});  // ignored while disabled
  EXPECT_FALSE(agent.HasDestination());

  agent.GetNode().SetPosition({3, 0.3f, 2});
  agent.SetEnabled(true);  // back on the floor where it stands, with no destination
  EXPECT_TRUE(agent.IsOnWalkableArea());
  EXPECT_EQ(agent.GetNode().Position(), glm::vec3(3, 0, 2));
  scene.RunFrames(30);
  EXPECT_EQ(agent.GetNode().Position(), glm::vec3(3, 0, 2));
}

TEST_F(WallScene, AnObstacleThatAppearsLaterIsWalkedAround) {
  NavAgent& agent = scene.AddAgent("Walker", {-5, 0, 6 - 1});
  scene.world.RunFrame(kFrame);
  agent.SetDestination({5, 0, 5});  // past the wall's end: a straight line
  scene.RunFrames(20);
  scene.AddObstacle({0, 0, 5}, {0.4f, 2, 2.5f});  // closes the gap above the wall
  widest = 0.0f;
  // The only way left is round the wall's other end, far below.
  EXPECT_GT(WalkUntilNear(agent, {5, 0, 5}, 0.1f, 900), 0);
  for (const std::string& line : scene.log.lines) ADD_FAILURE() << line;
}

TEST_F(WallScene, AgentsKeepApartWhenTheyMeet) {
  NavAgent& a = scene.AddAgent("A", {-9, 0, 5});
  NavAgent& b = scene.AddAgent("B", {-3, 0, 5});
  scene.world.RunFrame(kFrame);
  a.SetDestination({-3, 0, 5});
  b.SetDestination({-9, 0, 5});
  float closest = 100.0f;
  for (int i = 0; i < 300; ++i) {  // 6 apart: 1.7 s alone, longer stepping round each other
    scene.world.RunFrame(kFrame);
    closest = std::min(closest, Flat(a.GetNode().Position(), b.GetNode().Position()));
  }
  EXPECT_GT(closest, 1.5f * NavSettings{}.agentRadius);
  EXPECT_LT(Flat(a.GetNode().Position(), {-3, 0, 5}), 0.1f);
  EXPECT_LT(Flat(b.GetNode().Position(), {-9, 0, 5}), 0.1f);
}

// A waiting line: places 0.8 apart, the walkers starting in a bunch. Everyone settles on or near
// a place, and then the crowd rests.
TEST_F(WallScene, AQueueSettlesOnItsPlacesAndTheCrowdRests) {
  std::vector<NavAgent*> members;
  for (int i = 0; i < 5; ++i) members.push_back(&scene.AddAgent("Member", {-8.0f + 0.8f * (i % 2), 0, -5.0f + 0.8f * (i / 2)}));
  scene.world.RunFrame(kFrame);
  for (int i = 0; i < 5; ++i) members[static_cast<std::size_t>(i)]->SetDestination({-6.0f + 0.8f * i, 0, 5});
  int frames = 0;
  while (scene.navigation.IsAnyoneWalking() && frames < 600) {
    scene.world.RunFrame(kFrame);
    ++frames;
  }
  EXPECT_LT(frames, 600);
  for (int i = 0; i < 5; ++i)
    EXPECT_LT(Flat(members[static_cast<std::size_t>(i)]->GetNode().Position(), {-6.0f + 0.8f * i, 0, 5}), 0.25f) << i;
}

// Walkers sent to one spot at once (passengers to an exit, a flight to its gate's door) close in
// on it together: each comes within the 0.3 that counts as reaching a marker, rather than all of
// them holding each other off it in a ring for good, and then the crowd rests.
TEST_F(WallScene, WalkersSentToOneSpotTogetherAllReachIt) {
  const glm::vec3 spot{-5, 0, 2};
  const glm::vec3 starts[] = {{-8, 0, 2}, {-2, 0, 2}, {-5, 0, -1}, {-5, 0, 5}, {-7, 0, 0}};
  for (int together = 2; together <= 5; ++together) {
    NavScene crowd;
    crowd.AddFloor({0, 0, 0}, 20, 12);
    std::vector<NavAgent*> walkers;
    for (int i = 0; i < together; ++i) walkers.push_back(&crowd.AddAgent("Walker", starts[i]));
    crowd.world.RunFrame(kFrame);
    for (NavAgent* walker : walkers) walker->SetDestination(spot);
    crowd.RunFrames(10 * 60);
    for (const NavAgent* walker : walkers)
      EXPECT_LT(Flat(walker->GetNode().Position(), spot), 0.3f) << together << " together";
    EXPECT_FALSE(crowd.navigation.IsAnyoneWalking()) << together << " together";
    EXPECT_EQ(crowd.navigation.CrowdCount(), 0) << together << " together";
  }
}

// One walker barges past another that stands at its place; told its place again, the one pushed
// aside walks back.
// A standing agent is out of the crowd: a walker passes it without pushing it off its place.
TEST_F(WallScene, AnArrivedAgentStandsWhereItArrivedWhileAnotherWalksThrough) {
  NavAgent& stander = scene.AddAgent("Stander", {-5, 0, 5});
  NavAgent& barger = scene.AddAgent("Barger", {-9, 0, 5.1f});
  barger.obstacleAvoidance = false;
  scene.world.RunFrame(kFrame);
  stander.SetDestination({-5, 0, 5});
  scene.RunFrames(30);
  const glm::vec3 rested = stander.GetNode().Position();
  barger.SetDestination({-1, 0, 5.1f});
  for (int i = 0; i < 240; ++i) {
    scene.world.RunFrame(kFrame);
    EXPECT_EQ(stander.GetNode().Position(), rested);
    stander.SetDestination({-5, 0, 5});  // as its walker does at the end of every frame
  }
  EXPECT_LT(Flat(barger.GetNode().Position(), {-1, 0, 5.1f}), 0.25f);
}

TEST_F(WallScene, AnArrivedAgentMovedOffItsPlaceWalksBackWhenToldAgain) {
  NavAgent& stander = scene.AddAgent("Stander", {-5, 0, 5});
  scene.world.RunFrame(kFrame);
  stander.SetDestination({-5, 0, 5});
  scene.RunFrames(30);
  stander.GetNode().SetPosition({-5, 0, 5.2f});
  stander.SetDestination({-5, 0, 5});
  scene.RunFrames(5);
  EXPECT_EQ(stander.GetNode().Position(), glm::vec3(-5, 0, 5.2f)) << "0.2 off: it stays";
  stander.GetNode().SetPosition({-5, 0, 6});
  stander.SetDestination({-5, 0, 5});
  EXPECT_EQ(scene.navigation.CrowdCount(), 1);
  scene.RunFrames(120);
  EXPECT_LT(Flat(stander.GetNode().Position(), {-5, 0, 5}), 0.05f);
}

// Sixty agents queued at their places cost the frames of one walker nothing: the crowd steps the
// walker alone, and a standing agent rejoins it as soon as it is sent somewhere.
TEST(NavCrowd, StandingAgentsLeaveTheCrowdAndComeBackWhenTheyWalk) {
  NavScene scene;
  scene.AddFloor({0, 0, 0}, 60, 30);
  std::vector<NavAgent*> line;
  for (int i = 0; i < 60; ++i) line.push_back(&scene.AddAgent("Queued", {-24.0f + 0.8f * i, 0, -5}));
  NavAgent& walker = scene.AddAgent("Walker", {-20, 0, 8});
  scene.world.RunFrame(kFrame);
  EXPECT_EQ(scene.navigation.CrowdCount(), 61);
  for (NavAgent* agent : line) agent->SetDestination(agent->GetNode().Position());
  scene.RunFrames(60);
  EXPECT_EQ(scene.navigation.CrowdCount(), 1) << "the walker, which has no destination yet";
  for (const NavAgent* agent : line) EXPECT_TRUE(agent->IsOnWalkableArea());

  walker.SetDestination({20, 0, 8});
  scene.RunFrames(30);
  EXPECT_TRUE(scene.navigation.IsAnyoneWalking());
  EXPECT_EQ(scene.navigation.CrowdCount(), 1);
  NavAgent& mover = *line[10];
  mover.SetDestination({-16, 0, 0});  // the line moves up
  EXPECT_EQ(scene.navigation.CrowdCount(), 2);
  scene.RunFrames(12 * 60);  // 40 m at 3.5 m/s
  EXPECT_LT(Flat(mover.GetNode().Position(), {-16, 0, 0}), 0.05f);
  EXPECT_LT(Flat(walker.GetNode().Position(), {20, 0, 8}), 0.05f);
  EXPECT_EQ(scene.navigation.CrowdCount(), 0);
  EXPECT_FALSE(scene.navigation.IsAnyoneWalking());
  EXPECT_TRUE(scene.log.lines.empty());
}

TEST_F(WallScene, WalkersAndDestinationsOffTheAreaAreToldOnce) {
  NavAgent& lost = scene.AddAgent("Lost", {50, 0, 50});
  NavAgent& hopeful = scene.AddAgent("Hopeful", {-5, 0, 0});
  scene.world.RunFrame(kFrame);
  EXPECT_FALSE(lost.IsOnWalkableArea());
  hopeful.SetDestination({50, 0, 50});
  hopeful.SetDestination({60, 0, 50});
  scene.RunFrames(10);
  EXPECT_EQ(hopeful.GetNode().Position(), glm::vec3(-5, 0, 0));
  EXPECT_EQ(scene.log.lines, (std::vector<std::string>{
                                 "NavAgent on 'Lost': it stands off the walkable area at (50.00, 0.00, 50.00), so it "
                                 "stands still",
                                 "NavAgent on 'Hopeful': its destination (50.00, 0.00, 50.00) is off the walkable area",
                             }));
}

// An agent joins the area from where its node stands if that is within about two radii across
// (0.7) and a little more up or down; farther off it stands still and says so.
TEST(NavCrowd, AnAgentJoinsTheAreaOnlyFromNearIt) {
  struct Case {
    glm::vec3 at;
    bool placed;
  };
  // The floor ends at x = 10, the area at 9.6.
  const Case cases[] = {
      {{9.0f, 0.0f, 0.0f}, true},  {{10.3f, 0.0f, 0.0f}, true},  {{10.6f, 0.0f, 0.0f}, false},
      {{11.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.5f, 0.0f}, true},   {{0.0f, -0.5f, 0.0f}, true},
      {{0.0f, 1.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    NavScene scene;
    scene.AddFloor({0, 0, 0}, 20, 12);
    NavAgent& agent = scene.AddAgent("Walker", c.at);
    scene.world.RunFrame(kFrame);
    EXPECT_EQ(agent.IsOnWalkableArea(), c.placed) << PointText(c.at);
    EXPECT_EQ(scene.log.lines.size(), c.placed ? 0u : 1u) << PointText(c.at);
    if (c.placed) {
      EXPECT_EQ(agent.GetNode().Position().y, 0.0f) << PointText(c.at);
    }
  }
}

TEST(Navigation, ASceneWithoutFloorSaysWhyItsAgentsStand) {
  NavScene scene;
  NavAgent& agent = scene.AddAgent("Walker", {0, 0, 0});
  scene.world.RunFrame(kFrame);
  agent.SetDestination({3, 0, 0});
  scene.RunFrames(10);
  EXPECT_EQ(agent.GetNode().Position(), glm::vec3(0, 0, 0));
  EXPECT_EQ(scene.log.lines,
            std::vector<std::string>{"Navigation: there is no walkable floor (NavFloor) in the scene; agents stand still"});
}

TEST(Navigation, AnAgentInAWorldWithoutNavigationSaysSo) {
  RecordingLogSink log;
  World world;
  world.Log().Attach(log);
  Node& node = world.CreateNode("Walker");
  NavAgent& agent = node.AddComponent<NavAgent>();
  world.Spawn(node);
  agent.SetDestination({1, 0, 0});
  world.RunFrame(kFrame);
  EXPECT_EQ(node.Position(), glm::vec3(0.0f));
  EXPECT_EQ(log.lines, std::vector<std::string>{"NavAgent on 'Walker': the world has no navigation, so it stands still"});
}

TEST(Navigation, AgentsOutliveTheNavigationSafely) {
  World world;
  Node& node = world.CreateNode("Walker");
  NavAgent* agent = nullptr;
  {
    Navigation navigation(world);
    AddFloor(world, {0, 0, 0}, 10, 10);
    agent = &node.AddComponent<NavAgent>();
    world.Spawn(node);
    world.RunFrame(kFrame);
    agent->SetDestination({3, 0, 0});
  }
  agent->SetDestination({2, 0, 0});
  world.RunFrame(kFrame);
  EXPECT_FALSE(agent->IsOnWalkableArea());
  EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace airport
