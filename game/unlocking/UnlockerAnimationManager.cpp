/*
 * Scales an unlock spot's picture and plays its clips. OnCreate starts the border clip and
 * connects the payment zone's enter and exit events to Grow and ShrinkBack, which both go through
 * ScaleTowards. UnlockerUICoroutine is the state they share: it holds the latest scale routine, so
 * that a new one can replace it. The open and close clips are started from outside and do not
 * touch the scale.
 */
#include "game/unlocking/UnlockerAnimationManager.h"

#include <glm/common.hpp>

#include "game/stacking/Flight.h"
#include "game/unlocking/UnlockerCashProviderManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kScaleSeconds = 0.32f;
constexpr glm::vec3 kGrown{1.2f};
constexpr glm::vec3 kRest{1.0f};
}  // namespace

void UnlockerAnimationManager::Describe(TypeBuilder<UnlockerAnimationManager>& t) {
  t.Field<&UnlockerAnimationManager::m_UnlockerCashProviderManager>("m_UnlockerCashProviderManager");
  t.Field<&UnlockerAnimationManager::UnlockerUI>("UnlockerUI");
  t.Field<&UnlockerAnimationManager::_animation>("_animation");
  t.Operation<&UnlockerAnimationManager::UnlockerOpenAnimation>("UnlockerOpenAnimation");
  t.Operation<&UnlockerAnimationManager::UnlockerClose>("UnlockerClose");
  t.Check(&UnlockerAnimationManager::CheckData);
}

// Returns the first problem found, or an empty text. The other methods use these pointers without
// a null test of their own.
std::string UnlockerAnimationManager::CheckData(const UnlockerAnimationManager& look) {
  if (!look.m_UnlockerCashProviderManager) return "m_UnlockerCashProviderManager: the spot's payment must be set";
  if (!look.UnlockerUI) return "UnlockerUI: the spot's picture must be set";
  if (!look._animation) return "_animation: the spot's clip player must be set";
  return "";
}

void UnlockerAnimationManager::OnCreate() {
  _animation->Play("UnlockerBorder_anim");
  enter_ = m_UnlockerCashProviderManager->EnterEvent.Connect<&UnlockerAnimationManager::Grow>(this);
  exit_ = m_UnlockerCashProviderManager->ExitEvent.Connect<&UnlockerAnimationManager::ShrinkBack>(this);
}

void UnlockerAnimationManager::Grow() { ScaleTowards(kGrown); }

void UnlockerAnimationManager::ShrinkBack() { ScaleTowards(kRest); }

void UnlockerAnimationManager::ScaleTowards(const glm::vec3& target) {
  // Two routines at once would each write their own scale every frame. The handle may also belong
  // to a scaling that has already ended, since ScaleRoutine does not clear it.
  if (UnlockerUICoroutine) {
    UnlockerUICoroutine->Stop();
    UnlockerUICoroutine.reset();
  }
  UnlockerUICoroutine = StartRoutine(ScaleRoutine(target));
}

// The target is taken by value because the routine goes on after the call that started it has
// returned.
Routine UnlockerAnimationManager::ScaleRoutine(glm::vec3 target) {
  float timer = 0.0f;
  // A player who leaves when the picture is at 1.1 gets a shrink from 1.1 to 1.0, which still
  // takes the full 0.32 s.
  const glm::vec3 start = UnlockerUI->LocalScale();
  while (timer < kScaleSeconds) {
    const float t = AdvanceFlight(timer, kScaleSeconds, GetWorld().DeltaTime());
    UnlockerUI->SetLocalScale(glm::mix(start, target, t));
    co_await EndOfFrame{};
  }
}

Routine UnlockerAnimationManager::UnlockerOpenAnimation() {
  _animation->Play("OpenUnlocker_anim");
  ClipPlayer& clips = *_animation;
  // Playing the border clip at once would cut the opening short.
  co_await WaitUntil([&clips] { return !clips.IsPlaying("OpenUnlocker_anim"); });
  _animation->Play("UnlockerBorder_anim");
}

void UnlockerAnimationManager::UnlockerClose() { _animation->Play("CloseUnlocker_anim"); }

}  // namespace airport
