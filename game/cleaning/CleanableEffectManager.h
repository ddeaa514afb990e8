#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Cleanable;
class ClipPlayer;
class ParticleEffect;

// What a spot shows the moment it is clean: its clip, if it has one, and two particle bursts.
class CleanableEffectManager final : public Component {
public:
  static constexpr const char* kTypeName = "CleanableEffectManager";
  static void Describe(TypeBuilder<CleanableEffectManager>& t);

  void OnCreate() override;

  // --- designer data ---
  Cleanable* m_Cleanable = nullptr;
  ParticleEffect* BurstCircle_Ps = nullptr;
  ParticleEffect* BurstStar_Ps = nullptr;
  ClipPlayer* m_CleanableAnim = nullptr;  // may be empty
  std::string cleanableAnimName;

private:
  static std::string CheckData(const CleanableEffectManager& effects);
  void OnAfterCleaning();

  Connection after_;
};

}  // namespace airport
