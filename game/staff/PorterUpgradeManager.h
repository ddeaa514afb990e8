#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class HumanMover;
class ParticleEffect;
class PorterActionManager;
class StackingManager;

// A porter's upgrades: each upgrade pan's camera arrival starts one, which 0.7 s later makes the
// porter walk faster and carry more. Speed and capacity keep themselves; the level, stored under
// "KeyName_" + this node's name, only numbers the upgrade's design event.
class PorterUpgradeManager final : public Component {
public:
  static constexpr const char* kTypeName = "PorterUpgradeManager";
  static void Describe(TypeBuilder<PorterUpgradeManager>& t);

  void OnCreate() override;

  // --- designer data ---
  PorterActionManager* m_ActionManager = nullptr;
  HumanMover* m_HumanMover = nullptr;
  StackingManager* m_StackingManager = nullptr;
  ParticleEffect* Upgrade_Ps = nullptr;
  float increaseValue = 0.0f;            // walking speed added per upgrade
  std::int32_t CapacityIncreaseValue = 0;  // stack capacity added per upgrade

  // --- state ---
  std::int32_t Level = 0;  // upgrades done

private:
  static std::string CheckData(const PorterUpgradeManager& manager);
  void OnUpgradePan();
  Routine Upgrade();

  Connection upgradePan_;
};

}  // namespace airport
