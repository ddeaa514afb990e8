// The designed plane of a gate (scenes/fragments/plane.json) in a small scene of one gate: it loads
// with the game's own component types, and a full plane flies a flight a player can watch.
#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ComponentTypes.h"
#include "platform/scene/SceneLoader.h"
#include "tests/planes/FlightLog.h"

namespace airport::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fragment's nodes: the entries of its "nodes" list, as text to go into a children list.
std::string FragmentNodes() {
  const std::string fragment = ReadFile(AIRPORT_PLANE_FRAGMENT);
  const std::size_t open = fragment.find('[');
  const std::size_t close = fragment.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return fragment.substr(open + 1, close - open - 1);
}

std::string RoomSkin(const std::string& key, bool active) {
  const std::string path = "Airport/Gate1/Skins/" + key;
  return R"({"name": ")" + key + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [
      {"type": "ClipPlayer"},
      {"type": "SkinManager", "fields": {"m_Room": "Airport/Gate1#Room", "SkinKey": ")" + key + R"(",
        "openAnim": ")" + path + R"(#ClipPlayer", "CleanableList": [")" + path + R"(/Floor#Cleanable"],
        "m_SkinSourceData": {"CashAwardAmount": 1, "CashDataList": [
          {"CashValueForEachCashList": [5]}, {"CashValueForEachCashList": [5]},
          {"CashValueForEachCashList": [5]}, {"CashValueForEachCashList": [5]}]}}}],
    "children": [{"name": "Floor", "components": [{"type": "Cleanable"}]}]})";
}

std::string RoomPair(const std::string& level, const std::string& a, const std::string& b) {
  const std::string skins = "Airport/Gate1/Skins/";
  std::string list = "\"" + skins + a + "#SkinManager\"";
  if (b != a) list += ", \"" + skins + b + "#SkinManager\"";
  return R"({"name": "Level)" + level + R"(", "components": [{"type": "RoomSkinManager", "fields": {
      "m_Room": "Airport/Gate1#Room", "LevelKey": "L)" + level + R"(",
      "skinChoice_A": ")" + skins + a + R"(#SkinManager", "skinChoice_B": ")" + skins + b + R"(#SkinManager",
      "SkinManagerList": [)" + list + R"(], "currentSkin": ")" + skins + a + R"(#SkinManager"}}]})";
}

// Gate 1 as the fragment expects it, with the fragment's nodes among its children.
std::string GateScene() {
  std::string panelParts;
  for (const char* part : {"A", "B", "TakeA", "TakeB"})
    panelParts += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "Button"}]},)";
  for (const char* part : {"StarsA", "CashA", "StarsB", "CashB", "Level"})
    panelParts += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "TextLabel"}]},)";
  panelParts += R"({"name": "Left", "components": [{"type": "Image"}]}, {"name": "Right", "components": [{"type": "Image"}]},
    {"name": "Body", "active": false})";
  const std::string panel = "Airport/Gate1/Panel/";
  return R"({"nodes": [{"name": "Airport", "children": [{"name": "Gate1",
    "components": [
      {"type": "Room", "fields": {"RoomNumber": 1, "RoomKey": "Gate1", "RoomArea": "Left", "roomCapacity": 4,
        "_currentSkin": "Airport/Gate1/Skins/Basic#SkinManager", "cashAreaTf": "Airport/Gate1/Cash",
        "ReachTransform": "Airport/Gate1/Reach", "m_RoomUpgradeManager": "Airport/Gate1#RoomUpgradeManager",
        "m_RoomXPManager": "Airport/Gate1/Panel#RoomXPManager", "m_Plane": "Airport/Gate1/Plane#Plane",
        "planePathManager": "Airport/Gate1/PlanePaths#PlanePathManager"}},
      {"type": "RoomUpgradeManager", "fields": {"m_Room": "Airport/Gate1#Room", "_maxLevel": 1,
        "RoomSkinManagerList": ["Airport/Gate1/Skins/Level0#RoomSkinManager", "Airport/Gate1/Skins/Level1#RoomSkinManager"]}}],
    "children": [
      {"name": "Cash"}, {"name": "Reach", "position": [-21, 0, 21.5]},
      {"name": "Skins", "children": [)" +
         RoomSkin("Basic", true) + "," + RoomSkin("Gold", false) + "," + RoomSkin("Teal", false) + "," +
         RoomPair("0", "Basic", "Basic") + "," + RoomPair("1", "Gold", "Teal") + R"(]},
      {"name": "Panel", "components": [
        {"type": "RoomUIManager", "fields": {"m_Room": "Airport/Gate1#Room", "UIPanel": ")" + panel + R"(Body",
          "ChoiceA_Button": ")" + panel + R"(A#Button", "ChoiceB_Button": ")" + panel + R"(B#Button",
          "ChoiceAGet_Button": ")" + panel + R"(TakeA#Button", "ChoiceBGet_Button": ")" + panel + R"(TakeB#Button",
          "StarAwardChoiceA_Text": ")" + panel + R"(StarsA#TextLabel", "CashAwardChoiceA_Text": ")" + panel + R"(CashA#TextLabel",
          "StarAwardChoiceB_Text": ")" + panel + R"(StarsB#TextLabel", "CashAwardChoiceB_Text": ")" + panel + R"(CashB#TextLabel",
          "levelRoom_Text": ")" + panel + R"(Level#TextLabel", "LeftImage": ")" + panel + R"(Left#Image",
          "RightImage": ")" + panel + R"(Right#Image",
          "RoomSkinManagerList": ["Airport/Gate1/Skins/Level0#RoomSkinManager", "Airport/Gate1/Skins/Level1#RoomSkinManager"]}},
        {"type": "RoomXPManager", "fields": {"m_RoomUIManager": "Airport/Gate1/Panel#RoomUIManager"}}],
        "children": [)" + panelParts + R"(]},
      )" + FragmentNodes() + R"(
    ]}]}]})";
}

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
    const SceneLoadResult result = LoadScene(world(), registry, GateScene(), "gate.json");
    ASSERT_EQ(result.error, "");
    SpawnScene(world(), result.scene);
    gate = GateOf(world());
  }
};

TEST_F(PlaneSceneTest, TheDesignedPlaneTurnsRollsLiftsOffIsGoneAWhileAndComesBackToItsGate) {
  ASSERT_FALSE(FragmentNodes().empty()) << AIRPORT_PLANE_FRAGMENT;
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
