// The designed plane (scenes/fragments/plane.json) joined with the gate upgrade's fragment into the
// upgrade's small scene of gate 1: it loads with the game's own component types, flies a flight a
// player can watch, and follows the upgrade's choice pressed on the panel's buttons.
#include <glm/geometric.hpp>

#include <algorithm>

#include "app/ComponentTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "tests/planes/FlightLog.h"
#include "tests/planes/GateScene.h"
#include "tests/support/GameAssets.h"
#include "tests/upgrades/SceneFragment.h"

namespace airport::testing {
namespace {

// Takes the designed plane through scene text, loader and running world. JoinedGateScene makes the
// text, Load starts a new run with it, and GateOf then collects the component pointers into the
// fixture's gate, which boarding, the flight log and the checks go through. A test therefore calls
// Load before it touches gate. The store is kept from one Load to the next, so a later run finds
// what an earlier one saved. The four-gate test goes without Load: it spawns its own scene and
// points gate at each plane in turn.
const std::string kPanel = "Airport/Game/Hud/Gate1Upgrade/Panel";

// The upgrade's scene and fragment with the plane's fragment joined in, the room naming its plane
// and paths.
std::string JoinedGateScene() {
  nlohmann::json scene = ReadJson(AIRPORT_UPGRADE_FIXTURES "/gate-upgrade-base.json");
  for (const char* fragment : {AIRPORT_FRAGMENTS "/gate-upgrade.json", AIRPORT_FRAGMENTS "/plane.json"}) {
    const nlohmann::json joined = ReadJson(fragment);
    JoinNodes(scene["nodes"], joined.value("nodes", nlohmann::json::array()));
    // A fragment without templates yields an empty array and adds nothing; the first push_back
    // makes the array if the scene has none.
    for (const nlohmann::json& t : joined.value("templates", nlohmann::json::array())) scene["templates"].push_back(t);
  }
  // Only a direct child of the first root node is looked at. Each link is text: the node's path,
  // then # and the component's type.
  for (nlohmann::json& gate : scene["nodes"][0]["children"])
    if (gate["name"] == "Gate1")
      for (nlohmann::json& component : gate["components"])
        if (component["type"] == "Room") {
          component["fields"]["m_Plane"] = "Airport/Gate1/Plane#Plane";
          component["fields"]["planePathManager"] = "Airport/Gate1/PlanePaths#PlanePathManager";
        }
  // The indented form puts a space after each colon, and the texts that Load searches for, such as
  // "moveSpeed": 20, count on it.
  return scene.dump(2);
}

// The parts of the loaded gate, for the fixture's passengers and log.
Gate GateOf(World& world, int number = 1) {
  // The gate and its Plane node are used without a null check, so this is called only after a load
  // that succeeded.
  Gate g;
  const std::string gate = "Airport/Gate" + std::to_string(number);
  g.room = world.FindByPath(gate)->GetComponent<Room>();
  // Read from the room's own link, as paths is below, so the checks work on what the loader
  // connected to the room.
  g.upgrade = g.room->m_RoomUpgradeManager;
  Node& planeNode = *world.FindByPath(gate + "/Plane");
  g.plane = planeNode.GetComponent<Plane>();
  g.mover = planeNode.GetComponent<PlaneMover>();
  g.manager = planeNode.GetComponent<PlaneManager>();
  g.effects = planeNode.GetComponent<PlaneEffectManager>();
  g.wait = planeNode.GetComponent<PlaneState_WaitForCustomer>();
  g.takeOff = planeNode.GetComponent<PlaneState_TakeOff>();
  g.land = planeNode.GetComponent<PlaneState_Land>();
  g.paths = g.room->planePathManager;
  return g;
}

class PlaneSceneTest : public PlaneTest {
protected:
  PlaneSceneTest() { RegisterComponentTypes(registry); }

  // A new run of the scene on the same store, with one piece of text replaced.
  std::string Load(const std::string& from = "", const std::string& to = "") {
    Restart();
    std::string text = JoinedGateScene();
    if (!from.empty()) {
      const std::size_t at = text.find(from);
      // Without this a renamed field would leave the scene whole, and the test would load an
      // unbroken plane.
      if (at == std::string::npos) return "the test's scene has no " + from;
      // Only the first occurrence changes; a second clip or field with the same text keeps its
      // value.
      text.replace(at, from.size(), to);
    }
    if (std::string problem = LoadWithAssets(world(), registry, text, "gate.json"); !problem.empty()) return problem;
    // Reached only when the load succeeded: after a refusal gate is not refilled and must not be
    // used.
    gate = GateOf(world());
    return "";
  }
  void Press(const std::string& button) { world().FindByPath(button)->GetComponent<Button>()->Click(); }
  bool Shown(const std::string& path) { return world().FindByPath(path)->ActiveInHierarchy(); }

  ComponentRegistry registry;
};

TEST_F(PlaneSceneTest, TheDesignedPlaneTurnsRollsLiftsOffIsGoneAWhileAndComesBackToItsGate) {
  ASSERT_EQ(Load(), "");
  FlightLog log(gate);
  Frames(1);
  // Taken before anyone boards: the distances below and the return to the gate are measured from
  // here.
  const glm::vec3 parking = gate.plane->GetNode().Position();
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Base");
  EXPECT_FALSE(Shown("Airport/Gate1/Plane/Level1")) << "only the level shown";

  Board(4);
  // At 60 frames a second the limit is 5400 frames, or 90 s.
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }, 60 * 90)) << log.Dump();
  const std::uint64_t takeOff = log.At("TakeOffEvent"), landed = log.At("LandEvent");
  float highest = 0.0f, farthest = 0.0f;
  std::uint64_t goneFrames = 0;  // far out of a player's sight
  for (std::uint64_t f = takeOff; f <= landed; ++f) {
    highest = std::max(highest, log.Position(f).y);
    const float away = glm::length(log.Position(f) - parking);
    farthest = std::max(farthest, away);
    // The comparison adds 1 or 0: a frame 61 units away counts, one at exactly 60 does not.
    goneFrames += away > 60.0f;
  }
  EXPECT_GE(highest, 25.0f) << "lifts off and climbs";
  EXPECT_GE(farthest, 150.0f);
  EXPECT_GE(goneFrames, 60u * 10) << "gone a while";
  // It turned south before rolling off, and into its parking heading after rolling back.
  const std::uint64_t turnEnd = log.At("TakeOff") + 1 + 30 + 41;
  // One frame for the upgrade test, 30 for 0.5 s, then 41 because the first of the turn's 42 steps
  // falls in its starting frame: the last is 72 frames after TakeOff. The dot product is taken
  // without its sign, as q and -q are the same rotation; the limit allows about 0.16 degrees.
  EXPECT_GT(std::abs(glm::dot(log.Rotation(turnEnd), EulerToQuat({0, 180, 0}))), 1.0f - 1e-6f);
  // Exactly equal, since the plane must not have begun to roll while it turned.
  EXPECT_EQ(log.Position(turnEnd), parking);
  EXPECT_LT(glm::length(gate.plane->GetNode().Position() - parking), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(gate.plane->GetNode().Rotation(), EulerToQuat({0, 90, 0}))), 1.0f - 1e-6f);
  EXPECT_FALSE(gate.room->IsClean()) << "the landing made the room dirty";
  const float flightSeconds = static_cast<float>(landed - takeOff) / 60.0f;
  EXPECT_GT(flightSeconds, 25.0f);
  EXPECT_LT(flightSeconds, 60.0f);
}

TEST_F(PlaneSceneTest, TheUpgradesChoiceOnThePanelIsTheChoiceOfThePlaneAndStaysForTheNextRun) {
  ASSERT_EQ(Load(), "");
  Frames(1);
  Press("Airport/Game/Hud/UpgradeGate1Button");
  // No frame has run since the press: level and skin change within the click itself.
  EXPECT_EQ(gate.manager->PlaneLevel(), 1);
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Lounge");
  EXPECT_FALSE(Shown("Airport/Gate1/Plane/Level0"));
  Frames(31);  // the panel shows after 0.5 s
  Press(kPanel + "/ChoiceB/Preview");
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Garden");
  EXPECT_TRUE(Shown("Airport/Gate1/Plane/Level1/Garden"));
  EXPECT_FALSE(Shown("Airport/Gate1/Plane/Level1/Lounge"));
  Press(kPanel + "/ChoiceB/Take");
  EXPECT_TRUE(gate.manager->CurrentPlaneSkin->IsSkinChosen);
  // The saved key is what the second run below depends on.
  EXPECT_TRUE(store.HasKey("Skin_Gate1Garden"));

  ASSERT_EQ(Load(), "");
  Frames(1);
  EXPECT_EQ(gate.manager->PlaneLevel(), 1);
  EXPECT_EQ(gate.manager->CurrentPlaneSkin->SkinKey, "Garden");
  EXPECT_TRUE(Shown("Airport/Gate1/Plane/Level1/Garden"));
  EXPECT_FALSE(Shown("Airport/Gate1/Plane/Level1/Lounge"));
  // The manager's seats must be those of the chosen skin, or passengers would sit where the hidden
  // Lounge has its seats.
  const Node& seat = *gate.manager->StayTransformList[0];
  const Node& sit = *world().FindByPath("Airport/Gate1/Plane/Level1/Garden/Sits/Sit0");
  EXPECT_LT(glm::length(seat.Position() - sit.Position()), 1e-4f);
}

TEST_F(PlaneSceneTest, ABrokenPlaneInTheSceneIsRefusedBeforeAnythingStarts) {
  EXPECT_EQ(Load("\"moveSpeed\": 20", "\"moveSpeed\": 0"),
            "gate.json: Airport/Gate1/Plane: PlaneMover.moveSpeed: must be above 0, found 0");
  // The world must be empty too: an error text alone would not show that nothing was spawned.
  EXPECT_EQ(world().FindByPath("Airport"), nullptr) << "nothing of the refused scene";
  // Load joins the text afresh, so the speed changed above is back at 20 and only the clip's name
  // is wrong.
  EXPECT_EQ(Load("\"name\": \"CloseLid\"", "\"name\": \"ShutLid\""),
            "gate.json: Airport/Gate1/Plane/Level0/Base: PlaneSkin.planeLidAnimation: needs a clip named \"CloseLid\"");
}

// Four gates of the designed plane in one scene fly at once, each its own cycle.
TEST_F(PlaneTest, FourDesignedPlanesFlyTheirOwnCyclesSideBySide) {
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  const SceneLoadResult result =
      LoadScene(world(), registry, GateScene(ReadJson(AIRPORT_FRAGMENTS "/plane.json"), 4), "gates.json");
  ASSERT_EQ(result.error, "");
  SpawnScene(world(), result.scene);
  Frames(1);
  std::vector<Gate> gates;
  for (int n = 1; n <= 4; ++n) gates.push_back(GateOf(world(), n));
  for (int n = 0; n < 4; ++n) {
    // Board works on the fixture's gate, so each gate is copied there first; the copies point to
    // the same components.
    gate = gates[static_cast<std::size_t>(n)];
    Board(4);
    Frames(60);  // a second apart
  }
  // All four must stand landed in the same frame, so the first plane back has to stay landed until
  // the last arrives.
  ASSERT_TRUE(RunUntil(
      [&] { return std::all_of(gates.begin(), gates.end(), [](const Gate& g) { return g.plane->IsLand; }); }, 60 * 90));
  Frames(1);  // the last passengers get off
  for (const Gate& g : gates) {
    EXPECT_EQ(g.plane->CapacityCounter(), 0) << g.room->RoomKey;
    EXPECT_FALSE(g.room->IsClean()) << g.room->RoomKey;
    EXPECT_TRUE(g.land->HasRoutines());
  }
  // The default of -1 tells a missing key from a saved level of 0.
  EXPECT_EQ(store.GetInt("PlaneLevel_Gate4Plane", -1), 0) << "each plane its own key";
}

}  // namespace
}  // namespace airport::testing
