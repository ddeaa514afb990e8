/*
 * Shows an unlock spot by switching the spot's camera on for a while, between a start and an end
 * event raised on the spot itself. Three entry points start the same pan: at once, after another
 * manager's pan, or after a room's upgrade. Each starts a routine and returns immediately, so the
 * caller does not wait for the pan.
 */
#include "game/staff/UnlockerCameraPanManager.h"

#include "game/gates/Room.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/camera/VirtualCamera.h"

namespace airport {

namespace {
// All in seconds. The first three make up one pan, 2.4 s from start event to end event; the last
// two are pauses before a chained pan.
constexpr float kCameraDelay = 0.15f;
constexpr float kShown = 2.0f;
constexpr float kEndWait = 0.25f;
constexpr float kAfterOtherPan = 0.1f;
constexpr float kAfterUpgrade = 0.6f;
}  // namespace

void UnlockerCameraPanManager::Describe(TypeBuilder<UnlockerCameraPanManager>& t) {
  t.Field<&UnlockerCameraPanManager::m_PlaceUnlocker>("m_PlaceUnlocker");
  t.Value<&UnlockerCameraPanManager::IsPan>("IsPan");
  t.Operation<&UnlockerCameraPanManager::PanUnlockerAction>("PanUnlockerAction");
  t.Operation<&UnlockerCameraPanManager::PanUnlockerActionParameter>("PanUnlockerActionParameter");
  t.Operation<&UnlockerCameraPanManager::PanUnlockerUpgradeAction>("PanUnlockerUpgradeAction");
  t.Check(&UnlockerCameraPanManager::CheckData);
}

std::string UnlockerCameraPanManager::CheckData(const UnlockerCameraPanManager& manager) {
  if (!manager.m_PlaceUnlocker) return "m_PlaceUnlocker: the unlock spot to show must be set";
  // The camera belongs to the spot, so the spot is tested first.
  if (!manager.m_PlaceUnlocker->m_Camera) return "m_PlaceUnlocker: the spot has no camera to show it with";
  return "";
}

void UnlockerCameraPanManager::PanUnlockerAction() { StartRoutine(Pan()); }

void UnlockerCameraPanManager::PanUnlockerActionParameter(Handle<ActionManager> actionManager) {
  StartRoutine(PanAfterOther(actionManager));
}

void UnlockerCameraPanManager::PanUnlockerUpgradeAction(Room& room) { StartRoutine(PanAfterUpgrade(room)); }

Routine UnlockerCameraPanManager::Pan() {
  PlaceUnlocker& spot = *m_PlaceUnlocker;
  // Raised before the camera delay, so listeners get 0.15 s before the view changes.
  spot.UnlockerStartPanEvent.Invoke();
  co_await Seconds{kCameraDelay};
  Node& camera = spot.m_Camera->GetNode();
  camera.SetActive(true);
  co_await Seconds{kShown};
  camera.SetActive(false);
  co_await Seconds{kEndWait};
  spot.UnlockerEndPanEvent.Invoke();
}

Routine UnlockerCameraPanManager::PanAfterOther(Handle<ActionManager> other) {
  // An empty handle counts as done, so a pan without another manager, or whose other manager has
  // gone, starts after the 0.1 s pause alone.
  auto otherDone = WaitUntil([other] { return !other || !other->IsPan(); });
  co_await otherDone;
  co_await Seconds{kAfterOtherPan};
  Routine pan = Pan();
  co_await pan;
}

Routine UnlockerCameraPanManager::PanAfterUpgrade(Room& room) {
  // The room is held by reference and read until its upgrade ends, so it must outlive this wait.
  // If no upgrade is running, only the 0.6 s pause remains.
  auto upgraded = WaitUntil([&room] { return !room.IsUpgrade; });
  co_await upgraded;
  co_await Seconds{kAfterUpgrade};
  Routine pan = Pan();
  co_await pan;
}

}  // namespace airport
