// The walker's animator parameters, set every frame from its state.
#include <gtest/gtest.h>

#include <set>

#include "game/agents/HumanAnimator.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/anim/Animator.h"
#include "tests/agents/WalkerScene.h"

namespace airport {
namespace {

// Puts a walker, an Animator and a HumanAnimator on one node, so that each test can change the
// walker's state, run a frame and read the parameters back.
class HumanAnimatorTest : public ::testing::Test {
protected:
  HumanAnimatorTest() {
    look = &walker.GetNode().AddComponent<Animator>();
    humanAnimator = &walker.GetNode().AddComponent<HumanAnimator>();
    humanAnimator->m_HumanMover = &walker;
    humanAnimator->animator = look;
    // The walker starts in this first frame, before a test gives it a destination.
    scene.world.RunFrame(kFrame);
  }
  Store store;
  // Declared after the store and before the walker, because members are built in this order and
  // each needs the one before.
  WalkerScene scene{store};
  HumanMover& walker = scene.AddWalker({0, 0, 0});
  Animator* look = nullptr;
  HumanAnimator* humanAnimator = nullptr;
};

TEST_F(HumanAnimatorTest, WalksUntilReachedAndSitsWhileFrozen) {
  Node& marker = scene.AddMarker({3, 0, 0});
  walker.SetDestination(&marker);
  scene.world.RunFrame(kFrame);
  EXPECT_TRUE(look->GetBool("Walk"));
  EXPECT_FALSE(look->GetBool("Sit"));

  walker.FreezeMovement();
  scene.world.RunFrame(kFrame);
  EXPECT_TRUE(look->GetBool("Sit"));
  EXPECT_FALSE(look->GetBool("Walk"));

  // Thawing clears IsReached but brings back no destination, so Walk is true although the walker
  // has nowhere to go. Setting the marker again lets it arrive.
  walker.UnFreezeMovement();
  scene.world.RunFrame(kFrame);
  EXPECT_FALSE(look->GetBool("Sit"));
  EXPECT_TRUE(look->GetBool("Walk"));
  walker.SetDestination(&marker);
  // About 2.7 to go at 3 per second takes 0.9 s, some 55 frames; the limit of 300 only stops a
  // walk that never ends.
  for (int i = 0; i < 300 && look->GetBool("Walk"); ++i) scene.world.RunFrame(kFrame);
  EXPECT_FALSE(look->GetBool("Walk"));
  EXPECT_TRUE(walker.IsReached);
}

// The pose number is drawn once per request, from 0 to 4, and stays until the request ends.
TEST_F(HumanAnimatorTest, ARandomIdlePoseIsDrawnOncePerRequest) {
  std::set<int> poses;
  for (int request = 0; request < 200; ++request) {
    walker.RandIdle = true;
    scene.world.RunFrame(kFrame);
    EXPECT_TRUE(look->GetBool("Idle"));
    EXPECT_TRUE(humanAnimator->IsRandIdle);
    const float pose = look->GetFloat("IdleInt");
    poses.insert(static_cast<int>(pose));
    // The cast drops any fraction, so the two are equal only when the pose is a whole number.
    EXPECT_EQ(pose, static_cast<float>(static_cast<int>(pose)));
    // A second frame with the request still on must not draw a new pose.
    scene.world.RunFrame(kFrame);
    EXPECT_EQ(look->GetFloat("IdleInt"), pose);

    walker.RandIdle = false;
    scene.world.RunFrame(kFrame);
    EXPECT_FALSE(look->GetBool("Idle"));
    EXPECT_FALSE(humanAnimator->IsRandIdle);
  }
  // Fails on a missing pose as well as on one outside 0 to 4. With 200 draws, missing one by
  // chance is next to impossible if they are evenly spread.
  EXPECT_EQ(poses, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(HumanAnimatorTest, ChoresSetTheirPoses) {
  humanAnimator->StartMopAnimation();
  EXPECT_TRUE(look->GetBool("Mop"));
  humanAnimator->CompleteMopAnimation();
  EXPECT_FALSE(look->GetBool("Mop"));
  humanAnimator->StartTypeAnimation();
  // Type must outlast the updates of several frames, not just the call that set it.
  scene.RunFrames(3);
  EXPECT_TRUE(look->GetBool("Type"));

  Node& carrier = scene.world.CreateNode("Stack");
  auto& stack = carrier.AddComponent<StackingManager>();
  stack._capacity = 3;
  Node& paper = scene.world.CreateNode("Paper");
  auto& item = paper.AddComponent<Stackable>();
  scene.world.Spawn(carrier);
  scene.world.Spawn(paper);
  // Carry is set from the stack as it is at the call: false while empty, true when asked again
  // after one item is added.
  humanAnimator->HasItem(stack);
  EXPECT_FALSE(look->GetBool("Carry"));
  stack.AddStackable(item);
  humanAnimator->HasItem(stack);
  EXPECT_TRUE(look->GetBool("Carry"));
}

}  // namespace
}  // namespace airport
