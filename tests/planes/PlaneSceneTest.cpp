// The designed plane of a gate (scenes/fragments/plane.json) in a small scene of one gate: it loads
// with the game's own component types, and a full plane flies a flight a player can watch.
#include <glm/geometric.hpp>

#include <algorithm>

#include "app/ComponentTypes.h"
#include "platform/scene/SceneLoader.h"
#include "tests/planes/FlightLog.h"
#include "tests/planes/GateScene.h"

namespace airport::testing {
namespace {

// The gate of the loaded scene, for the fixture's passengers and log.
Gate GateOf(World& world) {
  Gate g;
  Node& gateNode = *world.FindByPath("Airport/Gate1");
  g.room = gateNode.GetComponent<Room>();
  g.upgrade = gateNode.GetComponent<RoomUpgradeManager>();
  Node& planeNode = *world.FindByPath("Airport/Gate1/Plane");
  g.plane = planeNode.GetComponent<Plane>();
  g.mover = planeNode.GetComponent<PlaneMover>();
  g.manager = planeNode.GetComponent<PlaneManager>();
  g.effects = planeNode.GetComponent<PlaneEffectManager>();
  g.wait = planeNode.GetComponent<PlaneState_WaitForCustomer>();
  g.takeOff = planeNode.GetComponent<PlaneState_TakeOff>();
  g.land = planeNode.GetComponent<PlaneState_Land>();
  g.paths = world.FindByPath("Airport/Gate1/PlanePaths")->GetComponent<PlanePathManager>();
  return g;
}

class PlaneSceneTest : public PlaneTest {
protected:
  void Load() {
    ComponentRegistry registry;
    RegisterComponentTypes(registry);
    const SceneLoadResult result =
        LoadScene(world(), registry, GateScene(ReadFile(AIRPORT_PLANE_FRAGMENT), 1), "gate.json");
    ASSERT_EQ(result.error, "");
    SpawnScene(world(), result.scene);
    gate = GateOf(world());
  }
};

TEST_F(PlaneSceneTest, TheDesignedPlaneTurnsRollsLiftsOffIsGoneAWhileAndComesBackToItsGate) {
  ASSERT_FALSE(FragmentNodes(ReadFile(AIRPORT_PLANE_FRAGMENT)).empty()) << AIRPORT_PLANE_FRAGMENT;
  ASSERT_NO_FATAL_FAILURE(Load());
  FlightLog log(gate);
  Frames(1);
  const glm::vec3 parking = gate.plane->GetNode().Position();
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Basic");
  EXPECT_FALSE(world().FindByPath("Airport/Gate1/Plane/Level1")->ActiveSelf()) << "only the level shown";

  Board(4);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }, 60 * 90)) << log.Dump();
  const std::uint64_t takeOff = log.At("TakeOffEvent"), landed = log.At("LandEvent");
  float highest = 0.0f, farthest = 0.0f;
  std::uint64_t goneFrames = 0;  // far out of a player's sight
  for (std::uint64_t f = takeOff; f <= landed; ++f) {
    highest = std::max(highest, log.Position(f).y);
    const float away = glm::length(log.Position(f) - parking);
    farthest = std::max(farthest, away);
    goneFrames += away > 60.0f;
  }
  EXPECT_GE(highest, 25.0f) << "lifts off and climbs";
  EXPECT_GE(farthest, 150.0f);
  EXPECT_GE(goneFrames, 60u * 10) << "gone a while";
  // It turned before rolling off, and turned into its parking heading after rolling back.
  const std::uint64_t turnEnd = log.At("TakeOff") + 1 + 30 + 41;
  EXPECT_GT(std::abs(glm::dot(log.Rotation(turnEnd), EulerToQuat({0, 180, 0}))), 1.0f - 1e-6f);
  EXPECT_EQ(log.Position(turnEnd), parking);
  EXPECT_LT(glm::length(gate.plane->GetNode().Position() - parking), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(gate.plane->GetNode().Rotation(), EulerToQuat({0, 90, 0}))), 1.0f - 1e-6f);
  EXPECT_FALSE(gate.room->IsClean()) << "the landing made the room dirty";
  const float flightSeconds = static_cast<float>(landed - takeOff) / 60.0f;
  EXPECT_GT(flightSeconds, 25.0f);
  EXPECT_LT(flightSeconds, 60.0f);
}

TEST_F(PlaneSceneTest, AnUpgradeOfTheDesignedGateShowsTheMatchingPlaneSkins) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Frames(1);
  gate.upgrade->UpgradeRoom();
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Gold");
  world().FindByPath("Airport/Gate1/Skins/Level1")->GetComponent<RoomSkinManager>()->SetChoiceB();
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Teal");
  EXPECT_TRUE(world().FindByPath("Airport/Gate1/Plane/Level1/Teal")->ActiveInHierarchy());
  EXPECT_FALSE(world().FindByPath("Airport/Gate1/Plane/Level1/Gold")->ActiveSelf());
  EXPECT_FALSE(world().FindByPath("Airport/Gate1/Plane/Level0")->ActiveSelf());
}

}  // namespace
}  // namespace airport::testing

namespace airport::testing {
namespace {

TEST_F(PlaneTest, ABrokenPlaneInTheSceneIsRefusedBeforeAnythingStarts) {
  std::string fragment = ReadFile(AIRPORT_PLANE_FRAGMENT);
  const std::string speed = "\"moveSpeed\": 20";
  ASSERT_NE(fragment.find(speed), std::string::npos);
  fragment.replace(fragment.find(speed), speed.size(), "\"moveSpeed\": 0");
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  const SceneLoadResult result = LoadScene(world(), registry, GateScene(fragment, 1), "gate.json");
  EXPECT_EQ(result.error, "gate.json: Airport/Gate1/Plane: PlaneMover.moveSpeed: must be above 0, found 0");
  EXPECT_TRUE(world().Roots().empty());
}

}  // namespace
}  // namespace airport::testing
