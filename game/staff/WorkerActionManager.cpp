/*
 * Runs the camera pans that present hired and upgraded workers, with one routine shared by the
 * cashier, cleaner, porter and guard. A pan raises its start event, switches the camera on, raises
 * the hire or upgrade event, and after the show raises its end event. The base listens to its own
 * hire event to send the analytics event and play the burst, while upgrade effects are left to
 * other listeners. The kinds differ in how they report a hire, in their burst delay and in the
 * operations they offer.
 */
#include "game/staff/WorkerActionManager.h"

#include "game/frame/TavroAnalytics.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {

namespace {
constexpr float kCameraDelay = 0.15f;     // from the start event to the camera coming on
constexpr float kHireEndWait = 0.25f;     // from the camera going off to the end event
constexpr float kUpgradeEndWait = 0.8f;   // the same after an upgrade, which has its own effect
constexpr float kPorterBurstDelay = 0.2f;
constexpr float kBurstDelay = 0.5f;       // every other kind
}  // namespace

// --- the pans ---

void WorkerActionManager::OnCreate() {
  // Connected to the hire event only, so an upgrade pan sends no hire event and plays no burst
  // from here.
  hireHandler_ = UnlockPanEvent.Connect<&WorkerActionManager::OnUnlockPan>(this);
}

std::string WorkerActionManager::CheckWorker(const WorkerActionManager& manager) {
  if (!manager.panCamera) return "panCamera: the camera that shows the worker must be set";
  if (!manager.Unlock_Ps) return "Unlock_Ps: the burst at the worker's place must be set";
  return CheckRange("panTime", manager.panTime, 0.0f, designer_limits::kSeconds);
}

void WorkerActionManager::StartHirePan() { StartRoutine(Pan(UnlockPanEvent, kHireEndWait)); }

void WorkerActionManager::StartChainedHirePan(Handle<ActionManager> other) {
  StartRoutine(ChainedPan(other, UnlockPanEvent, kHireEndWait));
}

// The event passed in decides what the pan is for, and endWait how long the end is held back. With
// a panTime of 2 s the camera is on from 0.15 to 2.15 s; the end event comes at 2.4 s after a hire
// and at 2.95 s after an upgrade.
Routine WorkerActionManager::Pan(Event<>& atCamera, float endWait) {
  // The flag goes up before the start event and down after the end event, so a pan chained on this
  // manager waits until the end event has been raised.
  SetIsPan(true);
  StartPanEvent.Invoke();
  co_await Seconds{kCameraDelay};
  Node& camera = panCamera->GetNode();
  camera.SetActive(true);
  // Raised with the camera already on, so what listeners start here is timed from the moment the
  // worker comes into view.
  atCamera.Invoke();
  // Read once, after the listeners have run; a later change of panTime counts from the next pan.
  const float shown = panTime;
  co_await Seconds{shown};
  camera.SetActive(false);
  co_await Seconds{endWait};
  EndPanEvent.Invoke();
  SetIsPan(false);
}

Routine WorkerActionManager::ChainedPan(Handle<ActionManager> other, Event<>& atCamera, float endWait) {
  // A manager that is gone pans no more.
  auto otherDone = WaitUntil([other] { return !other || !other->IsPan(); });
  co_await otherDone;
  // The flag is raised inside Pan, so the time spent waiting for the other manager does not count
  // as panning.
  Routine pan = Pan(atCamera, endWait);
  co_await pan;
}

void WorkerActionManager::OnUnlockPan() {
  // A function given by the kind's constructor, which lets each kind choose its analytics call
  // without overriding this handler.
  sendHireEvent_(GetWorld(), TavroAnalytics::WorkerUnlock(GetNode().Name()));
  // The delay runs in a routine of its own, so the pan goes on meanwhile.
  StartRoutine(BurstAfterDelay());
}

Routine WorkerActionManager::BurstAfterDelay() {
  // Counted from the camera coming on: a porter's burst plays about 0.35 s after the start event,
  // the other kinds' about 0.65 s.
  co_await Seconds{burstDelay_};
  Unlock_Ps->Play();
}

// Same course as a hire pan, with the upgrade event at the camera and the longer end wait.
void UpgradableWorkerActionManager::StartUpgradePan() { StartRoutine(Pan(UpgradePanEvent, kUpgradeEndWait)); }

void UpgradableWorkerActionManager::StartChainedUpgradePan(Handle<ActionManager> other) {
  StartRoutine(ChainedPan(other, UpgradePanEvent, kUpgradeEndWait));
}

// --- the kinds ---

CashierActionManager::CashierActionManager() : WorkerActionManager(&TavroAnalytics::CustomTrackEvent, kBurstDelay) {}

void CashierActionManager::Describe(TypeBuilder<CashierActionManager>& t) {
  // Adds what all workers share; the kind then names its own operations, which are thin calls to
  // the shared starters.
  DescribeWorker(t);
  t.Operation<&CashierActionManager::PanUnlockActionParameter>("PanUnlockActionParameter");
  t.Operation<&CashierActionManager::PanUnlockAction>("PanUnlockAction");
}

void CashierActionManager::PanUnlockActionParameter(Handle<ActionManager> actionManager) {
  StartChainedHirePan(actionManager);
}
void CashierActionManager::PanUnlockAction() { StartHirePan(); }

CleanerActionManager::CleanerActionManager()
    : UpgradableWorkerActionManager(&TavroAnalytics::CustomTrackEvent, kBurstDelay) {}

void CleanerActionManager::Describe(TypeBuilder<CleanerActionManager>& t) {
  DescribeWorker(t);
  t.Operation<&CleanerActionManager::PanUnlockActionParameter>("PanUnlockActionParameter");
  t.Operation<&CleanerActionManager::PanUpgradeActionParameter>("PanUpgradeActionParameter");
  t.Operation<&CleanerActionManager::PanUnlockAction>("PanUnlockAction");
  t.Operation<&CleanerActionManager::PanUpgradeAction>("PanUpgradeAction");
}

void CleanerActionManager::PanUnlockActionParameter(Handle<ActionManager> actionManager) {
  StartChainedHirePan(actionManager);
}
void CleanerActionManager::PanUpgradeActionParameter(Handle<ActionManager> actionManager) {
  StartChainedUpgradePan(actionManager);
}
void CleanerActionManager::PanUnlockAction() { StartHirePan(); }
void CleanerActionManager::PanUpgradeAction() { StartUpgradePan(); }

// The porter reports its hire as a design event, where the cashier and cleaner use a custom track
// event, and it has the shorter burst delay.
PorterActionManager::PorterActionManager()
    : UpgradableWorkerActionManager(&TavroAnalytics::DesignEvent, kPorterBurstDelay) {}

void PorterActionManager::Describe(TypeBuilder<PorterActionManager>& t) {
  DescribeWorker(t);
  t.Operation<&PorterActionManager::PanUnlockActionParameter>("PanUnlockActionParameter");
  t.Operation<&PorterActionManager::PanUpgradeActionParameter>("PanUpgradeActionParameter");
  t.Operation<&PorterActionManager::PanUnlockAction>("PanUnlockAction");
  t.Operation<&PorterActionManager::PanUpgradeAction>("PanUpgradeAction");
}

void PorterActionManager::PanUnlockActionParameter(Handle<ActionManager> actionManager) {
  StartChainedHirePan(actionManager);
}
void PorterActionManager::PanUpgradeActionParameter(Handle<ActionManager> actionManager) {
  StartChainedUpgradePan(actionManager);
}
void PorterActionManager::PanUnlockAction() { StartHirePan(); }
void PorterActionManager::PanUpgradeAction() { StartUpgradePan(); }

// The guard builds on the plain worker base, so it has no upgrade pans, and it offers only the
// immediate hire pan.
GuardActionManager::GuardActionManager() : WorkerActionManager(&TavroAnalytics::DesignEvent, kBurstDelay) {}

void GuardActionManager::Describe(TypeBuilder<GuardActionManager>& t) {
  DescribeWorker(t);
  t.Operation<&GuardActionManager::PanUnlockAction>("PanUnlockAction");
}

void GuardActionManager::PanUnlockAction() { StartHirePan(); }

}  // namespace airport
