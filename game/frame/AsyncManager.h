#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/ui/Image.h"

namespace airport {

// Loads the game scene beside the loading scene, fills its bar over a fixed five seconds whatever
// the real load does, and then unloads the loading scene.
class AsyncManager final : public Component {
public:
  static constexpr const char* kTypeName = "AsyncManager";
  static void Describe(TypeBuilder<AsyncManager>& t) {
    t.Field<&AsyncManager::_animationCurveProgress>("_animationCurveProgress");
    t.Field<&AsyncManager::slider>("slider");
  }

  void OnCreate() override;

  // --- designer data ---
  Curve _animationCurveProgress;
  FillImage* slider = nullptr;

private:
  Routine LoadRoutine();
};

}  // namespace airport
