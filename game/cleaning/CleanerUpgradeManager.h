#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CleanerActionManager;
class CleanerProvider;
class HumanMover;
class ParticleEffect;

// A cleaner's upgrades: each makes it walk faster and clean faster by increaseValue, 0.7 s after
// the upgrade pan's camera has come on, so that the effect shows on screen. Level counts the
// upgrades done and is stored under "KeyName_" + this node's name.
class CleanerUpgradeManager final : public Component {
public:
  static constexpr const char* kTypeName = "CleanerUpgradeManager";
  static void Describe(TypeBuilder<CleanerUpgradeManager>& t);

  // Level from the store, when stored; listens to the pan manager's upgrade pans.
  void OnCreate() override;

  // --- designer data ---
  CleanerActionManager* m_ActionManager = nullptr;  // its UpgradePanEvent starts an upgrade
  HumanMover* m_HumanMover = nullptr;
  CleanerProvider* m_CleanerProvider = nullptr;
  ParticleEffect* Upgrade_Ps = nullptr;
  float increaseValue = 0.0f;  // added to the walking speed, taken from the cleaning time
  int Level = 0;               // the start when nothing is stored

private:
  static std::string CheckData(const CleanerUpgradeManager& manager);
  // The upgrade pan's camera has come on: the upgrade follows 0.7 s later.
  void OnUpgradePan();
  Routine UpgradeRoutine();

  Connection upgradePan_;
};

}  // namespace airport
