/*
 * Copies a walker's movement state into animator parameters each frame, and lets other code set
 * the chore and carrying poses by direct calls. The per-frame values go through a record of what
 * was last written, so an unchanged value costs no write. The direct calls bypass that record and
 * write every time.
 */
#include "game/agents/HumanAnimator.h"

#include "game/agents/HumanMover.h"
#include "game/stacking/StackingManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace airport {
namespace {
// The upper bound passed to Range, itself not drawn.
constexpr int kIdlePoses = 5;  // "IdleInt" takes 0 to 4
}  // namespace

void HumanAnimator::Describe(TypeBuilder<HumanAnimator>& t) {
  t.Field<&HumanAnimator::m_HumanMover>("m_HumanMover");
  t.Field<&HumanAnimator::animator>("animator");
  t.Value<&HumanAnimator::IsRandIdle>("IsRandIdle");
  t.Operation<&HumanAnimator::StartMopAnimation>("StartMopAnimation");
  t.Operation<&HumanAnimator::CompleteMopAnimation>("CompleteMopAnimation");
  t.Operation<&HumanAnimator::StartTypeAnimation>("StartTypeAnimation");
  t.Operation<&HumanAnimator::HasItem>("HasItem");
  t.Check(&HumanAnimator::CheckData);
}

std::string HumanAnimator::CheckData(const HumanAnimator& a) {
  if (!a.m_HumanMover) return "m_HumanMover: must be set";
  if (!a.animator) return "animator: must be set";
  return "";
}

void HumanAnimator::StartMopAnimation() { animator->SetBool("Mop", true); }

void HumanAnimator::CompleteMopAnimation() { animator->SetBool("Mop", false); }

void HumanAnimator::StartTypeAnimation() { animator->SetBool("Type", true); }

void HumanAnimator::HasItem(const StackingManager& stackingManager) {
  animator->SetBool("Carry", stackingManager.HasItem());
}

void HumanAnimator::OnFrame() {
  Show("Walk", !m_HumanMover->IsReached, walkShown_);
  Show("Sit", m_HumanMover->IsPlaneMode, sitShown_);
  if (m_HumanMover->RandIdle) {
    // IsRandIdle marks that the pose for this request is already drawn. Without it a new pose
    // would be picked every frame while RandIdle stays true.
    if (!IsRandIdle) {
      IsRandIdle = true;
      Show("Idle", true, idleShown_);
      animator->SetFloat("IdleInt", static_cast<float>(GetWorld().GetRandom().Range(0, kIdlePoses)));
    }
  } else {
    // Clearing the mark lets the next request draw a fresh pose.
    IsRandIdle = false;
    Show("Idle", false, idleShown_);
  }
}

// Finding a parameter is a search by its name: a standing walker's frame skips it.
void HumanAnimator::Show(const char* parameter, bool value, Shown& shown) {
  // The record starts as Nothing, which equals neither value, so the first call writes even a
  // false.
  const Shown now = value ? Shown::True : Shown::False;
  if (shown == now) return;
  shown = now;
  animator->SetBool(parameter, value);
}

}  // namespace airport
