/*
 * Polls the mover and the stack once a frame and writes both answers to the animator, keeping no
 * state of its own. OnFrame follows the three pointers without testing them, so it relies on
 * CheckData to report one that is unset.
 */
#include "game/player/PlayerAnimator.h"

#include "game/player/PlayerMover.h"
#include "game/stacking/StackingManager.h"
#include "platform/anim/Animator.h"

namespace airport {

void PlayerAnimator::Describe(TypeBuilder<PlayerAnimator>& t) {
  t.Field<&PlayerAnimator::playerMover>("playerMover");
  t.Field<&PlayerAnimator::m_StackingManager>("m_StackingManager");
  t.Field<&PlayerAnimator::animator>("animator");
  t.Check(&PlayerAnimator::CheckData);
}

std::string PlayerAnimator::CheckData(const PlayerAnimator& a) {
  if (!a.playerMover) return "playerMover: must be set";
  if (!a.m_StackingManager) return "m_StackingManager: must be set";
  if (!a.animator) return "animator: must be set";
  return "";
}

void PlayerAnimator::OnFrame() {
  animator->SetBool("Walk", playerMover->IsRunning());
  animator->SetBool("Carry", m_StackingManager->HasItem());
}

}  // namespace airport
