/*
 * Plays a spot's finishing effects when a cleaning run ends. It listens to the event raised after
 * the clean event, so the spot has already dropped its dirt and reset its timer when the effects
 * start. A clean event raised while no run is going on plays nothing here.
 */
#include "game/cleaning/CleanableEffectManager.h"

#include "game/cleaning/Cleanable.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {

void CleanableEffectManager::Describe(TypeBuilder<CleanableEffectManager>& t) {
  t.Field<&CleanableEffectManager::m_Cleanable>("m_Cleanable");
  t.Field<&CleanableEffectManager::BurstCircle_Ps>("BurstCircle_Ps");
  t.Field<&CleanableEffectManager::BurstStar_Ps>("BurstStar_Ps");
  t.Field<&CleanableEffectManager::m_CleanableAnim>("m_CleanableAnim");
  t.Field<&CleanableEffectManager::cleanableAnimName>("cleanableAnimName");
  t.Check(&CleanableEffectManager::CheckData);
}

std::string CleanableEffectManager::CheckData(const CleanableEffectManager& effects) {
  if (!effects.m_Cleanable) return "m_Cleanable: the spot must be set";
  if (!effects.BurstCircle_Ps) return "BurstCircle_Ps: the circle burst must be set";
  if (!effects.BurstStar_Ps) return "BurstStar_Ps: the star burst must be set";
  return "";
}

void CleanableEffectManager::OnCreate() {
  after_ = m_Cleanable->AfterCleanableCleanEvent.Connect<&CleanableEffectManager::OnAfterCleaning>(this);
}

void CleanableEffectManager::OnAfterCleaning() {
  // The clip is optional and CheckData lets it be empty; both bursts are required, so they play
  // without a test.
  if (m_CleanableAnim) m_CleanableAnim->Play(cleanableAnimName);
  BurstCircle_Ps->Play();
  BurstStar_Ps->Play();
}

}  // namespace airport
