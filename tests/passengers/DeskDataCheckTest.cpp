// Designer data the desk cannot work with is refused when the scene loads, with one line that names
// the node, the component and the field.
#include <gtest/gtest.h>

#include <string>

#include "game/RegisterGameTypes.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTypes.h"

namespace airport {
namespace {

// A desk that works: its rooms, a queue of three places, its cash pile, one exit, its zone and
// its display, and the player's check-in times.
constexpr const char* kDeskScene = R"({
  "nodes": [
    {"name": "Rooms", "components": [{"type": "RoomManager"}]},
    {"name": "Exit"},
    {
      "name": "Desk",
      "components": [
        {
          "type": "DeskManager",
          "fields": {
            "roomManager": "Rooms#RoomManager",
            "waitingQueue": "Desk/Queue#CustomerWaitingQueue",
            "deskCashArea": "Desk/Pile#DeskCashAreaManager",
            "ExitPointList": ["Exit"]
          }
        },
        {
          "type": "CheckingUI",
          "fields": {
            "m_DeskManager": "Desk#DeskManager",
            "m_ChekingTrigger": "Desk/Zone#CheckingTrigger",
            "progressBar": "Desk/Bar#FillImage",
            "groundUIPanelTf": "Desk/Zone/Panel",
            "_animationCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]
          }
        }
      ],
      "children": [
        {
          "name": "Queue",
          "components": [{"type": "CustomerWaitingQueue", "fields": {"QueuePointList": [
            "Desk/Queue/P0#QueuePoint", "Desk/Queue/P1#QueuePoint", "Desk/Queue/P2#QueuePoint"]}}],
          "children": [
            {"name": "P0", "components": [{"type": "QueuePoint"}]},
            {"name": "P1", "components": [{"type": "QueuePoint"}]},
            {"name": "P2", "components": [{"type": "QueuePoint"}]}
          ]
        },
        {
          "name": "Pile",
          "components": [
            {"type": "StackingManager"},
            {"type": "DeskCashAreaManager", "fields": {"m_StackingManager": "Desk/Pile#StackingManager"}}
          ]
        },
        {
          "name": "Zone",
          "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "CheckingTrigger", "fields": {"m_DeskManager": "Desk#DeskManager"}}
          ],
          "children": [{"name": "Panel"}]
        },
        {"name": "Bar", "components": [{"type": "FillImage"}]}
      ]
    },
    {"name": "Player", "components": [{"type": "CashierProvider", "fields": {"CashierDuration": 1, "ParkingCashierDur": 2}}]}
  ]
})";

// One edit to the working desk scene and the exact error that loading the edited scene must give.
struct Spoil {
  // Must match the scene text character for character, and only its first occurrence is edited.
  // The desk reference under m_DeskManager occurs twice, so those cases carry the punctuation
  // around it: the trailing comma picks the CheckingUI field, the braces pick the zone's.
  const char* from;
  // Empty cuts the matched text out, which is how the queue drops from three places to two.
  const char* to;
  const char* message;  // empty: the scene loads
};

// Starts from a fresh copy of the good scene on each call, so edits never add up and a case holds
// a single fault.
std::string Spoiled(const Spoil& s) {
  std::string scene = kDeskScene;
  // An empty search text is found at position 0, where replacing zero characters with nothing
  // leaves the scene as it was.
  const std::size_t at = scene.find(s.from);
  // Without the npos test, replace would throw std::out_of_range. A text that is not found returns
  // the scene unedited, and the test's own assertion reports it.
  if (at != std::string::npos) scene.replace(at, std::string(s.from).size(), s.to);
  return scene;
}

TEST(DeskDataChecks, RefuseWhatTheDeskCannotWorkWith) {
  // The first case leaves the scene alone and expects no error, which shows that the later errors
  // come from the edits. Indexes in messages count from zero: with the list Exit, null it is exit
  // 1 that is not set.
  const Spoil spoils[] = {
      {"", "", ""},
      {R"("roomManager": "Rooms#RoomManager")", R"("roomManager": null)",
       "t.json: Desk: DeskManager.roomManager: the rooms the desk fills must be set"},
      {R"("waitingQueue": "Desk/Queue#CustomerWaitingQueue")", R"("waitingQueue": null)",
       "t.json: Desk: DeskManager.waitingQueue: the desk queue must be set"},
      {R"(, "Desk/Queue/P2#QueuePoint")", "",
       "t.json: Desk: DeskManager.waitingQueue: the desk queue needs at least 3 places, or no check-in ever "
       "begins"},
      {R"("deskCashArea": "Desk/Pile#DeskCashAreaManager")", R"("deskCashArea": null)",
       "t.json: Desk: DeskManager.deskCashArea: the desk's cash pile must be set"},
      {R"("ExitPointList": ["Exit"])", R"("ExitPointList": ["Exit", null])",
       "t.json: Desk: DeskManager.ExitPointList: exit 1 is not set"},
      {R"({"m_DeskManager": "Desk#DeskManager"}})", R"({"m_DeskManager": null}})",
       "t.json: Desk/Zone: CheckingTrigger.m_DeskManager: the desk this zone serves must be set"},
      {R"("m_DeskManager": "Desk#DeskManager",)", R"("m_DeskManager": null,)",
       "t.json: Desk: CheckingUI.m_DeskManager: the desk whose check-ins it shows must be set"},
      {R"("m_ChekingTrigger": "Desk/Zone#CheckingTrigger")", R"("m_ChekingTrigger": null)",
       "t.json: Desk: CheckingUI.m_ChekingTrigger: the desk zone must be set"},
      {R"("progressBar": "Desk/Bar#FillImage")", R"("progressBar": null)",
       "t.json: Desk: CheckingUI.progressBar: the check-in progress bar must be set"},
      {R"("groundUIPanelTf": "Desk/Zone/Panel")", R"("groundUIPanelTf": null)",
       "t.json: Desk: CheckingUI.groundUIPanelTf: the ground panel must be set"},
  };
  // Filled once and shared by all cases. The scene mixes physics, UI and game components, so all
  // three sets are registered before the first load.
  ComponentRegistry registry;
  RegisterPhysicsTypes(registry);
  RegisterUiTypes(registry);
  RegisterGameTypes(registry);
  for (const Spoil& s : spoils) {
    SCOPED_TRACE(s.to);
    const std::string scene = Spoiled(s);
    // Only the case with an empty search text may leave the scene unchanged. Otherwise a mistyped
    // text would load the good scene and look like a missing check in the loader. A failure here
    // ends the whole test, not just this case.
    ASSERT_EQ(std::string(s.from).empty(), scene == kDeskScene) << "the case's text is not in the scene";
    // A new world for each case keeps nodes of an earlier load, which have the same names, out of
    // this one.
    World world;
    // Compares the whole line, starting with the file name passed in here, so a change of wording,
    // node path or field name fails too. Later cases still run after a mismatch.
    EXPECT_EQ(LoadScene(world, registry, scene, "t.json").error, s.message);
  }
}

}  // namespace
}  // namespace airport
