// The flight of a cash item from the scene to the counter on the interface.
#include "game/frame/CashUIAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Flies a cash item from the scene to the spot where the interface's counter appears on screen,
// and counts the arrivals. Two cameras take part: the interface camera gives the counter's place
// in the view, and the scene's camera turns that place back into a world point at the item's
// depth. CashAnimation runs as a routine of the item, so the item's life bounds the flight. The
// event it raises at the end reaches this counter through the subscription made in the fixture.
struct Arrivals {
  int count = 0;
  void Arrived() { ++count; }
};

class CashUIAnimationTest : public StackingTest {
protected:
  CashUIAnimationTest() {
    Node& hud = world->CreateNode("Hud");
    Node& uiEye = world->CreateNode("InterfaceCamera", &hud);
    // Far from the scene's origin, so the counter's own world position cannot be mistaken for the
    // flight's target.
    uiEye.SetPosition({100, 0, 0});
    auto& uiCamera = uiEye.AddComponent<Camera>();
    Node& counter = world->CreateNode("CashCounter", &hud);
    counter.SetPosition({101, 1.5f, 5});  // up and to the right in the interface camera's view
    animation = &hud.AddComponent<CashUIAnimation>();
    animation->animationCurve = Curve::Linear();
    animation->UICamera = &uiCamera;
    animation->targetCashPoint = &counter;
    animation->AddCashEvent.Subscribe<&Arrivals::Arrived>(&arrivals);
    world->Spawn(hud);
    Frames(1);
  }
  // The scene's camera, above and behind the desk, looking at it.
  Camera& SceneCamera() {
    Node& eye = world->CreateNode("MainCamera");
    eye.SetPosition({0, 10, -10});
    eye.LookAt({0, 0, 0});
    auto& camera = eye.AddComponent<Camera>();
    *static_cast<bool*>(ComponentTypeOf<Camera>().FindField("isMain")->access(static_cast<Component*>(&camera))) = true;
    world->Spawn(eye);
    return camera;
  }

  // Declared in the derived class, so it is destroyed before the world it was built on.
  MainCamera screen{*world};
  Arrivals arrivals;
  CashUIAnimation* animation = nullptr;
  Node& note = ItemTemplate("Cash");
};

TEST_F(CashUIAnimationTest, TheItemFliesToWhereTheCounterShowsAndIsDestroyedThere) {
  Camera& scene = SceneCamera();
  Stackable& item = Item(note, {1, 0, 2});
  glm::vec3 viewport = animation->UICamera->WorldToViewportPoint(animation->targetCashPoint->Position());
  // A viewport point needs a depth before it can become a world point. Taking the item's own depth
  // keeps the target as far from the scene's camera as the item was at the start.
  viewport.z = scene.WorldToScreenPoint({1, 0, 2}).z;
  const glm::vec3 target = scene.ViewportToWorldPoint(viewport);
  item.StartRoutine(animation->CashAnimation(item.GetNode()));
  Frames(25);
  // One frame before the end the item is near the target but has not arrived. The event and the
  // destruction come within three frames after it gets there.
  EXPECT_EQ(arrivals.count, 0);
  EXPECT_LT(glm::length(item.GetNode().Position() - target), 0.5f);
  Frames(1);  // 0.45 s
  EXPECT_LT(glm::length(item.GetNode().Position() - target), 1e-3f);
  Frames(3);
  EXPECT_EQ(arrivals.count, 1);
  EXPECT_EQ(world->FindByPath("Cash"), nullptr);
}

// SceneCamera() is not called here, so no target can be worked out. The flight still takes its
// time and still raises the event, so the arrival does not depend on a camera.
TEST_F(CashUIAnimationTest, WithoutASceneCameraTheItemEndsWhereItIs) {
  Stackable& item = Item(note, {1, 0, 2});
  item.StartRoutine(animation->CashAnimation(item.GetNode()));
  Frames(25);
  EXPECT_LT(glm::length(item.GetNode().Position() - glm::vec3(1, 0, 2)), 0.05f);  // only the sway
  Frames(4);
  EXPECT_EQ(arrivals.count, 1);
}

TEST_F(CashUIAnimationTest, AnItemTakenAwayOnTheWayEndsTheFlightWithNoArrival) {
  SceneCamera();
  Stackable& item = Item(note, {1, 0, 2});
  item.StartRoutine(animation->CashAnimation(item.GetNode()));
  Frames(10);
  world->Destroy(item.GetNode());
  // A whole flight with its arrival fits in 29 frames. With the 10 already run, 40 have passed,
  // enough for an arrival that was not cancelled to be counted.
  Frames(30);
  EXPECT_EQ(arrivals.count, 0);
}

}  // namespace
}  // namespace airport::testing
