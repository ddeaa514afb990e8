#include <gtest/gtest.h>

#include "platform/anim/Animator.h"

namespace airport {
namespace {

TEST(Animator, ParametersReadBackWhatWasSetAndNothingElse) {
  Animator animator;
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
