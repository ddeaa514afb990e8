// The floating joystick, camera-relative walking through the physics step, freezing, animation.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerMover.h"
#include "game/player/TouchInputManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerInput.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr glm::vec2 kCentre = kScreen / 2.0f;
constexpr float kRadius = 0.1f;                     // of the screen's width or height
constexpr float kRadiusX = kRadius * kScreen.x;     // 54 pixels
constexpr float kRadiusY = kRadius * kScreen.y;     // 96 pixels
constexpr float kMoveSpeed = 4.0f;
constexpr float kRotateSpeed = 10.0f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The player with its joystick, body, visible body, stack and animator, and a game camera 55
// degrees down, turned by `cameraYaw`.
class PlayerScene {
public:
  explicit PlayerScene(float cameraYaw = 0.0f) {
    world.AddSystem(pointer, SystemOrder::Pointer);
    world.SetShared<PointerInput>(&pointer);
    Node& cameraNode = world.CreateNode("Camera");
    cameraNode.SetPosition({0, 12, -8});
    cameraNode.SetEulerAngles({55, cameraYaw, 0});
    camera = &cameraNode.AddComponent<Camera>();
    camera->isMain = true;
    world.Spawn(cameraNode);

    Node& input = world.CreateNode("TouchInput");
    joystick = &input.AddComponent<TouchInputManager>();
    joystick->m_Camera = camera;
    joystick->radius = kRadius;
    world.Spawn(input);

    player = &world.CreateNode("Player");
    visual = &world.CreateNode("Visual", player);
    body = &player->AddComponent<Body>();
    stack = &player->AddComponent<StackingManager>();
    stack->_capacity = 5;
    look = &visual->AddComponent<Animator>();
    mover = &player->AddComponent<PlayerMover>();
    mover->touchInputManager = joystick;
    mover->rotateBody = visual;
    mover->rb = body;
    mover->m_Camera = camera;
    mover->moveSpeed = kMoveSpeed;
    mover->rotateSpeed = kRotateSpeed;
    auto& animator = player->AddComponent<PlayerAnimator>();
    animator.playerMover = mover;
    animator.m_StackingManager = stack;
    animator.animator = look;
    world.Spawn(*player);
    world.RunFrame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  // A finger down at the centre of the screen and dragged by (dx, dy) pixels, a frame each.
  void Drag(float dx, float dy) {
    pointer.Press(kCentre);
    world.RunFrame(kFrame);
    pointer.Move(kCentre + glm::vec2(dx, dy));
    world.RunFrame(kFrame);
  }
  glm::vec3 Flat(glm::vec3 v) const { return {v.x, 0.0f, v.z}; }

  PointerInput pointer;
  World world;
  PhysicsWorld physics{world};
  MainCamera screen{world, kScreen};
  Camera* camera = nullptr;
  TouchInputManager* joystick = nullptr;
  Node* player = nullptr;
  Node* visual = nullptr;
  Body* body = nullptr;
  StackingManager* stack = nullptr;
  Animator* look = nullptr;
  PlayerMover* mover = nullptr;
};

TEST(Joystick, AHalfRadiusDragWalksAtHalfSpeed) {
  PlayerScene scene;
  scene.body->velocity.y = 0.25f;  // the body's own vertical motion is left alone
  scene.Drag(kRadiusX / 2, 0);
  ExpectNear(scene.joystick->Direction, {0.5f, 0, 0}, 1e-5f);
  const glm::vec3 start = scene.player->Position();
  scene.Frames(60);  // one second
  ExpectNear(scene.body->velocity, {0.5f * kMoveSpeed, 0.25f, 0}, 1e-4f);
  ExpectNear(scene.Flat(scene.player->Position() - start), {0.5f * kMoveSpeed, 0, 0}, 1e-3f);
  EXPECT_TRUE(scene.mover->IsRunning());
  EXPECT_TRUE(scene.look->GetBool("Walk"));
}

// Past the radius the centre is dragged along; coming back by a radius leaves no deflection.
TEST(Joystick, TheCentreFollowsAFingerPastTheRadius) {
  PlayerScene scene;
  scene.Drag(3 * kRadiusX, 0);
  ExpectNear(scene.joystick->Direction, {1, 0, 0}, 1e-5f);
  ExpectNear(scene.joystick->startPos, {0.5f + 2 * kRadius, 0.5f, 0}, 1e-5f);
  scene.Frames(30);
  scene.pointer.Move(kCentre + glm::vec2(2 * kRadiusX, 0));
  scene.Frames(1);
  ExpectNear(scene.joystick->Direction, {0, 0, 0}, 1e-5f);  // to rounding
  scene.Frames(1);
  ExpectNear(scene.Flat(scene.body->velocity), {0, 0, 0}, 1e-4f);
  EXPECT_FALSE(scene.mover->IsRunning());
  const glm::vec3 stopped = scene.player->Position();
  scene.Frames(10);
  ExpectNear(scene.player->Position(), stopped, 1e-5f);
  ExpectNear(scene.visual->Forward(), {1, 0, 0}, 1e-4f, "facing right");
}

// Viewport units: the same pixels are a smaller fraction of the taller side.
TEST(Joystick, AnUpwardDragIsMeasuredInFractionsOfTheHeight) {
  PlayerScene scene;
  scene.Drag(0, kRadiusX);  // 54 pixels up: 54 / 96 of the radius
  ExpectNear(scene.joystick->Direction, {0, 0, kRadiusX / kRadiusY}, 1e-5f);
  scene.pointer.Move(kCentre + glm::vec2(0, -kRadiusY / 4));
  scene.Frames(1);
  ExpectNear(scene.joystick->Direction, {0, 0, -0.25f}, 1e-5f);
}

// The deflection is turned by the camera's heading about the up axis.
TEST(Joystick, WalksRelativeToTheCamerasHeading) {
  struct Case {
    float cameraYaw;
    glm::vec2 drag;
    glm::vec3 walk;
  };
  const Case cases[] = {
      {0, {0, kRadiusY}, {0, 0, 1}},   {90, {0, kRadiusY}, {1, 0, 0}},  {-90, {0, kRadiusY}, {-1, 0, 0}},
      {180, {0, kRadiusY}, {0, 0, -1}}, {90, {kRadiusX, 0}, {0, 0, -1}}, {45, {0, kRadiusY}, {0.70711f, 0, 0.70711f}},
  };
  for (const Case& c : cases) {
    PlayerScene scene(c.cameraYaw);
    scene.Drag(c.drag.x, c.drag.y);
    scene.Frames(1);
    ExpectNear(scene.mover->newDirection, c.walk, 1e-4f, "camera yaw " + std::to_string(c.cameraYaw));
    ExpectNear(scene.body->velocity, c.walk * kMoveSpeed, 1e-3f, "camera yaw " + std::to_string(c.cameraYaw));
  }
}

// The visible body turns towards the walk by at most rotateSpeed x step per physics step.
TEST(Joystick, TheVisibleBodyTurnsAtMostRotateSpeed) {
  PlayerScene scene;
  scene.Drag(kRadiusX, 0);  // to the right, a quarter turn from the body's facing
  const float turned = std::acos(glm::dot(scene.visual->Forward(), glm::vec3(0, 0, 1)));
  EXPECT_NEAR(turned, 0.0f, 1e-6f);  // the drag arrives after this frame's step
  scene.Frames(1);
  EXPECT_NEAR(std::acos(glm::dot(scene.visual->Forward(), glm::vec3(0, 0, 1))), kRotateSpeed * kFrame, 1e-4f);
  scene.Frames(20);
  ExpectNear(scene.visual->Forward(), {1, 0, 0}, 1e-4f);
}

TEST(Joystick, ReleasingStopsThePlayerAtTheNextStep) {
  PlayerScene scene;
  scene.Drag(kRadiusX, 0);
  scene.Frames(10);
  scene.pointer.Release(kCentre + glm::vec2(kRadiusX, 0));
  scene.Frames(1);
  ExpectNear(scene.joystick->Direction, {0, 0, 0}, 0.0f);
  EXPECT_TRUE(scene.mover->IsRunning());  // this frame's step came before the release was seen
  scene.Frames(1);
  ExpectNear(scene.body->velocity, {0, 0, 0}, 0.0f);
  EXPECT_FALSE(scene.mover->IsRunning());
  EXPECT_FALSE(scene.look->GetBool("Walk"));
}

TEST(Joystick, AFrozenPlayerStandsAndWalksOnAtOnceWhenThawed) {
  PlayerScene scene;
  scene.Drag(kRadiusX, 0);
  scene.Frames(5);
  scene.mover->Pause();
  EXPECT_TRUE(scene.mover->IsFreeze);
  scene.Frames(1);
  const glm::vec3 frozen = scene.player->Position();
  scene.Frames(30);
  EXPECT_EQ(scene.player->Position(), frozen);
  EXPECT_FALSE(scene.mover->IsRunning());
  EXPECT_FALSE(scene.look->GetBool("Walk"));
  ExpectNear(scene.joystick->Direction, {1, 0, 0}, 1e-5f);  // the finger is still down

  scene.mover->UnPause();
  scene.Frames(1);
  EXPECT_TRUE(scene.mover->IsRunning());
  ExpectNear(scene.body->velocity, {kMoveSpeed, 0, 0}, 1e-4f);
  EXPECT_TRUE(scene.look->GetBool("Walk"));
}

TEST(Joystick, APressWhileFrozenStillSetsTheCentre) {
  PlayerScene scene;
  scene.mover->Pause();
  scene.pointer.Press({108, 192});
  scene.Frames(1);
  ExpectNear(scene.joystick->startPos, {0.2f, 0.2f, 0}, 1e-6f);
  scene.pointer.Move({108 + kRadiusX, 192});
  scene.Frames(2);
  ExpectNear(scene.joystick->Direction, {1, 0, 0}, 1e-5f);
  ExpectNear(scene.body->velocity, {0, 0, 0}, 0.0f);
}

TEST(PlayerAnimator, CarriesWhileTheStackHoldsAnItem) {
  PlayerScene scene;
  EXPECT_FALSE(scene.look->GetBool("Carry"));
  Node& cash = scene.world.CreateNode("Cash");
  auto& item = cash.AddComponent<Stackable>();
  scene.world.Spawn(cash);
  scene.stack->AddStackable(item);
  scene.Frames(1);
  EXPECT_TRUE(scene.look->GetBool("Carry"));
  scene.stack->RemoveStackable(item);
  scene.Frames(1);
  EXPECT_FALSE(scene.look->GetBool("Carry"));
}

}  // namespace
}  // namespace airport
