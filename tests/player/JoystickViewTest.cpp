// The floating joystick drawn on the screen: a ring where the finger came down, a knob where the
// stick points, nothing while no finger is down.
#include <gtest/gtest.h>

#include "game/player/JoystickView.h"
#include "game/player/TouchInputManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/PointerInput.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr float kRadius = 0.1f;  // of the screen's width: 54 pixels

// A joystick and its view on a screen canvas: a ring 120 units across and a knob 50 across.
struct JoystickScene {
  JoystickScene() {
    world.AddSystem(pointer, SystemOrder::Pointer);
    world.SetShared<PointerInput>(&pointer);
    Node& cameraNode = world.CreateNode("Camera");
    Camera& camera = cameraNode.AddComponent<Camera>();
    camera.isMain = true;
    world.Spawn(cameraNode);
    Node& input = world.CreateNode("TouchInput");
    joystick = &input.AddComponent<TouchInputManager>();
    joystick->m_Camera = &camera;
    joystick->radius = kRadius;
    world.Spawn(input);

    Node& canvas = world.CreateNode("Joystick");
    canvas.AddComponent<UiCanvas>();
    ring = &Element(canvas, "Ring", 60);
    knob = &Element(canvas, "Knob", 25);
    auto& view = canvas.AddComponent<JoystickView>();
    view.joystick = joystick;
    view.ring = ring;
    view.knob = knob;
    world.Spawn(canvas);
    world.RunFrame(kFrame);
  }
  UiRect& Element(Node& canvas, const char* name, float half) {
    UiRect& rect = world.CreateNode(name, &canvas).AddComponent<UiRect>();
    rect.offsetMin = glm::vec2(-half);
    rect.offsetMax = glm::vec2(half);
    return rect;
  }
  // Where an element's centre is on the screen, in pixels.
  glm::vec2 Centre(const UiRect& rect) const {
    const UiBox box = ui_layout::Place(&rect, UiBox{{0, 0}, kScreen}, 1.0f);
    return (box.min + box.max) * 0.5f;
  }
  bool Shown() const { return ring->GetNode().ActiveInHierarchy() && knob->GetNode().ActiveInHierarchy(); }

  PointerInput pointer;
  World world;
  MainCamera screen{world, kScreen};
  TouchInputManager* joystick = nullptr;
  UiRect* ring = nullptr;
  UiRect* knob = nullptr;
};

TEST(JoystickView, ShowsTheRingWhereTheFingerWentDownAndTheKnobWhereTheStickPoints) {
  JoystickScene scene;
  EXPECT_FALSE(scene.Shown()) << "no finger, no joystick";
  const glm::vec2 down{150, 300};
  scene.pointer.Press(down);
  scene.world.RunFrame(kFrame);
  ASSERT_TRUE(scene.Shown()) << "from the frame the finger goes down";
  EXPECT_LT(glm::distance(scene.Centre(*scene.ring), down), 1e-3f);
  EXPECT_LT(glm::distance(scene.Centre(*scene.knob), down), 1e-3f) << "no deflection yet";

  scene.pointer.Move(down + glm::vec2(27, 0));  // half the radius to the right
  scene.world.RunFrame(kFrame);
  EXPECT_LT(glm::distance(scene.Centre(*scene.ring), down), 1e-3f);
  EXPECT_LT(glm::distance(scene.Centre(*scene.knob), down + glm::vec2(30, 0)), 1e-3f) << "half way to the rim";

  scene.pointer.Move(down + glm::vec2(0, -300));  // far down: the centre is dragged along
  scene.world.RunFrame(kFrame);
  const glm::vec2 centre = scene.Centre(*scene.ring);
  EXPECT_LT(centre.y, down.y - 100) << "the ring follows the finger";
  EXPECT_LT(glm::distance(scene.Centre(*scene.knob), centre + glm::vec2(0, -60)), 1e-2f) << "the knob on the rim";

  scene.pointer.Release(down + glm::vec2(0, -300));
  scene.world.RunFrame(kFrame);
  EXPECT_FALSE(scene.Shown()) << "gone on the frame the finger comes up";
  scene.pointer.Press({400, 800});
  scene.world.RunFrame(kFrame);
  EXPECT_TRUE(scene.Shown());
  EXPECT_LT(glm::distance(scene.Centre(*scene.ring), glm::vec2(400, 800)), 1e-3f) << "a new press, a new centre";
  EXPECT_LT(glm::distance(scene.Centre(*scene.knob), glm::vec2(400, 800)), 1e-3f);
  const UiBox knob = ui_layout::Place(scene.knob, UiBox{{0, 0}, kScreen}, 1.0f);
  EXPECT_EQ(knob.Size(), glm::vec2(50, 50)) << "the knob keeps its own size";
}

}  // namespace
}  // namespace airport
