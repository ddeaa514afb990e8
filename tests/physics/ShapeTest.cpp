// Which shapes overlap: the zone is always at the origin, the other collider placed, turned and
// scaled by the case. Touching counts as overlapping.
#include "tests/physics/PhysicsFixture.h"

namespace airport::testing {
namespace {

struct ShapeCase {
  const char* name;
  bool zoneIsSphere;
  glm::vec3 zoneSize;  // box size, or x as the sphere's radius
  glm::vec3 zoneTurn;  // Euler degrees
  bool otherIsSphere;
  glm::vec3 otherSize;
  glm::vec3 otherPosition;
  glm::vec3 otherTurn;
  glm::vec3 otherScale;
  bool overlaps;
};

const ShapeCase kShapeCases[] = {
    // spheres: the reach is the sum of the radii
    {"SpheresJustInReach", true, {1, 0, 0}, {}, true, {0.5f, 0, 0}, {1.49f, 0, 0}, {}, {1, 1, 1}, true},
    {"SpheresJustOutOfReach", true, {1, 0, 0}, {}, true, {0.5f, 0, 0}, {1.51f, 0, 0}, {}, {1, 1, 1}, false},
    {"SphereScaledByItsLargestAxis", true, {1, 0, 0}, {}, true, {0.5f, 0, 0}, {1.9f, 0, 0}, {}, {1, 2, 1}, true},
    // a sphere and a box: the distance to the box's nearest point
    {"SphereFacingABoxSide", false, {2, 2, 2}, {}, true, {0.5f, 0, 0}, {1.45f, 0, 0}, {}, {1, 1, 1}, true},
    {"SphereNearABoxCornerButNotTouching", false, {2, 2, 2}, {}, true, {0.5f, 0, 0}, {1.4f, 0, 1.4f}, {}, {1, 1, 1}, false},
    {"SphereTouchingATurnedBoxCorner", false, {2, 2, 2}, {0, 45, 0}, true, {0.1f, 0, 0}, {1.45f, 0, 0}, {}, {1, 1, 1}, true},
    {"SphereBesideAnUnturnedBox", false, {2, 2, 2}, {}, true, {0.1f, 0, 0}, {1.2f, 0, 0}, {}, {1, 1, 1}, false},
    {"SphereAboveABox", false, {2, 2, 2}, {}, true, {0.5f, 0, 0}, {0, 1.6f, 0}, {}, {1, 1, 1}, false},
    {"SphereInsideABox", false, {4, 4, 4}, {}, true, {0.5f, 0, 0}, {0.5f, 0, 0.5f}, {}, {1, 1, 1}, true},
    // two boxes: turned boxes whose bounding boxes meet but which do not
    {"BoxesSideBySide", false, {2, 2, 2}, {}, false, {2, 2, 2}, {1.99f, 0, 0}, {}, {1, 1, 1}, true},
    {"BoxesApart", false, {2, 2, 2}, {}, false, {2, 2, 2}, {2.01f, 0, 0}, {}, {1, 1, 1}, false},
    {"TurnedBoxCornerIntoAFace", false, {2, 2, 2}, {}, false, {2, 2, 2}, {2.3f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true},
    {"TurnedBoxesCornerToCorner", false, {2, 2, 2}, {0, 45, 0}, false, {2, 2, 2}, {2.2f, 0, 2.2f}, {0, 45, 0}, {1, 1, 1}, false},
    {"ThinTurnedBoxAcrossAnEdge", false, {2, 2, 2}, {}, false, {4, 0.1f, 0.1f}, {2.2f, 0, 2.2f}, {0, 45, 0}, {1, 1, 1}, false},
    {"ScaledBoxReaching", false, {2, 2, 2}, {}, false, {1, 1, 1}, {2.4f, 0, 0}, {}, {3, 1, 1}, true},
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class Shapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, OverlapAsTheirGeometrySays) {
  const ShapeCase& c = GetParam();
  Node& zone = c.zoneIsSphere ? Ball("Zone", {0, 0, 0}, c.zoneSize.x, true, false)
                              : Box("Zone", {0, 0, 0}, c.zoneSize, true, false);
  zone.SetEulerAngles(c.zoneTurn);
  world.Spawn(zone);
  Node& other = c.otherIsSphere ? Ball("Other", c.otherPosition, c.otherSize.x, false, false)
                                : Box("Other", c.otherPosition, c.otherSize, false, false);
  other.SetEulerAngles(c.otherTurn);
  other.SetLocalScale(c.otherScale);
  world.Spawn(other);
  const Lines expected = c.overlaps ? Lines{"Zone enter Other", "Other enter Zone"} : Lines{};
  EXPECT_EQ(Run(), expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, Shapes, ::testing::ValuesIn(kShapeCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(PhysicsTest, AColliderFollowsItsParentAndItsOwnCentre) {
  Zone("Zone");
  Node& cart = world.CreateNode("Cart");
  cart.AddComponent<Body>().isKinematic = true;
  cart.SetPosition({10, 0, 0});
  Node& load = world.CreateNode("Load", &cart);
  auto& sphere = load.AddComponent<SphereCollider>();
  sphere.radius = 0.25f;
  sphere.center = {0, 0, 1};
  load.AddComponent<ZoneLog>().lines = &heard;
  world.Spawn(cart);
  EXPECT_EQ(Run(), Lines{});
  cart.SetPosition({0, 0, -1.5f});  // the centre lands at z = -0.5, inside the zone
  EXPECT_EQ(Run(), (Lines{"Zone enter Load", "Load enter Zone"}));
}

// Shapes that stand still are not worked out again at every step; any change of what a shape
// comes from, after steps of standing still, still shows at the next step.
TEST_F(PhysicsTest, AStillColliderTakesEveryChangeOfItsDataOrItsPlace) {
  struct Case {
    const char* name;
    void (*change)(Node& hall, BoxCollider& zone, SphereCollider& ball);
  };
  const Case cases[] = {
      {"the zone grows", [](Node&, BoxCollider& zone, SphereCollider&) { zone.size = {8, 2, 2}; }},
      {"the zone's centre moves", [](Node&, BoxCollider& zone, SphereCollider&) { zone.center = {3, 0, 0}; }},
      {"the ball grows", [](Node&, BoxCollider&, SphereCollider& ball) { ball.radius = 3.2f; }},
      {"the zone is stretched",
       [](Node&, BoxCollider& zone, SphereCollider&) { zone.GetNode().SetLocalScale({4, 1, 1}); }},
      {"what the zone hangs on moves", [](Node& hall, BoxCollider&, SphereCollider&) { hall.SetPosition({3, 0, 0}); }},
  };
  for (const Case& c : cases) {
    World caseWorld;
    PhysicsWorld casePhysics(caseWorld);
    Node& hall = caseWorld.CreateNode("Hall");
    Node& room = caseWorld.CreateNode("Room", &hall);
    Node& zoneNode = caseWorld.CreateNode("Zone", &room);
    auto& zone = zoneNode.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 2, 2};
    zoneNode.AddComponent<ZoneLog>().lines = &heard;
    Node& ballNode = caseWorld.CreateNode("Ball");
    ballNode.SetPosition({4, 0, 0});
    auto& ball = ballNode.AddComponent<SphereCollider>();
    ball.radius = 0.5f;
    ballNode.AddComponent<Body>().isKinematic = true;
    caseWorld.Spawn(hall);
    caseWorld.Spawn(ballNode);
    heard.clear();
    for (int i = 0; i < 5; ++i) caseWorld.RunFrame(kFrame);
    EXPECT_EQ(heard, Lines{}) << c.name;
    c.change(hall, zone, ball);
    caseWorld.RunFrame(kFrame);
    EXPECT_EQ(heard, Lines{"Zone enter Ball"}) << c.name;
  }
}

}  // namespace
}  // namespace airport::testing
