#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class ClipPlayer;
class UnlockerCashProviderManager;

// An unlock spot's look: its border clip, its picture growing to 1.2 while the player stands on
// the locked spot and shrinking back as the player leaves, and the open and close clips that the
// spot's action lists play. A new grow or shrink takes over from wherever the last one stopped.
class UnlockerAnimationManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerAnimationManager";
  static void Describe(TypeBuilder<UnlockerAnimationManager>& t);

  // "OpenUnlocker_anim", and the border clip again once it has ended. Start it as a routine of
  // this component.
  Routine UnlockerOpenAnimation();
  void UnlockerClose();

  void OnCreate() override;

  // --- designer data ---
  UnlockerCashProviderManager* m_UnlockerCashProviderManager = nullptr;
  Node* UnlockerUI = nullptr;  // the spot's picture
  ClipPlayer* _animation = nullptr;

private:
  static std::string CheckData(const UnlockerAnimationManager& look);
  void Grow();
  void ShrinkBack();
  void ScaleTowards(const glm::vec3& target);
  Routine ScaleRoutine(glm::vec3 target);

  std::optional<RoutineHandle> UnlockerUICoroutine;
  Connection enter_;
  Connection exit_;
};

}  // namespace airport
