/*
 * Passes lid, blade, steam and bounce calls on to the skin that the plane manager shows at that
 * moment. A missing skin turns such a call into nothing, so callers need no check of their own.
 * Nothing is remembered here: a skin shown later does not get the earlier calls repeated by this
 * class. The boarding smoke is a separate effect set on this component, so it plays with or
 * without a skin.
 */
#include "game/gates/PlaneEffectManager.h"

#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneSkin.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {

void PlaneEffectManager::Describe(TypeBuilder<PlaneEffectManager>& t) {
  t.Field<&PlaneEffectManager::m_PlaneManager>("m_PlaneManager");
  t.Field<&PlaneEffectManager::Vanish_Ps>("Vanish_Ps");
  t.Operation<&PlaneEffectManager::OpenLid>("OpenLid");
  t.Operation<&PlaneEffectManager::CloseLid>("CloseLid");
  t.Operation<&PlaneEffectManager::IncreasePlaneBladeSpeed>("IncreasePlaneBladeSpeed");
  t.Operation<&PlaneEffectManager::DecreasePlaneBladeSpeed>("DecreasePlaneBladeSpeed");
  t.Operation<&PlaneEffectManager::StopPlaneBlade>("StopPlaneBlade");
  t.Operation<&PlaneEffectManager::IncreasePlaneSteam>("IncreasePlaneSteam");
  t.Operation<&PlaneEffectManager::DecreasePlaneSteam>("DecreasePlaneSteam");
  t.Operation<&PlaneEffectManager::StopPlaneSteam>("StopPlaneSteam");
  t.Operation<&PlaneEffectManager::Bounce>("Bounce");
  t.Check(&PlaneEffectManager::CheckData);
}

std::string PlaneEffectManager::CheckData(const PlaneEffectManager& effects) {
  if (!effects.m_PlaneManager) return "m_PlaneManager: the plane manager must be set";
  // BurstPlaneSmoke uses the effect without a null check and relies on this rule.
  if (!effects.Vanish_Ps) return "Vanish_Ps: the boarding smoke must be set";
  return "";
}

// Looked up again for each call, because a room upgrade can replace the skin between two calls; a
// kept pointer would go on driving the old one.
PlaneSkin* PlaneEffectManager::Skin() const { return m_PlaneManager->CurrentPlaneSkin; }

void PlaneEffectManager::OpenLid() {
  if (PlaneSkin* skin = Skin()) skin->OpenLid();
}

void PlaneEffectManager::CloseLid() {
  if (PlaneSkin* skin = Skin()) skin->CloseLid();
}

void PlaneEffectManager::IncreasePlaneBladeSpeed() {
  if (PlaneSkin* skin = Skin()) skin->IncreaseBladeSpeed();
}

void PlaneEffectManager::DecreasePlaneBladeSpeed() {
  if (PlaneSkin* skin = Skin()) skin->DecreaseBladeSpeed();
}

void PlaneEffectManager::StopPlaneBlade() {
  if (PlaneSkin* skin = Skin()) skin->StopBlade();
}

void PlaneEffectManager::IncreasePlaneSteam() {
  if (PlaneSkin* skin = Skin()) skin->IncreaseSteam();
}

void PlaneEffectManager::DecreasePlaneSteam() {
  if (PlaneSkin* skin = Skin()) skin->DecreaseSteam();
}

void PlaneEffectManager::StopPlaneSteam() {
  if (PlaneSkin* skin = Skin()) skin->StopSteam();
}

void PlaneEffectManager::Bounce() {
  if (PlaneSkin* skin = Skin()) skin->planeBounceAnimation->Play(PlaneSkin::kBounceClip);
}

bool PlaneEffectManager::IsPlayingAnim(std::string_view animName) const {
  const PlaneSkin* skin = Skin();
  // With no skin shown the answer is false, so a caller that stops a clip only while it plays
  // skips the stop.
  return skin && skin->planeBounceAnimation->IsPlaying(animName);
}

void PlaneEffectManager::StopPlayingAnim(std::string_view animName) {
  if (PlaneSkin* skin = Skin()) skin->planeBounceAnimation->Stop(animName);
}

Routine PlaneEffectManager::BurstPlaneSmoke(glm::vec3 targetPosition) {
  // Moved before it is played, so the puff starts at the passenger's place. There is one effect
  // for all passengers, and a second call moves the same node again.
  Vanish_Ps->GetNode().SetPosition(targetPosition);
  Vanish_Ps->Play();
  co_await EndOfFrame{};
}

}  // namespace airport
