/*
 * Shows a spot's tools and plays its clips as it turns dirty and clean. The dirt event brings the
 * tools out and starts a routine for the dirty clips; the end of a cleaning run puts the tools
 * away and queues the clean clip. Without a clip player the tools still come and go.
 */
#include "game/cleaning/CleanableToolService.h"

#include "game/cleaning/Cleanable.h"
#include "platform/anim/ClipPlayer.h"

namespace airport {

namespace {
constexpr float kPumpDelaySeconds = 0.6f;
constexpr float kCleanFadeSeconds = 0.05f;
}  // namespace

void CleanableToolService::Describe(TypeBuilder<CleanableToolService>& t) {
  t.Field<&CleanableToolService::m_Cleanable>("m_Cleanable");
  t.Field<&CleanableToolService::m_CleanableAnimation>("m_CleanableAnimation");
  t.Field<&CleanableToolService::NeedPump>("NeedPump");
  t.Field<&CleanableToolService::PlaneTools>("PlaneTools");
  t.Check(&CleanableToolService::CheckData);
}

std::string CleanableToolService::CheckData(const CleanableToolService& tools) {
  return tools.m_Cleanable ? "" : "m_Cleanable: the spot must be set";
}

void CleanableToolService::OnFirstFrame() {
  // Connected at the first frame, so a dirt event raised earlier does not reach the tools.
  dirt_ = m_Cleanable->CleanableDirtEvent.Connect<&CleanableToolService::OnDirt>(this);
  after_ = m_Cleanable->AfterCleanableCleanEvent.Connect<&CleanableToolService::OnAfterCleaning>(this);
}

void CleanableToolService::OnDirt() {
  StartRoutine(DirtyRoutine());
  ShowTools(true);
}

void CleanableToolService::OnAfterCleaning() {
  PlayCleanClips();
  ShowTools(false);
}

void CleanableToolService::ShowTools(bool shown) {
  for (Node* tool : PlaneTools)
    if (tool) tool->SetActive(shown);
}

Routine CleanableToolService::DirtyRoutine() {
  if (!m_CleanableAnimation) co_return;
  m_CleanableAnimation->Play("Dirty");
  // Gives the dirty clip 0.6 s before the pump clip starts.
  co_await Seconds{kPumpDelaySeconds};
  if (NeedPump) m_CleanableAnimation->Play("Pump");
}

void CleanableToolService::PlayCleanClips() {
  if (!m_CleanableAnimation) return;
  // Stopped first, so that the queued clean clip does not have to wait behind the pump.
  if (NeedPump) m_CleanableAnimation->Stop("Pump");
  m_CleanableAnimation->PlayQueued("Clean", kCleanFadeSeconds);
}

}  // namespace airport
