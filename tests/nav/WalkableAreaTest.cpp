// Building the walkable area from floors and obstacles, and holding a body on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/nav/StayOnWalkableArea.h"
#include "platform/nav/WalkableArea.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/nav/NavScene.h"

namespace airport {
namespace {

constexpr float kCell = NavSettings{}.cellSize;
constexpr float kRadius = NavSettings{}.agentRadius;

NavBox FloorBox(glm::vec3 topCenter, float width, float depth) {
  return NavBox{topCenter - glm::vec3(0.0f, 0.1f, 0.0f), {width / 2, 0.1f, depth / 2}};
}

NavBox ThinWall(const glm::quat& turn) { return NavBox{{0, 1, 0}, {0.01f, 1, 8}, turn}; }

NavBox ObstacleBox(glm::vec3 footCenter, glm::vec3 size, float yawDegrees = 0.0f) {
  return NavBox{footCenter + glm::vec3(0.0f, size.y / 2, 0.0f), size / 2.0f, EulerToQuat({0.0f, yawDegrees, 0.0f})};
}

std::unique_ptr<WalkableArea> Build(std::vector<NavBox> floors, std::vector<NavBox> obstacles = {}) {
  std::string error;
  auto area = WalkableArea::Build(floors, obstacles, NavSettings{}, error);
  EXPECT_TRUE(area) << error;
  return area;
}

glm::vec3 Nearest(const WalkableArea& area, glm::vec3 point) {
  glm::vec3 nearest(NAN);
  EXPECT_TRUE(area.NearestPoint(point, nearest)) << point.x << ", " << point.z;
  return nearest;
}

TEST(WalkableArea, RefusesBoxesThatMakeNoAreaWithOneMessage) {
  struct Case {
    const char* name;
    std::vector<NavBox> floors;
    std::vector<NavBox> obstacles;
    const char* message;
  };
  const Case cases[] = {
      {"no floor", {}, {}, "there is no walkable floor (NavFloor) in the scene"},
      {"floor narrower than an agent", {FloorBox({0, 0, 0}, 0.5f, 0.5f)}, {},
       "the obstacles and the agent radius leave no floor to walk on"},
      {"floor covered by an obstacle", {FloorBox({0, 0, 0}, 4, 4)}, {ObstacleBox({0, 0, 0}, {5, 1, 5})},
       "the obstacles and the agent radius leave no floor to walk on"},
      {"absurdly large floor", {FloorBox({0, 0, 0}, 1e5f, 1e5f)}, {},
       "the floors span "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(WalkableArea::Build(c.floors, c.obstacles, NavSettings{}, error), nullptr) << c.name;
    EXPECT_THAT(error, ::testing::StartsWith(c.message)) << c.name;
  }
}

TEST(WalkableArea, StandsExactlyOnFloorsAtMultiplesOfTheCellHeight) {
  auto area = Build({FloorBox({0, 0, 0}, 10, 10), FloorBox({20, 1.5f, 0}, 10, 10)});
  EXPECT_EQ(Nearest(*area, {1.0f, 0.3f, 2.0f}), glm::vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(Nearest(*area, {21.0f, 1.2f, -2.0f}), glm::vec3(21.0f, 1.5f, -2.0f));
}

TEST(WalkableArea, KeepsTheAgentRadiusFromTheFloorsEdge) {
  auto area = Build({FloorBox({0, 0, 0}, 10, 10)});
  const glm::vec3 nearest = Nearest(*area, {4.9f, 0.0f, 0.0f});
  EXPECT_NEAR(nearest.x, 5.0f - kRadius, kCell);
}

// An obstacle cuts its footprint, widened by the agent radius, out of the floor, turned with it.
TEST(WalkableArea, CutsObstaclesWidenedByTheAgentRadius) {
  struct Case {
    float yaw;
    glm::vec3 probe;       // a point on the wall's line, 3 from its middle
    glm::vec3 freePoint;   // a point that a wall turned the other way would cover
  };
  const Case cases[] = {{0.0f, {3, 0, 0}, {0, 0, 3}}, {90.0f, {0, 0, 3}, {3, 0, 0}}, {30.0f, {2.598f, 0, -1.5f}, {0, 0, 3}}};
  for (const Case& c : cases) {
    // A wall 8 long and 0.4 thick, along x before it is turned.
    auto area = Build({FloorBox({0, 0, 0}, 12, 12)}, {ObstacleBox({0, 0, 0}, {8.0f, 2.0f, 0.4f}, c.yaw)});
    const glm::vec3 nearest = Nearest(*area, c.probe);
    const glm::vec3 across = EulerToQuat({0.0f, c.yaw, 0.0f}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::abs(glm::dot(nearest - c.probe, across)), 0.2f + kRadius, 1.5f * kCell) << "yaw " << c.yaw;
    EXPECT_EQ(Nearest(*area, c.freePoint), c.freePoint) << "yaw " << c.yaw;
  }
}

TEST(WalkableArea, AWallThinnerThanACellHasNoGaps) {
  for (const float yaw : {0.0f, 17.0f, 45.0f}) {
    const glm::quat turn = EulerToQuat({0.0f, yaw, 0.0f});
    // A wall 2 cm thin across the whole floor, turned about its middle.
    auto area = Build({FloorBox({0, 0, 0}, 10, 10)}, {ThinWall(turn)});
    for (float along = -3.0f; along <= 3.0f; along += 0.05f) {
      const glm::vec3 from = turn * glm::vec3(-0.8f, 0.0f, along), to = turn * glm::vec3(0.8f, 0.0f, along);
      const glm::vec3 reached = glm::conjugate(turn) * area->ClampMove(from, to);
      EXPECT_LT(reached.x, 0.0f) << "yaw " << yaw << " crossed at " << along;
    }
  }
}

TEST(WalkableArea, ObstaclesAboveAnAgentsHeadLeaveTheFloor) {
  const float agentHeight = NavSettings{}.agentHeight;
  auto above = Build({FloorBox({0, 0, 0}, 10, 10)}, {ObstacleBox({0, agentHeight + 0.1f, 0}, {2, 0.5f, 2})});
  EXPECT_EQ(Nearest(*above, {0, 0, 0}), glm::vec3(0, 0, 0));
  auto low = Build({FloorBox({0, 0, 0}, 10, 10)}, {ObstacleBox({0, agentHeight - 0.2f, 0}, {2, 0.5f, 2})});
  EXPECT_GT(glm::length(Nearest(*low, {0, 0, 0})), 1.0f);
}

// A way round furniture: the corners lead through the one gap of a wall, and every leg between two
// of them stays on the area.
TEST(WalkableArea, FindsAWayThroughTheGapOfAWall) {
  // A wall across x = 0 from z = -6 up to z = 3; the gap is between z = 3 and the floor's edge at 6.
  auto area = Build({FloorBox({0, 0, 0}, 12, 12)}, {ObstacleBox({0, 0, -1.5f}, {0.4f, 2.0f, 9.0f})});
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(area->FindPath({-3, 0, -2}, {3, 0, -2}, corners));
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(glm::distance(corners.front(), glm::vec3(-3, 0, -2)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(corners.back(), glm::vec3(3, 0, -2)), 0.0f, 1e-3f);
  bool throughTheGap = false;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    throughTheGap |= std::abs(corners[i].x) < 1.0f && corners[i].z > 3.0f;
    // A straight leg that clamping does not shorten runs on the area.
    EXPECT_NEAR(glm::distance(area->ClampMove(corners[i - 1], corners[i]), corners[i]), 0.0f, kCell) << "leg " << i;
  }
  EXPECT_TRUE(throughTheGap);
}

TEST(WalkableArea, FindsNoWayBetweenFloorsThatDoNotMeetNorFromOffTheArea) {
  auto area = Build({FloorBox({0, 0, 0}, 6, 6), FloorBox({20, 0, 0}, 6, 6)});
  struct Case {
    const char* name;
    glm::vec3 from, to;
  };
  const Case cases[] = {
      {"floors apart", {0, 0, 0}, {20, 0, 0}},
      {"from far off the area", {0, 0, 50}, {1, 0, 0}},
      {"to far off the area", {0, 0, 0}, {-40, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<glm::vec3> corners{glm::vec3(1.0f)};
    EXPECT_FALSE(area->FindPath(c.from, c.to, corners)) << c.name;
    EXPECT_TRUE(corners.empty()) << c.name;
  }
}

// A wall at x = 2, 0.4 thick: bodies keep to x < 1.8 - radius.
class ClampMoveTest : public ::testing::Test {
protected:
  std::unique_ptr<WalkableArea> area = Build({FloorBox({0, 0, 0}, 10, 10)}, {ObstacleBox({2, 0, 0}, {0.4f, 2, 10})});
  const float wallSide = 1.8f - kRadius;
};

TEST_F(ClampMoveTest, StopsAtWallsAndSlidesAlongThem) {
  struct Case {
    const char* name;
    glm::vec3 from, to, expected;
    float tolerance;
  };
  const Case cases[] = {
      {"free move", {0, 0, 0}, {0.1f, 0, 0.05f}, {0.1f, 0, 0.05f}, 1e-5f},
      {"straight into the wall", {1.3f, 0, 0}, {1.6f, 0, 0}, {wallSide, 0, 0}, kCell},
      {"slanting into the wall slides along it", {1.3f, 0, 0}, {1.6f, 0, 0.2f}, {wallSide, 0, 0.2f}, kCell},
      {"the height stays the body's", {0, 1, 0}, {0.1f, 1, 0}, {0.1f, 1, 0}, 1e-5f},
      {"far from any floor the move is free", {50, 0, 50}, {51, 0, 50}, {51, 0, 50}, 1e-5f},
  };
  for (const Case& c : cases) {
    const glm::vec3 result = area->ClampMove(c.from, c.to);
    EXPECT_NEAR(result.x, c.expected.x, c.tolerance) << c.name;
    EXPECT_NEAR(result.y, c.expected.y, 1e-5f) << c.name;
    EXPECT_NEAR(result.z, c.expected.z, c.tolerance) << c.name;
  }
}

// A body keeps its footing from move to move; the moves come out as a search for where it stands
// would have them, also when it was carried off meanwhile or the footing came from elsewhere.
TEST_F(ClampMoveTest, AKeptFootingMovesTheBodyAsASearchWould) {
  auto ExpectSameMove = [&](const glm::vec3& from, const glm::vec3& to, WalkableArea::Footing& footing,
                            const std::string& what) {
    const glm::vec3 searched = area->ClampMove(from, to);
    const glm::vec3 kept = area->ClampMove(from, to, footing);
    EXPECT_NEAR(glm::distance(kept, searched), 0.0f, 1e-5f) << what;
    return kept;
  };
  WalkableArea::Footing footing;
  glm::vec3 at{-4, 0, -4};
  // Round and round, into the wall and out along the floor's edges.
  for (int step = 0; step < 400; ++step) {
    const float angle = 0.05f * static_cast<float>(step);
    at = ExpectSameMove(at, at + 0.15f * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)), footing,
                        "step " + std::to_string(step));
  }
  ExpectSameMove({-3, 0, 3}, {-3.1f, 0, 3}, footing, "carried off");
  // Lifted out of the floor's reach, a body moves freely, even into the wall.
  ExpectSameMove({1.2f, 0, 0}, {1.3f, 0, 0}, footing, "up to the wall");
  EXPECT_NEAR(ExpectSameMove({1.3f, 3, 0}, {1.6f, 3, 0}, footing, "lifted").x, 1.6f, 1e-5f);
  WalkableArea::Footing elsewhere{0xdeadbeefu};
  ExpectSameMove({0, 0, 0}, {0.1f, 0, 0}, elsewhere, "a footing of no polygon");
  auto other = Build({FloorBox({30, 0, 0}, 4, 4)});
  WalkableArea::Footing otherArea;
  other->ClampMove({30, 0, 0}, {30.1f, 0, 0}, otherArea);
  ExpectSameMove({0, 0, 0}, {0.1f, 0, 0}, otherArea, "a footing on another area");
}

// The player's body, driven by velocity through the physics step, stays on the area.
TEST(StayOnWalkableArea, TheBodySlidesAlongAWallThroughThePhysicsStep) {
  NavScene scene;
  PhysicsWorld physics(scene.world);
  scene.AddFloor({0, 0, 0}, 10, 10);
  scene.AddObstacle({2, 0, 0}, {0.4f, 2, 10});
  Node& player = scene.world.CreateNode("Player");
  Body& body = player.AddComponent<Body>();
  player.AddComponent<StayOnWalkableArea>();
  scene.world.Spawn(player);
  body.velocity = {3.0f, 0.0f, 1.0f};

  scene.RunFrames(60);  // one second: 3 along x would cross the wall, 1 along z is free
  EXPECT_NEAR(player.Position().x, 1.8f - kRadius, kCell);
  EXPECT_NEAR(player.Position().z, 1.0f, 0.02f);
  EXPECT_TRUE(scene.log.lines.empty());
}

TEST(StayOnWalkableArea, WithoutABodyItSaysSo) {
  NavScene scene;
  Node& node = scene.world.CreateNode("Player");
  node.AddComponent<StayOnWalkableArea>();
  scene.world.Spawn(node);
  EXPECT_EQ(scene.log.lines, std::vector<std::string>{"StayOnWalkableArea on 'Player': the node has no Body to hold"});
}

}  // namespace
}  // namespace airport
