/*
 * Checks how a CameraBrain chooses among virtual cameras and carries the main camera to the chosen
 * view, by cut, by blend or by tracking a target. A Rig holds the world and the scene tree:
 * virtual cameras are added under its root, Spawn brings the tree to life, and Run steps frames of
 * fixed length. The tests then change a node's activity, a priority or a target, run more frames,
 * and read the result from the main node's pose, the lens's field of view and the brain's live
 * camera.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"

namespace airport {
namespace {

// Ten of these frames make up the one-second blend that Rig sets, so five frames land on its
// midpoint.
constexpr float kFrame = 0.1f;

// A main camera with a brain, and virtual cameras added by each test before Spawn.
struct Rig {
  // Declared first because the references below are initialised in declaration order from nodes
  // this world creates.
  World world;
  Node& root = world.CreateNode("Scene");
  Node& main = world.CreateNode("MainCamera", &root);
  Camera& lens = main.AddComponent<Camera>();
  CameraBrain& brain = main.AddComponent<CameraBrain>();

  Rig() { brain.blendTime = 1.0f; }
  // The new node hangs under root, so Spawn takes it along; a camera added after that has to be
  // spawned by itself.
  VirtualCamera& Add(const char* name, int priority, glm::vec3 at, float fov = 40.0f) {
    Node& n = world.CreateNode(name, &root);
    n.SetPosition(at);
    auto& c = n.AddComponent<VirtualCamera>();
    c.priority = priority;
    c.fieldOfView = fov;
    return c;
  }
  void Spawn() { world.Spawn(root); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST(CameraBrain, CutsToTheFirstViewThenBlendsToAHigherPriority) {
  Rig r;
  r.Add("Follow", 10, {0, 10, 0});
  VirtualCamera& pan = r.Add("Pan", 20, {10, 10, 0}, 60.0f);
  // Inactive before the spawn, so Follow with priority 10 is the only candidate in the first frame
  // despite Pan's 20.
  pan.GetNode().SetActive(false);
  r.Spawn();
  r.Run(1);
  ExpectNear(r.main.Position(), {0, 10, 0}, "the opening view is not blended");
  EXPECT_FALSE(r.brain.IsBlending());

  pan.GetNode().SetActive(true);
  // Five frames of 0.1 s reach 0.5 of the blend: x is halfway from 0 to 10, and the field of view
  // halfway from 40 to 60. The count works only if the switching frame already advances the blend.
  r.Run(5);  // half of the one-second blend: eased, so exactly half way
  EXPECT_TRUE(r.brain.IsBlending());
  ExpectNear(r.main.Position(), {5, 10, 0}, "half way");
  EXPECT_NEAR(r.lens.fieldOfView, 50.0f, 1e-3f);
  r.Run(5);
  ExpectNear(r.main.Position(), {10, 10, 0}, "arrived");
  EXPECT_NEAR(r.lens.fieldOfView, 60.0f, 1e-3f);
  EXPECT_FALSE(r.brain.IsBlending());
  EXPECT_EQ(r.brain.LiveCamera(), &pan);

  pan.GetNode().SetActive(false);  // the pan ends: back to the follow view, blended
  r.Run(2);
  // After 0.2 s the view must have left Pan but not reached Follow; the wide bounds avoid tying
  // the test to the exact easing curve.
  EXPECT_GT(r.main.Position().x, 0.5f);
  EXPECT_LT(r.main.Position().x, 9.5f);
  r.Run(8);
  ExpectNear(r.main.Position(), {0, 10, 0}, "back");
}

TEST(CameraBrain, PriorityChangesSwitchTheViewAndTiesGoToTheLatest) {
  Rig r;
  VirtualCamera& follow = r.Add("Follow", 10, {0, 10, 0});
  VirtualCamera& left = r.Add("Left", 5, {-10, 10, 0});
  r.Spawn();
  r.Run(1);
  EXPECT_EQ(r.brain.LiveCamera(), &follow);
  left.SetPriority(15);  // the player walks into the left zone
  // One frame is enough although the blend lasts ten: LiveCamera names the new target as soon as
  // the blend towards it starts.
  r.Run(1);
  EXPECT_EQ(r.brain.LiveCamera(), &left);
  left.SetPriority(5);
  r.Run(1);
  EXPECT_EQ(r.brain.LiveCamera(), &follow);

  VirtualCamera& same = r.Add("Same", 10, {3, 10, 0});
  r.world.Spawn(same.GetNode());
  r.Run(1);
  EXPECT_EQ(r.brain.LiveCamera(), &same) << "among equal priorities the one that went live last wins";
  // Switching Follow off and on makes it the latest to go live, which wins back the tie at
  // priority 10.
  follow.GetNode().SetActive(false);
  follow.GetNode().SetActive(true);
  r.Run(1);
  EXPECT_EQ(r.brain.LiveCamera(), &follow);
}

TEST(CameraBrain, FollowAndLookAtTrackMovingTargets) {
  Rig r;
  Node& player = r.world.CreateNode("Player", &r.root);
  Node& desk = r.world.CreateNode("Desk", &r.root);
  desk.SetPosition({0, 0, 20});
  VirtualCamera& cam = r.Add("Follow", 10, {0, 0, 0});
  cam.SetFollow(&player);
  cam.followOffset = {0, 12, -8};
  r.Spawn();
  r.Run(1);
  ExpectNear(r.main.Position(), {0, 12, -8}, "offset from the target");
  player.SetPosition({4, 0, 6});
  // The live camera has not changed, so the move shows in full after one frame: {4, 0, 6} plus the
  // offset {0, 12, -8} gives {4, 12, -2}.
  r.Run(1);
  ExpectNear(r.main.Position(), {4, 12, -2}, "follows without a blend");
  EXPECT_NEAR(r.main.Forward().y, cam.GetNode().Forward().y, 1e-5f) << "keeps its node's turn without a look-at target";

  cam.SetLookAt(&desk);
  r.Run(1);
  const glm::vec3 toDesk = glm::normalize(desk.Position() - r.main.Position());
  EXPECT_NEAR(glm::dot(r.main.Forward(), toDesk), 1.0f, 1e-4f);
  EXPECT_NEAR(r.main.Right().y, 0.0f, 1e-4f) << "the horizon stays level";
}

TEST(CameraBrain, FindsCamerasThatWentLiveBeforeIt) {
  World world;
  Node& root = world.CreateNode("Scene");
  Node& vcamNode = world.CreateNode("Follow", &root);  // before the brain in scene order
  vcamNode.SetPosition({1, 2, 3});
  vcamNode.AddComponent<VirtualCamera>();
  Node& main = world.CreateNode("MainCamera", &root);
  auto& brain = main.AddComponent<CameraBrain>();
  world.Spawn(root);
  world.RunFrame(kFrame);
  EXPECT_EQ(brain.LiveCamera(), vcamNode.GetComponent<VirtualCamera>());
  ExpectNear(main.Position(), {1, 2, 3}, "shown");
}

TEST(CameraBrain, NoLiveCameraLeavesTheViewWhereItIs) {
  Rig r;
  VirtualCamera& only = r.Add("Only", 10, {2, 8, 0});
  r.Spawn();
  r.Run(1);
  only.GetNode().SetActive(false);
  // With no candidate left the brain reports null, yet the main node keeps its last pose.
  r.Run(3);
  ExpectNear(r.main.Position(), {2, 8, 0}, "stays");
  EXPECT_EQ(r.brain.LiveCamera(), nullptr);
  r.world.Destroy(only.GetNode());
  r.Run(1);  // a destroyed camera is forgotten, not left dangling
  EXPECT_EQ(r.brain.LiveCamera(), nullptr);
}

}  // namespace
}  // namespace airport
