/*
 * Loads scenes written as JSON and checks both what they build and how they are refused. A fixture
 * document is loaded through a type registry into a world, then compared value by value with the
 * file and followed through its references and actions. Further tests add assets shared between
 * scenes, and a long table pairs faulty scenes with the exact message each must give. Loading and
 * starting are separate steps: nodes exist after a load, but become live only when spawned. A
 * refused scene must leave the world's nodes and templates as they were.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ValueJson.h"
#include "platform/scene/TextFile.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

using namespace scenetest;
using Json = nlohmann::json;

const std::filesystem::path kFixtures = AIRPORT_SCENE_FIXTURES;

// Yields an empty text when the file cannot be opened, which the JSON parser then rejects with an
// exception, so a missing fixture cannot pass for an empty scene.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets its own registry and world. The types are registered in the constructor, before
// any test body loads a scene, because the loader looks component and field names up in the
// registry.
class SceneLoaderTest : public ::testing::Test {
protected:
  SceneLoaderTest() { RegisterSceneTestTypes(registry); }

  LoadedScene LoadFixture() {
    SceneLoadResult result = LoadSceneFile(world, registry, kFixtures / "every_kind.json");
    EXPECT_EQ(result.error, "");
    return result.scene;
  }
  Node& At(std::string_view path) {
    Node* node = world.FindByPath(path);
    EXPECT_NE(node, nullptr) << path;
    return *node;
  }
  // Finds a component by node path and type. A base type may be asked for where the tests expect a
  // derived component, as with Room and BigRoom.
  template <typename T>
  T& Get(std::string_view path) {
    T* component = At(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  ComponentRegistry registry;
  World world;
};

// Numbers with a margin (rotations come back through a quaternion), everything else exactly.
bool SameJson(const Json& a, const Json& b) {
  // Numbers are compared before the types are, since the parser keeps whole and fractional numbers
  // as different types: a file's 1 and a written 1.0 must count as equal.
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SameJson(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // Equal sizes together with every key of a found in b mean that both have the same keys, so b
    // needs no walk of its own.
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.items())
      if (!b.contains(key) || !SameJson(value, b[key])) return false;
    return true;
  }
  return a == b;
}

Json Vec3Json(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
glm::vec3 ToVec3(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Walks the file's node objects beside the nodes they made and compares every value the file
// sets with what the loaded scene writes back.
void ExpectSameAsFile(const Json& file, const Node& node) {
  // Adds the node's path to any failure below. As the function calls itself for children, a
  // failure deep in the tree lists the whole chain of nodes.
  SCOPED_TRACE(node.Path());
  EXPECT_EQ(node.Name(), file["name"].get<std::string>());
  // A key the file leaves out is compared with its default: no tag, active, at the origin,
  // unrotated and at scale 1. This tests the loader's defaults along with the values that are
  // written.
  EXPECT_EQ(node.Tag(), file.value("tag", ""));
  EXPECT_EQ(node.ActiveSelf(), file.value("active", true));
  EXPECT_TRUE(SameJson(Vec3Json(node.LocalPosition()), file.value("position", Json::array({0, 0, 0}))));
  EXPECT_TRUE(SameJson(Vec3Json(node.LocalScale()), file.value("scale", Json::array({1, 1, 1}))));
  // A quaternion and its negative are the same rotation, so the absolute dot product is used: 1
  // means equal, whichever sign the loader arrived at.
  EXPECT_NEAR(std::abs(glm::dot(node.LocalRotation(),
                                EulerToQuat(ToVec3(file.value("rotation", Json::array({0, 0, 0})))))),
              1.0f, 1e-6f);

  const Json components = file.value("components", Json::array());
  // Must stop here on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(node.Components().size(), components.size());
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Component& component = *node.Components()[i];
    EXPECT_EQ(component.Type().name, components[i]["type"].get<std::string>());
    EXPECT_EQ(component.Enabled(), components[i].value("enabled", true));
    // Kept in a named variable because items() only refers to the object; looping over the items
    // of a temporary would read it after its end.
    const Json fields = components[i].value("fields", Json::object());
    for (const auto& [name, value] : fields.items()) {
      const FieldInfo* field = component.Type().FindField(name);
      ASSERT_NE(field, nullptr) << name;
      std::string written;
      // The field accessor takes a component that may be changed, hence the cast; here the value
      // is only read and written out as JSON. The node is handed along with it, and the text is
      // parsed again so that spacing and number format do not matter.
      AppendValueJson(written, *field->type, field->access(const_cast<Component*>(&component)), node);
      EXPECT_TRUE(SameJson(Json::parse(written), value)) << name << ": wrote " << written << ", file has " << value;
    }
  }
  const Json children = file.value("children", Json::array());
  ASSERT_EQ(node.Children().size(), children.size());
  // Children are paired by index, so the loader has to keep the order of the file as well as the
  // content.
  for (std::size_t i = 0; i < children.size(); ++i) ExpectSameAsFile(children[i], *node.Children()[i]);
}

TEST_F(SceneLoaderTest, EveryValueOfTheFileComesBackAsWritten) {
  const LoadedScene scene = LoadFixture();
  // The file is read a second time with a general JSON parser, so the expected values do not pass
  // through the loader under test.
  const Json file = Json::parse(ReadFile(kFixtures / "every_kind.json"));
  ASSERT_EQ(scene.roots.size(), file["nodes"].size());
  ASSERT_EQ(scene.templates.size(), file["templates"].size());
  for (std::size_t i = 0; i < scene.roots.size(); ++i) ExpectSameAsFile(file["nodes"][i], *scene.roots[i]);
  for (std::size_t i = 0; i < scene.templates.size(); ++i) ExpectSameAsFile(file["templates"][i], *scene.templates[i]);
}

TEST_F(SceneLoaderTest, ValuesAndReferencesLandInTheirFields) {
  LoadFixture();
  const Gauge& desk = Get<Gauge>("Airport/Desk");
  EXPECT_EQ(desk._mood, Mood::Busy);
  EXPECT_FLOAT_EQ(desk._ease.Evaluate(1.0f), 1.0f);
  // An empty inner list has to survive as an empty row; dropping it would shift the third row up.
  EXPECT_EQ(desk._grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(desk._payments.at(0).m_Pile, &At("Airport/Desk/Pile"));

  const Linker& linker = Get<Linker>("Airport/Desk");
  EXPECT_EQ(linker.m_Node, &At("Airport/Desk/Pile"));
  EXPECT_EQ(linker.m_Room, &Get<Room>("Airport/Gate 1"));
  EXPECT_EQ(linker.m_Gauge, &Get<Gauge>("Assets"));
  EXPECT_EQ(linker.m_Template.node, world.FindTemplate("Passenger"));
  // The list holds Room pointers, and its second entry is a BigRoom: a derived component is stored
  // under its base type, and the order of the file is kept.
  EXPECT_EQ(linker.m_Rooms, (std::vector<Room*>{&Get<Room>("Airport/Gate 1"), &Get<BigRoom>("Airport/Gate 2")}));
  // A reference that is not set ends up null rather than pointing at some node.
  EXPECT_EQ(linker.m_Payment.m_Pile, nullptr);

  EXPECT_FALSE(At("Airport/Desk/Pile").ActiveSelf());
  EXPECT_FALSE(Get<BigRoom>("Airport/Gate 2").Enabled());
}

TEST_F(SceneLoaderTest, ActionsCallTheirOperationsWithAndWithoutArgument) {
  LoadFixture();
  Linker& linker = Get<Linker>("Airport/Desk");
  // One call runs the whole list. The values read back below show that node, component, number and
  // text arguments each reached their operation.
  linker.OnDone.Invoke();
  EXPECT_EQ(Get<Room>("Airport/Gate 1").opened, 1);
  EXPECT_EQ(linker.adopted, &At("Airport/Desk/Pile"));
  EXPECT_EQ(linker.paired, &Get<BigRoom>("Airport/Gate 2"));
  EXPECT_EQ(linker.pings, 3);
  EXPECT_EQ(linker.weighed, 2.5f);
  EXPECT_EQ(linker.called, "Gate 1 boarding");
}

TEST_F(SceneLoaderTest, ReferencesInsideATemplatePointIntoEachCopy) {
  LoadFixture();
  const Node& tmpl = *world.FindTemplate("Passenger");
  // Two copies are made before either is examined, so a reference wrongly left in the template or
  // shared between copies would show as a wrong address.
  Node& first = world.Instantiate(tmpl);
  Node& second = world.Instantiate(tmpl);
  for (Node* copy : {&first, &second}) {
    Linker& linker = *copy->GetComponent<Linker>();
    Node& body = *copy->FindChild("Body");
    Node& hand = *body.FindChild("Hand");
    EXPECT_EQ(linker.m_Node, &hand);
    EXPECT_EQ(linker.m_Gauge, body.GetComponent<Gauge>());
    EXPECT_EQ(linker.m_Room, &Get<Room>("Airport/Gate 1"));  // a scene node stays itself
    // Another template is outside the one being copied, so this reference is left alone as well.
    EXPECT_EQ(linker.m_Template.node, world.FindTemplate("Cash"));
    // Actions must be redirected like fields. Each copy's hand is opened exactly once; had both
    // copies called the same room, one count would be 0 or 2.
    linker.OnDone.Invoke();
    EXPECT_EQ(linker.pings, 1);
    EXPECT_EQ(hand.GetComponent<Room>()->opened, 1);
    EXPECT_EQ(linker.adopted, &body);
  }
  // The template serves only as a pattern, and invoking the copies' actions must not reach back
  // into it.
  EXPECT_EQ(tmpl.GetComponent<Linker>()->pings, 0);
}

TEST_F(SceneLoaderTest, LoadingBuildsUnbornAndSpawningStartsTheScene) {
  LoadedScene scene = LoadFixture();
  Gauge& assets = Get<Gauge>("Assets");
  // After loading, the node can be found by path and its component holds its data, but it is not
  // live and its creation hook has not run.
  EXPECT_FALSE(At("Assets").IsLive());
  EXPECT_EQ(assets.created, 0);
  SpawnScene(world, scene);
  EXPECT_EQ(assets.created, 1);
  // Spawning the scene starts its nodes but not its templates, whose components stay unstarted.
  EXPECT_EQ(world.FindTemplate("Cash")->GetComponent<Gauge>()->created, 0);
}

TEST_F(SceneLoaderTest, AReferenceToABaseTypeFindsTheDerivedComponent) {
  // The gate carries a BigRoom, while the references ask for a Room. Both the field and the
  // action's target have to accept the derived type.
  const std::string text = R"({"nodes": [
    {"name": "Gate", "components": [{"type": "BigRoom"}]},
    {"name": "Desk", "components": [{"type": "Linker", "fields": {
      "m_Room": "Gate#Room",
      "OnDone": [{"target": "Gate#Room", "operation": "Open"}]}}]}]})";
  ASSERT_EQ(LoadScene(world, registry, text, "t.json").error, "");
  Linker& linker = Get<Linker>("Desk");
  EXPECT_EQ(linker.m_Room, &Get<BigRoom>("Gate"));
  linker.OnDone.Invoke();
  EXPECT_EQ(Get<BigRoom>("Gate").opened, 1);
}

TEST_F(SceneLoaderTest, NodesMayShareANameThatNoReferenceUses) {
  const std::string text = R"({"nodes": [{"name": "Queue", "children": [
    {"name": "Point", "position": [0, 0, 1]}, {"name": "Point", "position": [0, 0, 2]}]}]})";
  // A repeated path is an error only when something refers to it; the refusal table below has the
  // opposite case, where a field names a path that two nodes share.
  const SceneLoadResult result = LoadScene(world, registry, text, "t.json");
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(result.scene.roots.at(0)->Children().size(), 2u);
}

// Shared assets loaded first: a later scene names their nodes as its own, from its nodes, its
// actions and its templates, and its checks, made apart from the world, see them too.
class SharedAssetsTest : public SceneLoaderTest {
protected:
  SharedAssetsTest() {
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the next line loads it.
    std::ofstream(temp.Path() / "assets.json")
        << R"({"nodes": [{"name": "Assets", "children": [{"name": "Vault", "components": [{"type": "Room"}]}]}]})";
    EXPECT_EQ(LoadSharedAssets(world, registry, temp.Path() / "assets.json", assets), "");
  }

  // The folder is made before the constructor's body writes into it, and it lasts as long as the
  // fixture.
  testing::TempDir temp;
  SharedAssets assets;
};

TEST_F(SharedAssetsTest, AScenesReferencesNameTheAssetsNodesAsTheirOwn) {
  const std::string text = R"({"nodes": [{"name": "Desk", "components": [{"type": "Linker", "fields": {
      "m_Room": "Assets/Vault#Room", "m_Node": "Assets",
      "OnDone": [{"target": "Assets/Vault#Room", "operation": "Open"}]}}]}],
    "templates": [{"name": "Cart", "components": [{"type": "Linker", "fields": {"m_Room": "/Assets/Vault#Room"}}]}]})";
  // Passing the assets is what lets the scene name their nodes; their being in the same world is
  // not enough, as the next test shows.
  const SceneLoadResult result = LoadScene(world, registry, text, "t.json", &assets);
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(assets.scene.roots.size(), 1u);
  EXPECT_EQ(world.Roots().size(), 2u) << "the assets once, the scene beside them";
  Room& vault = Get<Room>("Assets/Vault");
  Linker& linker = Get<Linker>("Desk");
  EXPECT_EQ(linker.m_Room, &vault);
  EXPECT_EQ(linker.m_Node, assets.scene.roots[0]);
  linker.OnDone.Invoke();
  EXPECT_EQ(vault.opened, 1);
  // Inside a template a plain path is searched for in that template only. The leading slash makes
  // this one start from the scene's roots, so the copy points at the shared vault itself and not
  // at a copy of it.
  EXPECT_EQ(world.Instantiate(*world.FindTemplate("Cart")).GetComponent<Linker>()->m_Room, &vault);
}

TEST_F(SharedAssetsTest, APathOfBothTheSceneAndTheAssetsNamesNeitherAndWithoutTheAssetsNone) {
  // This scene brings its own Assets/Vault beside the shared one. Neither takes precedence: the
  // reference is refused as ambiguous instead of silently picking one.
  const std::string own = R"({"nodes": [{"name": "Assets", "children": [{"name": "Vault", "components": [{"type": "Room"}]}]},
    {"name": "Desk", "components": [{"type": "Linker", "fields": {"m_Room": "Assets/Vault#Room"}}]}]})";
  EXPECT_EQ(LoadScene(world, registry, own, "t.json", &assets).error,
            R"(t.json: Desk: Linker.m_Room: "Assets/Vault" names more than one node)");
  const std::string theirs = R"({"nodes": [{"name": "Desk", "components": [{"type": "Linker", "fields": {"m_Room": "Assets/Vault#Room"}}]}]})";
  // The same world still holds the assets here, but the call does not pass them, so the path is
  // unknown.
  EXPECT_EQ(LoadScene(world, registry, theirs, "t.json").error, R"(t.json: Desk: Linker.m_Room: no node "Assets/Vault")");
  EXPECT_EQ(world.FindByPath("Desk"), nullptr) << "refused scenes build nothing";

  // The checks alone, as a loading thread runs them: they build the assets again in their own world.
  const JsonDocument doc(theirs);
  // Only the file name and the document are given, and the list of built nodes is left empty. The
  // check takes no world, so it cannot rely on nodes already built and works from the document
  // alone.
  const SharedAssets documentOnly{assets.fileName, assets.document, {}};
  EXPECT_EQ(CheckScene(registry, doc, "t.json", &documentOnly), "");
  EXPECT_EQ(CheckScene(registry, doc, "t.json"), R"(t.json: Desk: Linker.m_Room: no node "Assets/Vault")");
}

TEST_F(SceneLoaderTest, AssetsThatCannotBeLoadedAreRefusedWithTheirFileName) {
  testing::TempDir temp;
  // The JSON is well formed but the capacity of 1 is below the room's minimum of 3, so the refusal
  // comes from the component's own data check.
  std::ofstream(temp.Path() / "assets.json") << R"({"nodes": [{"name": "Assets", "components": [{"type": "Room", "fields": {"_capacity": 1}}]}]})";
  SharedAssets assets;
  const std::string file = (temp.Path() / "assets.json").string();
  EXPECT_EQ(LoadSharedAssets(world, registry, temp.Path() / "assets.json", assets),
            file + ": Assets: Room._capacity: a room holds at least 3 passengers, found 1");
  // Only the start is compared, up to the colon after the file's path, because the reason that
  // follows is left open here.
  EXPECT_EQ(LoadSharedAssets(world, registry, temp.Path() / "none.json", assets).rfind(temp.Path().string() + "/none.json: ", 0), 0u);
  EXPECT_TRUE(world.Roots().empty());
  // The document stays unset after both failures, so a caller is not left with assets that were
  // only half loaded.
  EXPECT_EQ(assets.document, nullptr);
}

// One row of the refusal table: a label for failures, the scene's text and the complete message.
// The last two are strings, not literals, because the deep nesting row builds both at run time.
struct Refusal {
  const char* what;
  std::string scene;
  std::string message;
};

// Opens the given number of nodes inside each other, then closes as many. Nested(2) is a list with
// one N holding one N, whose own list of children is empty.
std::string Nested(int depth) {
  std::string text = R"({"nodes": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// The path consists of 100 names, the deepest level allowed. The node at level 101 is refused
// before its name is used, so it is given by its place in its parent's list, children[0].
std::string TooDeepMessage() {
  std::string path = "N";
  for (int i = 1; i < 100; ++i) path += "/N";
  return "t.json: " + path + "/children[0]: nodes nested deeper than 100";
}

TEST_F(SceneLoaderTest, RefusesBadDataWithOneMessageAndLeavesTheWorldAsItWas) {
  // Messages run from the file name to the node, then the component and field, with indexes for
  // list entries. A node without a usable name is given by its place, such as nodes[1]. Number
  // rows probe the limits: 4.0 counts as whole while 4.25 does not, 3000000000 exceeds a 32-bit
  // signed integer's 2147483647, and 1e39 is beyond the largest float, about 3.4e38. Template rows
  // put the word template before the path.
  const Refusal refusals[] = {
      {"not an object", "[]", R"(t.json: expected an object with "nodes" and "templates", found a list)"},
      {"unknown top-level key", R"({"nodez": []})", R"(t.json: unknown key "nodez" (known: nodes, templates))"},
      {"nodes not a list", R"({"nodes": {}})", "t.json: nodes: expected a list of nodes, found an object"},
      {"templates not a list", R"({"nodes": [{"name": "A", "components": [{"type": "Room"}]}], "templates": 3})",
       "t.json: templates: expected a list of nodes, found 3"},
      {"node without a name", R"({"nodes": [{"name": "A"}, {"tag": "x"}]})", R"(t.json: nodes[1]: a node needs a "name")"},
      {"child without a name", R"({"nodes": [{"name": "A", "children": [{}]}]})", R"(t.json: A/children[0]: a node needs a "name")"},
      {"name with a slash", R"({"nodes": [{"name": "A/B"}]})",
       R"(t.json: nodes[0]: name: expected a name that is not empty, "." or ".." and has no '/' or '#', found "A/B")"},
      {"name not a text", R"({"nodes": [{"name": 5}]})",
       R"(t.json: nodes[0]: name: expected a name that is not empty, "." or ".." and has no '/' or '#', found 5)"},
      {"key given twice", R"({"nodes": [{"name": "A", "components": [{"type": "Room", "fields": {"_capacity": 4, "_capacity": 5}}]}]})",
       "t.json: A: Room._capacity: given twice"},
      {"node key given twice", R"({"nodes": [{"name": "A", "tag": "x", "tag": "y"}]})", R"(t.json: A: key "tag" given twice)"},
      {"whole number written with a fraction part of zero is fine, but not a fraction",
       R"({"nodes": [{"name": "A", "components": [{"type": "Room", "fields": {"_capacity": 4.0}}, {"type": "Room", "fields": {"_capacity": 4.25}}]}]})",
       "t.json: A: Room._capacity: expected a whole number, found 4.25"},
      {"unknown node key", R"({"nodes": [{"name": "A", "colour": 1}]})",
       R"(t.json: A: unknown key "colour" (known: name, tag, active, position, rotation, scale, components, children))"},
      {"short position", R"({"nodes": [{"name": "A", "position": [1, 2]}]})",
       "t.json: A: position: expected a list of 3 numbers, found a list"},
      {"angle not a number", R"({"nodes": [{"name": "A", "rotation": [0, "90", 0]}]})",
       "t.json: A: rotation[1]: expected a number, found a text"},
      {"unknown component", R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Lamp"}]}]}]})",
       "t.json: A/B: Lamp: unknown component type"},
      {"component without a type", R"({"nodes": [{"name": "A", "components": [{"fields": {}}]}]})",
       R"(t.json: A: components[0]: a component needs a "type")"},
      {"unknown field", R"({"nodes": [{"name": "A", "components": [{"type": "Room", "fields": {"_capacty": 4}}]}]})",
       "t.json: A: Room._capacty: unknown field (fields: _capacity)"},
      {"text for a number", R"({"nodes": [{"name": "A", "components": [{"type": "Room", "fields": {"_capacity": "four"}}]}]})",
       "t.json: A: Room._capacity: expected a whole number, found a text"},
      {"fraction for a whole number", R"({"nodes": [{"name": "A", "components": [{"type": "Room", "fields": {"_capacity": 3.5}}]}]})",
       "t.json: A: Room._capacity: expected a whole number, found 3.5"},
      {"whole number too large", R"({"nodes": [{"name": "A", "components": [{"type": "Room", "fields": {"_capacity": 3000000000}}]}]})",
       "t.json: A: Room._capacity: whole number out of range, found 3000000000"},
      {"number too large", R"({"nodes": [{"name": "A", "components": [{"type": "Gauge", "fields": {"_speed": 1e39}}]}]})",
       "t.json: A: Gauge._speed: number out of range, found 1e+39"},
      {"enabled not a bool", R"({"nodes": [{"name": "A", "components": [{"type": "Room", "enabled": 1}]}]})",
       "t.json: A: Room.enabled: expected true or false, found 1"},
      {"field inside a record inside a list",
       R"({"nodes": [{"name": "A", "components": [{"type": "Gauge", "fields": {"_payments": [{}, {"amount": "x"}]}}]}]})",
       "t.json: A: Gauge._payments[1].amount: expected a whole number, found a text"},
      {"unknown record field",
       R"({"nodes": [{"name": "A", "components": [{"type": "Gauge", "fields": {"_payments": [{"sum": 1}]}}]}]})",
       "t.json: A: Gauge._payments[0].sum: unknown field of Payment (fields: amount, kind, m_Pile)"},
      {"unknown enum name", R"({"nodes": [{"name": "A", "components": [{"type": "Gauge", "fields": {"_mood": "Angry"}}]}]})",
       R"(t.json: A: Gauge._mood: expected one of "Calm" "Busy" "Closed", found "Angry")"},
      {"curve key without a time",
       R"({"nodes": [{"name": "A", "components": [{"type": "Gauge", "fields": {"_ease": [{"value": 1}]}}]}]})",
       R"(t.json: A: Gauge._ease[0]: a key needs a "time" and a "value")"},
      {"node that does not exist", R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"m_Node": "Nowhere"}}]}]})",
       R"(t.json: A: Linker.m_Node: no node "Nowhere")"},
      {"path that two nodes share",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"m_Node": "B"}}]}, {"name": "B"}, {"name": "B"}]})",
       R"(t.json: A: Linker.m_Node: "B" names more than one node)"},
      {"component missing on the node",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"m_Room": "A#Room"}}]}]})",
       R"(t.json: A: Linker.m_Room: "A" has no Room)"},
      {"component of another type",
       R"({"nodes": [{"name": "A", "components": [{"type": "Gauge"}, {"type": "Linker", "fields": {"m_Room": "A#Gauge"}}]}]})",
       R"(t.json: A: Linker.m_Room: "A#Gauge" is not a Room)"},
      {"unknown type in a reference",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"m_Room": "A#Lamp"}}]}]})",
       R"(t.json: A: Linker.m_Room: unknown component type "Lamp" in "A#Lamp")"},
      {"component reference without a type",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"m_Rooms": ["A"]}}]}]})",
       R"(t.json: A: Linker.m_Rooms[0]: expected "node/path#Room" or null, found "A")"},
      {"template that does not exist",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"m_Template": "Ghost"}}]}]})",
       R"(t.json: A: Linker.m_Template: no template "Ghost")"},
      {"path outside its template",
       R"({"templates": [{"name": "P", "components": [{"type": "Linker", "fields": {"m_Node": "Hand"}}]}]})",
       R"(t.json: template P: Linker.m_Node: no node "Hand" in template "P")"},
      {"unknown operation",
       R"({"nodes": [{"name": "A", "components": [{"type": "Room"}, {"type": "Linker", "fields": {"OnDone": [{"target": "A#Room", "operation": "Explode"}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].operation: Room has no operation "Explode" (operations: Open, Close))"},
      {"operation without its argument",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Adopt"}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].argument: "Adopt" needs an argument: a node path)"},
      {"argument for an operation that takes none",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Ping", "argument": "A"}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0]: "Ping" takes no argument)"},
      {"argument of the wrong type",
       R"({"nodes": [{"name": "A", "components": [{"type": "Gauge"}, {"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Pair", "argument": "A#Gauge"}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].argument: "A#Gauge" is not a Room)"},
      {"number argument missing",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Count", "argument": null}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].argument: "Count" needs an argument: a whole number)"},
      {"fraction for a whole number argument",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Count", "argument": 1.5}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].argument: expected a whole number, found 1.5)"},
      {"text for a number argument",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Weigh", "argument": "heavy"}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].argument: expected a number, found a text)"},
      {"number for a text argument",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "A#Linker", "operation": "Call", "argument": 7}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].argument: expected a text, found 7)"},
      {"action target that does not resolve",
       R"({"nodes": [{"name": "A", "components": [{"type": "Linker", "fields": {"OnDone": [{"target": "B#Room", "operation": "Open"}]}}]}]})",
       R"(t.json: A: Linker.OnDone[0].target: no node "B")"},
      {"data check of a component", R"({"nodes": [{"name": "Gate", "components": [{"type": "Room", "fields": {"_capacity": 2}}]}]})",
       "t.json: Gate: Room._capacity: a room holds at least 3 passengers, found 2"},
      {"data check inside a template",
       R"({"templates": [{"name": "P", "children": [{"name": "R", "components": [{"type": "Room", "fields": {"_capacity": 1}}]}]}]})",
       "t.json: template P/R: Room._capacity: a room holds at least 3 passengers, found 1"},
      {"nodes nested too deep", Nested(101), TooDeepMessage()},
  };
  for (const Refusal& r : refusals) {
    // A new world for each row, so the checks for emptiness speak of this scene only and a failing
    // row cannot disturb the next.
    World fresh;
    const SceneLoadResult result = LoadScene(fresh, registry, r.scene, "t.json");
    // The whole text is compared, which also proves that just one problem is reported, even where
    // a scene could be faulted in several ways.
    EXPECT_EQ(result.error, r.message) << r.what;
    EXPECT_TRUE(fresh.Roots().empty()) << r.what;
    EXPECT_TRUE(fresh.Templates().empty()) << r.what;
  }
}

TEST_F(SceneLoaderTest, ARefusalFoundLastLeavesTheScenesAlreadyLoaded) {
  LoadFixture();
  const std::size_t roots = world.Roots().size();
  const std::size_t templates = world.Templates().size();
  // X comes first and is sound, Y fails its data check. If nodes were added to the world as they
  // were read, X would remain behind after the refusal.
  const std::string text = R"({"nodes": [{"name": "X", "components": [{"type": "Gauge"}]},
                                         {"name": "Y", "components": [{"type": "Room", "fields": {"_capacity": 0}}]}],
                              "templates": [{"name": "Z"}]})";
  EXPECT_EQ(LoadScene(world, registry, text, "t.json").error,
            "t.json: Y: Room._capacity: a room holds at least 3 passengers, found 0");
  // Equal counts show both that the fixture's nodes survived and that neither X nor Z was added.
  EXPECT_EQ(world.Roots().size(), roots);
  EXPECT_EQ(world.Templates().size(), templates);
}

TEST_F(SceneLoaderTest, BrokenJsonIsRefusedWithItsPlace) {
  using namespace std::string_literals;
  struct Case {
    // A string, since several cases contain a zero byte; a plain character pointer would end there
    // and hide the very part under test. The s suffix on those literals keeps their full length.
    std::string text;
    // Positions count from 1. The text {"nodes": []} is 13 characters long, so a zero byte right
    // after it is reported at column 14, and an x after one space at column 15.
    const char* start;  // of the message
  };
  const Case cases[] = {
      {"{\"nodes\": [\n  {\"name\": \"A\",}\n]}", "t.json: line 2, column 16: syntax error"},
      // Text after the end of the scene.
      {"{\"nodes\": []}\n{\"nodes\": []}", "t.json: line 2, column 1: syntax error"},
      {"{\"nodes\": []} x", "t.json: line 1, column 15: syntax error"},
      {"{\"nodes\": []}\0"s, "t.json: line 1, column 14: unexpected NUL byte"},
      {"{\"nodes\": []}\n\0{\"nodes\": [{\"name\": \"Hidden\"}]}"s, "t.json: line 2, column 1: unexpected NUL byte"},
      {"{\"nodes\": [{\"name\": \"A\0B\"}]}"s, "t.json: line 1, column 23: unexpected NUL byte"},
  };
  for (const Case& c : cases) {
    const SceneLoadResult result = LoadScene(world, registry, c.text, "t.json");
    EXPECT_EQ(result.error.rfind(c.start, 0), 0u) << result.error;
    EXPECT_TRUE(world.Roots().empty());
  }
}

TEST_F(SceneLoaderTest, AFileThatCannotBeReadIsRefusedWithItsName) {
  testing::TempDir temp;
  const std::filesystem::path pipe = temp.Path() / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // nobody writes to it: reading would wait for ever
  // Sparse files: "{}" and then zeros.
  const std::filesystem::path huge = temp.Path() / "huge.json", largest = temp.Path() / "largest.json";
  // Both start as two real bytes and are then stretched, which reads back as zeros without having
  // to write 64 MB of content.
  for (const auto& file : {huge, largest}) testing::WriteFileBytes(file, "{}");
  // One byte past the cap is refused for its size alone. The file of exactly the cap's size is
  // still read, so the two together pin down the limit.
  std::filesystem::resize_file(huge, kMaxTextFileBytes + 1);
  std::filesystem::resize_file(largest, kMaxTextFileBytes);

  struct Case {
    std::filesystem::path file;
    const char* reason;
  };
  // A folder, a device and a pipe can all be opened by path yet are no scene files. /dev/zero
  // never ends and the pipe never delivers, so the loader has to look at the kind of file before
  // it reads.
  const Case cases[] = {
      {kFixtures / "none.json", "No such file or directory"},
      {kFixtures, "Is a directory"},
      {"/dev/zero", "not a regular file"},
      {pipe, "not a regular file"},
      {huge, "larger than 64 MB"},
  };
  for (const Case& c : cases) {
    const SceneLoadResult result = LoadSceneFile(world, registry, c.file);
    // The reason follows the complete path as it was given, so the same wording holds for a
    // missing file, a wrong kind of file and one that is too large.
    EXPECT_EQ(result.error, c.file.string() + ": cannot read the file: " + c.reason);
  }
  // At the cap the file is read (and here refused for what it holds).
  EXPECT_EQ(LoadSceneFile(world, registry, largest).error.rfind(largest.string() + ": line 1, column 3: unexpected NUL byte", 0), 0u);
}

}  // namespace
}  // namespace airport
