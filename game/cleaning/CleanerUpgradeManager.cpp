/*
 * Turns an upgrade pan into a lasting gain for one cleaner. The pan manager's event starts a
 * routine that waits, raises and stores Level, plays the particles and passes increaseValue on to
 * the mover and the cleaning time. Level is stored here, while CleanerProvider stores the time
 * under its own key.
 */
#include "game/cleaning/CleanerUpgradeManager.h"

#include "game/agents/HumanMover.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/TavroAnalytics.h"
#include "game/staff/WorkerActionManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {

namespace {
constexpr float kUpgradeSeconds = 0.7f;  // from the pan's camera coming on to the upgrade
}  // namespace

void CleanerUpgradeManager::Describe(TypeBuilder<CleanerUpgradeManager>& t) {
  t.Field<&CleanerUpgradeManager::m_ActionManager>("m_ActionManager");
  t.Field<&CleanerUpgradeManager::m_HumanMover>("m_HumanMover");
  t.Field<&CleanerUpgradeManager::m_CleanerProvider>("m_CleanerProvider");
  t.Field<&CleanerUpgradeManager::Upgrade_Ps>("Upgrade_Ps");
  t.Field<&CleanerUpgradeManager::increaseValue>("increaseValue");
  t.Field<&CleanerUpgradeManager::Level>("Level");
  t.Check(&CleanerUpgradeManager::CheckData);
}

std::string CleanerUpgradeManager::CheckData(const CleanerUpgradeManager& manager) {
  if (!manager.m_ActionManager) return "m_ActionManager: the cleaner's pan manager must be set";
  if (!manager.m_HumanMover) return "m_HumanMover: the cleaner's walker must be set";
  if (!manager.m_CleanerProvider) return "m_CleanerProvider: the cleaner's cleaning time must be set";
  if (!manager.Upgrade_Ps) return "Upgrade_Ps: the upgrade's particles must be set";
  // A negative value would lengthen the cleaning time, because it is subtracted there.
  return CheckRange("increaseValue", manager.increaseValue, 0.0f, designer_limits::kSpeed);
}

void CleanerUpgradeManager::OnCreate() {
  upgradePan_ = m_ActionManager->UpgradePanEvent.Connect<&CleanerUpgradeManager::OnUpgradePan>(this);
  // The node's name is part of the key, so renaming the node leaves its stored level behind.
  Level = PlayerPrefsManager::Instance(GetWorld()).LoadWorkerLevel(GetNode().Name(), Level);
}

void CleanerUpgradeManager::OnUpgradePan() { StartRoutine(UpgradeRoutine()); }

Routine CleanerUpgradeManager::UpgradeRoutine() {
  co_await Seconds{kUpgradeSeconds};
  // Raised before the report and the save, so that both carry the new level: from 2, both get 3.
  ++Level;
  const std::string& name = GetNode().Name();
  TavroAnalytics::CustomTrackEvent(GetWorld(), TavroAnalytics::WorkerUpgrade(name, Level));
  PlayerPrefsManager::Instance(GetWorld()).SaveWorkerLevel(name, Level);
  Upgrade_Ps->Play();
  m_HumanMover->UpdateAgentSpeed(increaseValue);
  // With an increaseValue of 0.1, a cleaning time of 1.0 s drops to 0.9 s.
  m_CleanerProvider->IncreaseDuration(increaseValue);
}

}  // namespace airport
