#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CheckingTrigger;
class DeskManager;
class FillImage;

// The desk's progress bar, which follows each check-in's progress along a curve, and its ground
// panel, which grows while the player stands in the desk zone and shrinks back when it leaves.
class CheckingUI final : public Component {
public:
  static constexpr const char* kTypeName = "CheckingUI";
  static void Describe(TypeBuilder<CheckingUI>& t);

  void OnCreate() override;

  // --- designer data ---
  Curve _animationCurve;  // how far the bar moves towards the progress each frame, by progress
  DeskManager* m_DeskManager = nullptr;
  CheckingTrigger* m_ChekingTrigger = nullptr;
  FillImage* progressBar = nullptr;
  Node* groundUIPanelTf = nullptr;

private:
  static std::string CheckData(const CheckingUI& ui);
  void OnBeforeChecking();
  void OnAfterChecking();
  void OnEnterTrigger();
  void OnExitTrigger();
  void ChangeGroundPanel(glm::vec3 targetScale);
  Routine GroundPanelUIChange(glm::vec3 targetScale);
  Routine ProgressUIRoutine();

  RoutineHandle UIPanelCoroutine;
  Connection beforeChecking_, afterChecking_, enterTrigger_, exitTrigger_;
};

}  // namespace airport
