/*
 * Turns each upgrade pan of a porter into a faster walk and a larger stack. The pan manager's
 * event, raised as its camera comes on, starts a routine that waits briefly, counts the level up,
 * reports and saves it, and then applies the gains. The saved level is loaded at creation, so the
 * count goes on from earlier runs.
 */
#include "game/staff/PorterUpgradeManager.h"

#include "game/agents/HumanMover.h"
#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/TavroAnalytics.h"
#include "game/stacking/StackingManager.h"
#include "game/staff/WorkerActionManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {

namespace {
constexpr float kUpgradeDelay = 0.7f;  // after the camera arrives, so that the upgrade shows
}  // namespace

void PorterUpgradeManager::Describe(TypeBuilder<PorterUpgradeManager>& t) {
  t.Field<&PorterUpgradeManager::m_ActionManager>("m_ActionManager");
  t.Field<&PorterUpgradeManager::m_HumanMover>("m_HumanMover");
  t.Field<&PorterUpgradeManager::m_StackingManager>("m_StackingManager");
  t.Field<&PorterUpgradeManager::Upgrade_Ps>("Upgrade_Ps");
  t.Field<&PorterUpgradeManager::increaseValue>("increaseValue");
  t.Field<&PorterUpgradeManager::CapacityIncreaseValue>("CapacityIncreaseValue");
  t.Field<&PorterUpgradeManager::Level>("Level");
  t.Check(&PorterUpgradeManager::CheckData);
}

std::string PorterUpgradeManager::CheckData(const PorterUpgradeManager& manager) {
  if (!manager.m_ActionManager) return "m_ActionManager: the porter's pan manager must be set";
  if (!manager.m_HumanMover) return "m_HumanMover: the porter's walker must be set";
  if (!manager.m_StackingManager) return "m_StackingManager: the porter's stack must be set";
  if (!manager.Upgrade_Ps) return "Upgrade_Ps: the upgrade's effect must be set";
  std::string problem = CheckRange("increaseValue", manager.increaseValue, 0.0f, designer_limits::kSpeed);
  // The capacity is checked only if the speed passed, so the first problem found is the one
  // returned.
  if (problem.empty())
    problem = CheckRange("CapacityIncreaseValue", manager.CapacityIncreaseValue, 0, designer_limits::kCount);
  return problem;
}

void PorterUpgradeManager::OnCreate() {
  upgradePan_ = m_ActionManager->UpgradePanEvent.Connect<&PorterUpgradeManager::OnUpgradePan>(this);
  // The scene's Level goes in with the node's name and is then replaced by the result. Renaming
  // the node changes the name under which the level is looked up.
  Level = PlayerPrefsManager::Instance(GetWorld()).LoadWorkerLevel(GetNode().Name(), Level);
}

// Starting a routine lets the event return at once, so the pan's own timing is not held up by the
// delay.
void PorterUpgradeManager::OnUpgradePan() { StartRoutine(Upgrade()); }

Routine PorterUpgradeManager::Upgrade() {
  co_await Seconds{kUpgradeDelay};
  // Counted up before it is reported and saved, so both carry the new number: the first upgrade
  // from level 0 sends and stores 1.
  ++Level;
  World& world = GetWorld();
  TavroAnalytics::DesignEvent(world, TavroAnalytics::WorkerUpgrade(GetNode().Name(), Level));
  PlayerPrefsManager::Instance(world).SaveWorkerLevel(GetNode().Name(), Level);
  Upgrade_Ps->Play();
  // Both gains are fixed steps that do not depend on Level.
  m_HumanMover->UpdateAgentSpeed(increaseValue);
  m_StackingManager->UpgradeCapacity(CapacityIncreaseValue);
}

}  // namespace airport
