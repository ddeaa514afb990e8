/*
 * Checks an animator first as a plain store of named parameters and then as the chooser of the
 * clip that its clip players show. In the second part a change of a bool picks a state, and the
 * state's clip is played on each part that has it. These effects are checked straight after the
 * call, with no frame run in between. The fixture runs one frame beforehand so that the default
 * clip is already playing.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {
namespace {

TEST(Animator, ParametersReadBackWhatWasSetAndNothingElse) {
  Animator animator;
  // A parameter that was never set reads as false or 0, the same as one set to that value.
  EXPECT_FALSE(animator.GetBool("IsWalking"));
  EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
  animator.SetBool("IsWalking", true);
  animator.SetFloat("Speed", 2.5f);
  animator.SetBool("IsCarrying", false);
  EXPECT_TRUE(animator.GetBool("IsWalking"));
  EXPECT_FALSE(animator.GetBool("IsCarrying"));
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  animator.SetBool("IsWalking", false);
  EXPECT_FALSE(animator.GetBool("IsWalking"));
}

}  // namespace
}  // namespace airport

namespace airport {
namespace {

// A clip without keys that loops, so it never ends by itself: when a test sees it stop, something
// has stopped it.
AnimationClip Looping(std::string name) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = 0.5f;
  clip.loop = true;
  return clip;
}

// A walker's look: legs that walk and sit, and arms that only walk.
class AnimatorStates : public ::testing::Test {
protected:
  AnimatorStates() {
    Node& node = world.CreateNode("Walker");
    animator = &node.AddComponent<Animator>();
    legs = &world.CreateNode("Legs", &node).AddComponent<ClipPlayer>();
    legs->clips = {Looping("Idle"), Looping("Walk"), Looping("Sit")};
    arms = &world.CreateNode("Arms", &node).AddComponent<ClipPlayer>();
    arms->clips = {Looping("Idle"), Looping("Walk")};
    // The animator drives only the players listed here; being child nodes is not what the test
    // relies on.
    animator->clipPlayers = {legs, arms};
    // The order is the priority: with both parameters set, Sit is shown because it stands first.
    // With neither set, defaultClip is shown.
    animator->states = {{"Sit", "Sit"}, {"Walk", "Walk"}};
    animator->defaultClip = "Idle";
    world.Spawn(node);
    world.RunFrame(1.0f / 60.0f);
  }
  World world;
  // Plain pointers to components that live in the world above, valid as long as it is.
  Animator* animator = nullptr;
  ClipPlayer* legs = nullptr;
  ClipPlayer* arms = nullptr;
};

TEST_F(AnimatorStates, TheFirstStateWhoseParameterIsSetPlaysOnEveryPartThatHasItsClip) {
  EXPECT_EQ(animator->ShownClip(), "Idle");
  EXPECT_TRUE(legs->IsPlaying("Idle"));
  EXPECT_TRUE(arms->IsPlaying("Idle"));

  animator->SetBool("Walk", true);
  EXPECT_EQ(animator->ShownClip(), "Walk");
  EXPECT_TRUE(legs->IsPlaying("Walk"));
  EXPECT_TRUE(arms->IsPlaying("Walk"));

  animator->SetBool("Sit", true);  // first in the list: it wins over walking
  EXPECT_EQ(animator->ShownClip(), "Sit");
  EXPECT_TRUE(legs->IsPlaying("Sit"));
  EXPECT_FALSE(arms->IsPlaying()) << "no sitting clip: the arms stop rather than walk on";

  // Walk was never cleared, so dropping Sit falls back to walking and not to the default clip.
  animator->SetBool("Sit", false);
  EXPECT_TRUE(legs->IsPlaying("Walk"));
  animator->SetBool("Walk", false);
  EXPECT_TRUE(legs->IsPlaying("Idle"));
}

TEST_F(AnimatorStates, ClipsGoOnUntouchedWhileTheShownStateStays) {
  animator->SetBool("Walk", true);
  world.RunFrame(0.2f);
  // The clip is stopped behind the animator's back, which makes a needless replay visible: if
  // either call below played the state's clip again, the legs would be moving.
  legs->Stop("Walk");  // as if something else had stopped it
  animator->SetBool("Walk", true);
  animator->SetFloat("Speed", 2.0f);  // not a state's parameter
  EXPECT_FALSE(legs->IsPlaying()) << "the state did not change, so nothing was played again";
}

}  // namespace
}  // namespace airport
