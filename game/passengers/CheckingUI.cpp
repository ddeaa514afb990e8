/*
 * Shows a desk's work through its progress bar and ground panel. OnCreate ties the desk's before
 * and after events to the bar, and the zone's enter and exit events to the panel. Each check-in
 * starts a routine that eases the bar until the desk's timer runs out, and the after event empties
 * it. The panel has one scale routine at a time, held in UIPanelCoroutine.
 */
#include "game/passengers/CheckingUI.h"

#include <algorithm>

#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/DeskManager.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace airport {

namespace {
constexpr float kPanelSeconds = 0.35f;
constexpr glm::vec3 kPanelWorked{1.2f, 1.2f, 1.2f};
constexpr glm::vec3 kPanelIdle{1.0f, 1.0f, 1.0f};
}  // namespace

void CheckingUI::Describe(TypeBuilder<CheckingUI>& t) {
  t.Field<&CheckingUI::_animationCurve>("_animationCurve");
  t.Field<&CheckingUI::m_DeskManager>("m_DeskManager");
  t.Field<&CheckingUI::m_ChekingTrigger>("m_ChekingTrigger");
  t.Field<&CheckingUI::progressBar>("progressBar");
  t.Field<&CheckingUI::groundUIPanelTf>("groundUIPanelTf");
  t.Check(&CheckingUI::CheckData);
}

std::string CheckingUI::CheckData(const CheckingUI& ui) {
  if (!ui.m_DeskManager) return "m_DeskManager: the desk whose check-ins it shows must be set";
  if (!ui.m_ChekingTrigger) return "m_ChekingTrigger: the desk zone must be set";
  if (!ui.progressBar) return "progressBar: the check-in progress bar must be set";
  if (!ui.groundUIPanelTf) return "groundUIPanelTf: the ground panel must be set";
  return "";
}

void CheckingUI::OnCreate() {
  beforeChecking_ = m_DeskManager->BeforeCheckingEvent.Connect<&CheckingUI::OnBeforeChecking>(this);
  afterChecking_ = m_DeskManager->AfterCheckingEvent.Connect<&CheckingUI::OnAfterChecking>(this);
  enterTrigger_ = m_ChekingTrigger->EnterEvent.Connect<&CheckingUI::OnEnterTrigger>(this);
  exitTrigger_ = m_ChekingTrigger->ExitEvent.Connect<&CheckingUI::OnExitTrigger>(this);
}

void CheckingUI::OnEnterTrigger() { ChangeGroundPanel(kPanelWorked); }

void CheckingUI::OnExitTrigger() { ChangeGroundPanel(kPanelIdle); }

// A change under way gives way to the new one, which starts from the scale reached.
void CheckingUI::ChangeGroundPanel(glm::vec3 targetScale) {
  // The old routine is stopped first, as two running together would both write the panel's scale.
  UIPanelCoroutine.Stop();
  UIPanelCoroutine = StartRoutine(GroundPanelUIChange(targetScale));
}

Routine CheckingUI::GroundPanelUIChange(glm::vec3 targetScale) {
  float elapsed = 0.0f;
  const glm::vec3 start = groundUIPanelTf->LocalScale();
  while (elapsed < kPanelSeconds) {
    // Capping elapsed makes the last step land on t = 1, so the panel ends exactly at its target;
    // halfway, at 0.175 s, growing from 1.0 to 1.2 gives 1.1.
    elapsed = std::min(elapsed + GetWorld().DeltaTime(), kPanelSeconds);
    const float t = std::clamp(elapsed / kPanelSeconds, 0.0f, 1.0f);
    groundUIPanelTf->SetLocalScale(start + (targetScale - start) * t);
    co_await EndOfFrame{};
  }
}

void CheckingUI::OnBeforeChecking() { StartRoutine(ProgressUIRoutine()); }

// Started inside the check-in's first step, it steps just before that check-in's timing at every
// end of frame, and so sees the timer full (and ends) at the very step in which its check-in does.
Routine CheckingUI::ProgressUIRoutine() {
  while (m_DeskManager->Timer() < m_DeskManager->duration) {
    const float progress = m_DeskManager->Progress();
    const float fill = progressBar->FillAmount();
    // The curve sets how much of the remaining gap is closed this frame: with the bar at 0.2,
    // progress 0.6 and a share of 0.5, it moves to 0.4.
    const float share = std::clamp(_animationCurve.Evaluate(progress), 0.0f, 1.0f);
    progressBar->SetFillAmount(fill + (progress - fill) * share);
    co_await EndOfFrame{};
  }
}

// The eased bar may stop short of full, so it is set outright to empty for the next check-in.
void CheckingUI::OnAfterChecking() { progressBar->SetFillAmount(0.0f); }

}  // namespace airport
