#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace airport {

class ParticleEffect;
class PlaneManager;
class PlaneSkin;

// The one way in to the look of a plane: the flight, the passengers and the gate upgrade call it,
// and it passes each call to the skin shown now. With no skin shown the calls do nothing.
class PlaneEffectManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneEffectManager";
  static void Describe(TypeBuilder<PlaneEffectManager>& t);

  // --- lid, blades, steam ---
  void OpenLid();
  void CloseLid();
  void IncreasePlaneBladeSpeed();
  void DecreasePlaneBladeSpeed();
  void StopPlaneBlade();
  void IncreasePlaneSteam();
  void DecreasePlaneSteam();
  void StopPlaneSteam();

  // --- bounce ---
  void Bounce();
  bool IsPlayingAnim(std::string_view animName) const;
  void StopPlayingAnim(std::string_view animName);

  // The smoke puff of a boarding passenger, at the given point; ends at the end of the frame.
  Routine BurstPlaneSmoke(glm::vec3 targetPosition);

  // --- designer data ---
  PlaneManager* m_PlaneManager = nullptr;
  ParticleEffect* Vanish_Ps = nullptr;

private:
  static std::string CheckData(const PlaneEffectManager& effects);
  PlaneSkin* Skin() const;
};

}  // namespace airport
