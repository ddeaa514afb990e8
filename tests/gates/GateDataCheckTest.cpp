// Designer data the gate rooms cannot work with is refused, naming the field; a scene that holds
// such data is refused before anything starts.
#include <functional>

#include "game/RegisterGameTypes.h"
#include "game/agents/CustomerWaitingQueue.h"
#include "game/gates/GateTypes.h"
#include "game/gates/RoomEffectManager.h"
#include "game/toilets/ToiletTypes.h"
#include "game/toilets/WCRoom.h"
#include "platform/anim/AnimTypes.h"
#include "platform/scene/SceneLoader.h"
#include "tests/gates/GateFixture.h"

namespace airport::testing {
namespace {

// One way to break a component: the registered type name, the change that spoils it, and the exact
// message its check must return.
struct DataCase {
  const char* type;
  std::function<void(Component&)> spoil;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `DataCase`. A failing case is then printed readably rather than as raw bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.type << ": " << c.message; }

// The cast is unchecked, so a row's lambda must name the same class as the row's type string.
template <typename T>
T& As(Component& c) {
  return static_cast<T&>(c);
}

class GateDataChecks : public GateTest, public ::testing::WithParamInterface<DataCase> {
protected:
  // Sound data for the component under test, for its case to spoil.
  void Sound(Component& c) {
    // A helper room lends its skin, cash area and boarding point to whichever component is under
    // test. The component was created by name, so its class is found by casting.
    Room& room = MakeRoom("G1", 1);
    if (auto* r = dynamic_cast<Room*>(&c)) {
      r->SetCurrentSkin(*room.CurrentSkin());
      r->cashAreaTf = room.cashAreaTf;
      r->ReachTransform = room.ReachTransform;
    } else if (auto* manager = dynamic_cast<RoomManager*>(&c)) {
      // The busy and WC lists stay empty, which the check accepts; only a null entry is refused.
      manager->FreeRoomList = {&room};
    } else if (auto* effects = dynamic_cast<RoomEffectManager*>(&c)) {
      effects->m_Room = &room;
      effects->RoomCleanSign = room.cashAreaTf;
    } else if (auto* wc = dynamic_cast<WCRoom*>(&c)) {
      wc->WcWaitingQueue = &c.GetNode().AddComponent<CustomerWaitingQueue>();
    }
  }
};

// Each case checks the component twice, before and after spoiling it. The first check must pass,
// or the second could report something other than the spoiled field. The node is never spawned, as
// the check needs only the fields.
TEST_P(GateDataChecks, RefuseWhatCannotWork) {
  ComponentRegistry registry;
  RegisterGateTypes(registry);
  RegisterToiletTypes(registry);
  const ComponentType* type = registry.Find(GetParam().type);
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->check);
  Node& node = world.CreateNode("Node");
  Component& component = node.AddComponent(*type);
  Sound(component);
  EXPECT_EQ(type->check(component), "") << "the sound data is refused";
  GetParam().spoil(component);
  EXPECT_EQ(type->check(component), GetParam().message);
}

// Capacities of 2 and -1 fall on the wrong side of the limit of 3. For `FreeRoomList` the null
// follows a good room, so a check that stopped at the first entry would miss it.
const DataCase kDataCases[] = {
    {"Room", [](Component& c) { As<Room>(c).roomCapacity = 2; },
     "roomCapacity: a room holds at least 3 passengers, found 2"},
    {"Room", [](Component& c) { As<Room>(c).roomCapacity = -1; },
     "roomCapacity: a room holds at least 3 passengers, found -1"},
    {"Room", [](Component& c) { As<Room>(c).cashAreaTf = nullptr; }, "cashAreaTf: the cash area must be set"},
    {"Room", [](Component& c) { As<Room>(c).ReachTransform = nullptr; },
     "ReachTransform: where passengers board must be set"},
    {"RoomManager", [](Component& c) { As<RoomManager>(c).FreeRoomList.push_back(nullptr); },
     "FreeRoomList: every entry must name a room"},
    {"RoomManager", [](Component& c) { As<RoomManager>(c).BusyRoomList.push_back(nullptr); },
     "BusyRoomList: every entry must name a room"},
    {"RoomManager", [](Component& c) { As<RoomManager>(c).WCRoomList.push_back(nullptr); },
     "WCRoomList: every entry must name a room"},
    {"RoomEffectManager", [](Component& c) { As<RoomEffectManager>(c).m_Room = nullptr; },
     "m_Room: the room must be set"},
    {"RoomEffectManager", [](Component& c) { As<RoomEffectManager>(c).RoomCleanSign = nullptr; },
     "RoomCleanSign: the cleaning sign must be set"},
    {"WCRoom", [](Component& c) { As<WCRoom>(c).WcWaitingQueue = nullptr; },
     "WcWaitingQueue: the room's waiting queue must be set"},
};

// Runs the test once for each row, so a new row in the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Gates, GateDataChecks, ::testing::ValuesIn(kDataCases));

TEST_F(GateTest, ARoomWithoutASkinIsRefused) {
  Node& node = world.CreateNode("G");
  auto& room = node.AddComponent<Room>();
  // Both transforms may be the same node, since the check asks only that they are set. That leaves
  // the skin as the one missing field.
  room.cashAreaTf = room.ReachTransform = &node;
  EXPECT_EQ(ComponentTypeOf<Room>().check(room), "_currentSkin: the skin the room shows must be set");
}

// A gate of three seats, named by path as the scene file has it.
constexpr std::string_view kSceneWithGate = R"({
  "nodes": [{
    "name": "Airport",
    "children": [{
      "name": "Gate 1",
      "components": [{"type": "Room", "fields": {
        "RoomNumber": 1, "RoomKey": "Gate1", "roomCapacity": 3, "_currentSkin": "Airport/Gate 1/Skin#SkinManager",
        "cashAreaTf": "Airport/Gate 1/Cash", "ReachTransform": "Airport/Gate 1/Reach"}}],
      "children": [
        {"name": "Cash"}, {"name": "Reach"},
        {"name": "Skin", "components": [
          {"type": "ClipPlayer"},
          {"type": "SkinManager", "fields": {"m_Room": "Airport/Gate 1#Room", "SkinKey": "A",
            "openAnim": "Airport/Gate 1/Skin#ClipPlayer",
            "m_SkinSourceData": {"CashAwardAmount": 1, "CashDataList": [
              {"CashValueForEachCashList": [5]}, {"CashValueForEachCashList": [5]},
              {"CashValueForEachCashList": [5]}]}}}]}
      ]
    }]
  }]
})";

TEST_F(GateTest, ASceneWithABrokenRoomIsRefusedBeforeItStarts) {
  ComponentRegistry registry;
  RegisterAnimTypes(registry);
  RegisterGameTypes(registry);
  std::string text(kSceneWithGate);
  // The unbroken text is loaded first, into a world of its own. This proves the capacity is the
  // only fault in the second load, and keeps `world` empty for the checks on its roots.
  World sound;
  EXPECT_EQ(LoadScene(sound, registry, text, "gates.json").error, "");

  const std::string capacity = "\"roomCapacity\": 3";
  // The searched text must match the scene's spelling and spacing exactly; if it were not found,
  // `replace` would throw `std::out_of_range`.
  text.replace(text.find(capacity), capacity.size(), "\"roomCapacity\": 2");
  const SceneLoadResult result = LoadScene(world, registry, text, "gates.json");
  // The loader puts the file name, the node's path and the type in front of the message the
  // component's check returns.
  EXPECT_EQ(result.error, "gates.json: Airport/Gate 1: Room.roomCapacity: a room holds at least 3 passengers, found 2");
  EXPECT_TRUE(result.scene.roots.empty());
  // A refused load leaves no node behind, not even the sound ones around the broken room.
  EXPECT_TRUE(world.Roots().empty());
}

}  // namespace
}  // namespace airport::testing
