/*
 * Opens a spot's panel when it gets dirty and closes it when a cleaning run finishes. Each run
 * start launches a routine that reads the spot's timer and progress every frame and moves the bar;
 * nothing is written back to the spot. While a run is paused its progress stands still, and the
 * bar goes on easing towards it.
 */
#include "game/cleaning/Cleanable_UI.h"

#include <algorithm>

#include "game/cleaning/Cleanable.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Image.h"

namespace airport {

void Cleanable_UI::Describe(TypeBuilder<Cleanable_UI>& t) {
  t.Field<&Cleanable_UI::m_Cleanable>("m_Cleanable");
  t.Field<&Cleanable_UI::panel>("panel");
  t.Field<&Cleanable_UI::progressBar>("progressBar");
  t.Field<&Cleanable_UI::_animation>("_animation");
  t.Field<&Cleanable_UI::_animationCurve>("_animationCurve");
  t.Check(&Cleanable_UI::CheckData);
}

std::string Cleanable_UI::CheckData(const Cleanable_UI& ui) {
  if (!ui.m_Cleanable) return "m_Cleanable: the spot must be set";
  if (!ui.panel) return "panel: the spot's panel must be set";
  if (!ui.progressBar) return "progressBar: the spot's progress bar must be set";
  if (!ui._animation) return "_animation: the panel's clip player must be set";
  return "";
}

void Cleanable_UI::OnCreate() {
  dirt_ = m_Cleanable->CleanableDirtEvent.Connect<&Cleanable_UI::OnDirt>(this);
  before_ = m_Cleanable->BeforeCleanableEvent.Connect<&Cleanable_UI::OnBeforeCleaning>(this);
  after_ = m_Cleanable->AfterCleanableCleanEvent.Connect<&Cleanable_UI::OnAfterCleaning>(this);
}

void Cleanable_UI::OnDirt() {
  panel->SetActive(true);
  _animation->Play("CleanableOpen_anim");
}

// Every run starts one more bar routine; they all end once the run's timer is full.
void Cleanable_UI::OnBeforeCleaning() { StartRoutine(BarRoutine()); }

void Cleanable_UI::OnAfterCleaning() {
  panel->SetActive(false);
  // Emptied here, so that the bar does not open on the last run's fill the next time.
  progressBar->SetFillAmount(0.0f);
}

Routine Cleanable_UI::BarRoutine() {
  while (m_Cleanable->timer < m_Cleanable->duration) {
    const float fill = progressBar->FillAmount();
    const float progress = m_Cleanable->progress;
    const float ease = std::clamp(_animationCurve.Evaluate(progress), 0.0f, 1.0f);
    // Closes a share of the gap each frame: with the fill at 0.2, progress at 0.6 and an ease of
    // 0.5 the bar goes to 0.4. The clamp keeps a curve outside 0 to 1 from pushing the bar past
    // the progress or away from it.
    progressBar->SetFillAmount(fill + (progress - fill) * ease);
    co_await EndOfFrame{};
  }
}

}  // namespace airport
