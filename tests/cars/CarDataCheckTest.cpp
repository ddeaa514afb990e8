// Designer data the car desk cannot work with is refused when the scene loads, with one line that
// names the node, the component and the field: a car that never moves would hold the queue for
// good, and a car that never takes its place would stand at the spawn point while more follow.
#include <gtest/gtest.h>

#include <string>

#include "game/RegisterGameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTypes.h"

namespace airport {
namespace {

// A car desk that works: its queue of two places, cash stack, parking clips, zone, bar and
// spawner, and one car template.
constexpr const char* kCarScene = R"({
  "nodes": [
    {
      "name": "CarDesk",
      "components": [
        {"type": "CarCheckingDesk", "fields": {
          "carWaitingQueue": "CarDesk/Queue#CustomerWaitingQueue",
          "cashStackingManager": "CarDesk/Pile#StackingManager",
          "parkingAnimation": "CarDesk/Barrier#ClipPlayer"}},
        {"type": "CarCheckingUI", "fields": {"checkingDesk": "CarDesk#CarCheckingDesk", "fillBarProgress": "CarDesk/Bar#FillImage"}},
        {"type": "CarSpawnerManager", "fields": {
          "carCheckingDesk": "CarDesk#CarCheckingDesk", "carSP": "CarDesk/Spawn", "ExitPoint": "CarDesk/Exit",
          "carTemplateList": ["Car"]}}
      ],
      "children": [
        {"name": "Queue",
         "components": [{"type": "CustomerWaitingQueue", "fields": {"QueuePointList": ["CarDesk/Queue/P0#QueuePoint", "CarDesk/Queue/P1#QueuePoint"]}}],
         "children": [{"name": "P0", "components": [{"type": "QueuePoint"}]}, {"name": "P1", "components": [{"type": "QueuePoint"}]}]},
        {"name": "Pile", "components": [{"type": "StackingManager"}]},
        {"name": "Barrier", "components": [{"type": "ClipPlayer"}]},
        {"name": "Bar", "components": [{"type": "FillImage"}]},
        {"name": "Spawn"},
        {"name": "Exit"},
        {"name": "Zone", "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
          {"type": "CarCheckingTrigger", "fields": {"checkingDesk": "CarDesk#CarCheckingDesk"}}]}
      ]
    }
  ],
  "templates": [
    {"name": "Cash", "components": [{"type": "Stackable", "fields": {"StackableType": "Cash", "Value": 5}}]},
    {"name": "Car", "components": [
      {"type": "Car", "fields": {"cashTemplate": "Cash", "cashAmount": 4, "cashValue": 5}},
      {"type": "CarMover", "fields": {"_carSpeed": 6}},
      {"type": "CarState_Checking", "fields": {"m_Car": ".#Car", "m_CarMover": ".#CarMover"}},
      {"type": "CarStateManager", "fields": {"InitialState": ".#CarState_Checking"}}
    ]}
  ]
})";

// One broken variant of kCarScene: the first occurrence of from is replaced by to, and loading the
// result must give exactly message.
struct Spoil {
  const char* from;
  const char* to;
  const char* message;  // empty: the scene loads
};

TEST(CarDataChecks, RefuseWhatTheCarDeskCannotWorkWith) {
  // The first row changes nothing and must load, which shows that the errors in the other rows
  // come from their own edit. Since only the first match is replaced, from has to be long enough
  // to be found first in the right place. The zone's row includes the closing brackets for that
  // reason: CarCheckingUI holds the same checkingDesk text earlier in the scene, but a comma
  // follows it there. The row that lists Cash as a car names a template that does exist, so it
  // tests the required components and not a missing name.
  const Spoil spoils[] = {
      {"", "", ""},
      {R"("carWaitingQueue": "CarDesk/Queue#CustomerWaitingQueue")", R"("carWaitingQueue": null)",
       "t.json: CarDesk: CarCheckingDesk.carWaitingQueue: the car queue must be set"},
      {R"("cashStackingManager": "CarDesk/Pile#StackingManager")", R"("cashStackingManager": null)",
       "t.json: CarDesk: CarCheckingDesk.cashStackingManager: the stack for the cars' cash must be set"},
      {R"("carTemplateList": ["Car"])", R"("carTemplateList": [])",
       "t.json: CarDesk: CarSpawnerManager.carTemplateList: needs at least one car template"},
      {R"("carTemplateList": ["Car"])", R"("carTemplateList": ["Cash"])",
       "t.json: CarDesk: CarSpawnerManager.carTemplateList[0]: must be a car template (a Car, a CarStateManager "
       "and its CarState_Checking on its root)"},
      {R"("_carSpeed": 6)", R"("_carSpeed": 0)",
       "t.json: template Car: CarMover._carSpeed: must be above 0 and at most 1000, found 0"},
      {R"("cashAmount": 4)", R"("cashAmount": -1)",
       "t.json: template Car: Car.cashAmount: must lie in 0..1000, found -1"},
      {R"("cashTemplate": "Cash")", R"("cashTemplate": null)",
       "t.json: template Car: Car.cashTemplate: must be an item template (a Stackable on its root)"},
      {R"({"checkingDesk": "CarDesk#CarCheckingDesk"}}]})", R"({"checkingDesk": null}}]})",
       "t.json: CarDesk/Zone: CarCheckingTrigger.checkingDesk: the car desk this zone serves must be set"},
  };
  // Filled once and shared by all rows. The scene mixes game components with ClipPlayer,
  // BoxCollider and FillImage, so the platform's types are registered as well as the game's.
  ComponentRegistry registry;
  RegisterAnimTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterUiTypes(registry);
  RegisterGameTypes(registry);
  for (const Spoil& s : spoils) {
    // Names the replacement text in a failure, since the rows have no names of their own.
    SCOPED_TRACE(s.to);
    std::string scene = kCarScene;
    // An empty from is found at position 0 and replaces nothing with nothing, so the first row
    // passes through here unchanged.
    const std::size_t at = scene.find(s.from);
    // Text that is not found leaves the scene as it was, and the check below turns that into a
    // failure.
    if (at != std::string::npos) scene.replace(at, std::string(s.from).size(), s.to);
    // Both sides must agree: the scene may equal the original only when from is empty. If a later
    // edit to kCarScene breaks a row's search text, this compares false with true and ends the
    // test, instead of loading an intact scene and blaming the missing error on the loader.
    ASSERT_EQ(std::string(s.from).empty(), scene == kCarScene) << "the case's text is not in the scene";
    // A new world for each row, so nodes and templates from one load cannot affect the next.
    World world;
    // The whole string is compared, so the file name passed here, the node path or template name,
    // the component, the field and the wording all count. Changing a check's message means
    // changing its row too.
    EXPECT_EQ(LoadScene(world, registry, scene, "t.json").error, s.message);
  }
}

}  // namespace
}  // namespace airport
