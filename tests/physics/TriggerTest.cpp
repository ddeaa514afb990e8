// When trigger zones report, to whom, and when they stay silent.
#include <functional>
#include <limits>

#include "tests/physics/PhysicsFixture.h"

namespace airport::testing {
namespace {

using TriggerTest = PhysicsTest;

// Destroys whatever it first hears of.
struct Destroyer : Component {
  static constexpr const char* kTypeName = "Destroyer";
  void OnZoneEnter(Node& other) override { GetWorld().Destroy(other); }
};

// Switches off the collider of whatever it hears of.
struct SwitchesOffOthers : Component {
  static constexpr const char* kTypeName = "SwitchesOffOthers";
  void OnZoneEnter(Node& other) override { other.GetComponent<SphereCollider>()->SetEnabled(false); }
};

// Something a node may carry, and a zone that counts those it meets.
struct Cart : Component {
  static constexpr const char* kTypeName = "Cart";
};
struct CartCounter : Component {
  static constexpr const char* kTypeName = "CartCounter";
  int carts = 0;
  void OnZoneEnter(Node& other) override { carts += other.GetComponent<Cart>() != nullptr; }
};

TEST_F(TriggerTest, ReportsTheStartAndEndOfAnOverlapToBothNodesZoneFirst) {
  Zone("Zone");
  Node& ball = Ball("Ball", {5, 0, 0}, 0.5f);
  EXPECT_EQ(Run(), Lines{});

  ball.SetPosition({1.2f, 0, 0});  // the ball's edge is 0.3 inside the zone
  EXPECT_EQ(Run(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
  EXPECT_EQ(Run(10), Lines{});
  EXPECT_EQ(physics.OverlapCount(), 1u);

  ball.SetPosition({1.6f, 0, 0});  // 0.1 clear of it
  EXPECT_EQ(Run(), (Lines{"Zone exit Ball", "Ball exit Zone"}));
  EXPECT_EQ(physics.OverlapCount(), 0u);
}

TEST_F(TriggerTest, SolidCollidersNeverReportToEachOther) {
  Box("Wall", {0, 0, 0}, {2, 2, 2}, false);
  Ball("Ball", {0.5f, 0, 0}, 0.5f);
  EXPECT_EQ(Run(3), Lines{});
}

// A zone meets another collider only when one of the two belongs to a body: a shelf or a static
// pile standing in a producer's or a bin's zone is never served.
TEST_F(TriggerTest, ZonesReportBodiesOnly) {
  Zone("A");
  Node& b = Box("B", {1, 0, 0}, {2, 2, 2}, true, false);
  world.Spawn(b);
  Node& shelf = world.CreateNode("Shelf");  // in A, clear of B
  shelf.SetPosition({-0.7f, 0, 0});
  shelf.AddComponent<BoxCollider>().size = {1, 1, 1};
  shelf.AddComponent<ZoneLog>().lines = &heard;
  world.Spawn(shelf);
  EXPECT_EQ(Run(3), Lines{});
  b.AddComponent<Body>().isKinematic = true;  // a zone carried by a body: once to each
  EXPECT_EQ(Run(), (Lines{"A enter B", "B enter A"}));
}

// Which body a collider belongs to follows the tree as it changes: a loose box put into a carried
// tray is the tray's from then on, and taken out it is loose again.
TEST_F(TriggerTest, AColliderBelongsToTheBodyItIsPutUnder) {
  Zone("Zone");
  Node& tray = Ball("Tray", {10, 0, 0}, 0.5f);
  Node& loose = world.CreateNode("Loose");
  loose.AddComponent<BoxCollider>().size = {1, 1, 1};
  loose.AddComponent<ZoneLog>().lines = &heard;
  world.Spawn(loose);
  EXPECT_EQ(Run(3), Lines{});

  loose.SetParent(&tray, true);
  EXPECT_EQ(Run(), (Lines{"Zone enter Loose", "Loose enter Zone"}));

  loose.SetParent(nullptr, true);
  EXPECT_EQ(Run(), (Lines{"Zone exit Loose", "Loose exit Zone"}));
}

TEST_F(TriggerTest, ABodysOwnCollidersNeverTriggerEachOther) {
  Node& player = Ball("Player", {0, 0, 0}, 0.5f, false, false);
  Node& grab = world.CreateNode("Grab", &player);
  grab.AddComponent<SphereCollider>().isTrigger = true;
  grab.GetComponent<SphereCollider>()->radius = 2.0f;
  grab.AddComponent<ZoneLog>().lines = &heard;
  world.Spawn(player);
  Node& pile = Box("Pile", {10, 0, 0}, {1, 1, 1}, false);
  EXPECT_EQ(Run(), Lines{});

  pile.SetPosition({2, 0, 0});
  EXPECT_EQ(Run(), (Lines{"Grab enter Pile", "Pile enter Grab"}));
}

TEST_F(TriggerTest, AnOverlapThatBeginsAndEndsBetweenTwoStepsReportsNothing) {
  Zone("Zone", {0, 0, 0}, {1, 1, 1});
  Node& ball = Ball("Ball", {-3, 0, 0}, 0.25f, false, false);
  Moving(ball, {360.0f, 0, 0});  // 6 units a step: through the zone at once
  world.Spawn(ball);
  EXPECT_EQ(Run(), Lines{});
  EXPECT_NEAR(ball.Position().x, 3.0f, 1e-4f);
}

TEST_F(TriggerTest, EndsAreReportedBeforeBeginningsOfTheSameStep) {
  Zone("Zone");
  Node& leaving = Ball("Leaving", {0, 0, 0}, 0.5f);
  Node& coming = Ball("Coming", {9, 0, 0}, 0.5f);
  Run();
  leaving.SetPosition({9, 0, 9});
  coming.SetPosition({0, 0, 0});
  EXPECT_EQ(Run(), (Lines{"Zone exit Leaving", "Leaving exit Zone", "Zone enter Coming", "Coming enter Zone"}));
}

TEST_F(TriggerTest, AZoneSwitchedOnAroundABodyReportsTheEnterAtTheNextStep) {
  Node& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true, false);
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  world.Spawn(zone);
  Ball("Ball", {0, 0, 0}, 0.5f);
  EXPECT_EQ(Run(3), Lines{});

  zone.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(Run(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

// A zone that goes leaves the zones looked in: two solid balls that come after it, in its place,
// are never taken for a zone and its visitor.
TEST_F(TriggerTest, AGoneZoneLeavesNothingBehindForWhatTakesItsPlace) {
  Node& zone = Zone("Zone");
  Zone("Other", {-9, 0, 0});  // so that the reach of what looks for zones stays as it was
  Ball("Far", {9, 0, 0}, 0.5f);
  EXPECT_EQ(Run(), Lines{});
  world.Destroy(zone);
  EXPECT_EQ(Run(2), Lines{});
  Ball("First", {0, 0, 0}, 0.5f);
  Ball("Second", {0.2f, 0, 0}, 0.5f);
  EXPECT_EQ(Run(2), Lines{});
}

// Each way of switching one side off ends the overlap without an exit; switched back on (where
// that is possible) with the two still overlapping, it begins again with an enter.
struct SwitchOff {
  const char* name;
  std::function<void(Node& zone, Node& ball)> off;
  std::function<void(Node& zone, Node& ball)> on;  // empty: cannot come back
};

void PrintTo(const SwitchOff& s, std::ostream* out) { *out << s.name; }

class SwitchingOff : public PhysicsTest, public ::testing::WithParamInterface<SwitchOff> {};

TEST_P(SwitchingOff, EndsTheOverlapSilently) {
  Node& zone = Zone("Zone");
  Node& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  ASSERT_EQ(Run().size(), 2u);

  GetParam().off(zone, ball);
  EXPECT_EQ(Run(3), Lines{});
  EXPECT_EQ(physics.OverlapCount(), 0u);
  if (!GetParam().on) return;

  GetParam().on(zone, ball);
  EXPECT_EQ(Run(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

const SwitchOff kSwitchOffs[] = {
    {"ZoneDisabled", [](Node& z, Node&) { z.GetComponent<BoxCollider>()->SetEnabled(false); },
     [](Node& z, Node&) { z.GetComponent<BoxCollider>()->SetEnabled(true); }},
    {"ZoneNodeDeactivated", [](Node& z, Node&) { z.SetActive(false); }, [](Node& z, Node&) { z.SetActive(true); }},
    {"BallColliderDisabled", [](Node&, Node& b) { b.GetComponent<SphereCollider>()->SetEnabled(false); },
     [](Node&, Node& b) { b.GetComponent<SphereCollider>()->SetEnabled(true); }},
    {"BallDeactivated", [](Node&, Node& b) { b.SetActive(false); }, [](Node&, Node& b) { b.SetActive(true); }},
    {"BallDestroyed", [](Node&, Node& b) { b.GetWorld().Destroy(b); }, {}},
    {"ZoneDestroyed", [](Node& z, Node&) { z.GetWorld().Destroy(z); }, {}},
};
INSTANTIATE_TEST_SUITE_P(Triggers, SwitchingOff, ::testing::ValuesIn(kSwitchOffs),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(TriggerTest, ABodyDestroyedBetweenTwoStepsOfOneFrameHasLeftAtTheSecond) {
  World fast(WorldSettings{.fixedStep = 1.0f / 120.0f});  // two steps a frame
  PhysicsWorld fastPhysics(fast);
  Node& zone = fast.CreateNode("Zone");
  zone.AddComponent<BoxCollider>().isTrigger = true;
  auto& log = zone.AddComponent<ZoneLog>();
  log.lines = &heard;
  zone.AddComponent<Destroyer>();
  fast.Spawn(zone);
  Node& ball = fast.CreateNode("Ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Body>().isKinematic = true;
  ball.AddComponent<ZoneLog>().lines = &heard;
  fast.Spawn(ball);
  fast.RunFrame(kFrame);
  // The ball's own components do not hear of a zone once the ball is gone.
  EXPECT_EQ(heard, Lines{"Zone enter Ball"});
}

TEST_F(TriggerTest, AColliderSwitchedOffByAReportEndsTheReportsOfItsPairs) {
  Node& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true, false);
  zone.AddComponent<SwitchesOffOthers>();
  world.Spawn(zone);
  Node& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  EXPECT_EQ(Run(), Lines{"Zone enter Ball"});
  EXPECT_FALSE(ball.GetComponent<SphereCollider>()->Enabled());
  EXPECT_EQ(Run(3), Lines{});
}

TEST_F(TriggerTest, ComponentsFindWhatTheOtherNodeCarriesByType) {
  Node& zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true, false);
  auto& counter = zone.AddComponent<CartCounter>();
  world.Spawn(zone);
  Node& cart = Ball("Cart", {0, 0, 0}, 0.5f, false, false);
  cart.AddComponent<Cart>();
  world.Spawn(cart);
  Ball("Other", {1, 0, 1}, 0.5f);
  Run();
  EXPECT_EQ(counter.carts, 1);
}

TEST_F(TriggerTest, CollidersFarOutOrNotANumberBreakNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Zone("Zone");
  Box("Everywhere", {0, 0, 0}, {1e7f, 2, 1e7f}, true);  // wider than the grid can hold
  Ball("Lost", {nan, 0, 0}, 0.5f);
  Ball("Far", {3e9f, 0, 0}, 0.5f);
  Ball("Ball", {0, 0, 0}, 0.5f);
  const Lines heardNow = Run();
  EXPECT_EQ(heardNow.size(), 4u);  // the ball in the zone and in the huge zone, heard by both
  for (const std::string& line : heardNow) {
    EXPECT_EQ(line.find("Lost"), std::string::npos) << line;
    EXPECT_EQ(line.find("Far"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace airport::testing
