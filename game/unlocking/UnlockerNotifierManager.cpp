/*
 * Picks one unpaid spot and shows it through that spot's own camera. NotifyUnlocker tries the
 * groups in order and stops at the first that yields a spot, which ShowRoutine then presents on a
 * timer. The groups are shuffled in place, so the order of the designer's lists does not last past
 * the search.
 */
#include "game/unlocking/UnlockerNotifierManager.h"

#include <algorithm>

#include "game/player/PlayerMover.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kBeforeView = 0.5f;
constexpr float kView = 2.0f;
constexpr float kAfterView = 0.1f;

// Names the first bad entry, counted from 0, as in "RoomUnlockers[2]". An empty group passes.
std::string CheckGroup(const std::vector<PlaceUnlocker*>& group, const char* field) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
    if (!group[i]) return entry + ": must name a spot";
    if (!group[i]->m_Camera) return entry + ": the spot has no m_Camera to show it with";
  }
  return "";
}
}  // namespace

void UnlockerNotifierManager::Describe(TypeBuilder<UnlockerNotifierManager>& t) {
  t.Field<&UnlockerNotifierManager::_playerMover>("_playerMover");
  t.Field<&UnlockerNotifierManager::RoomUnlockers>("RoomUnlockers");
  t.Field<&UnlockerNotifierManager::AreaUnlockers>("AreaUnlockers");
  t.Field<&UnlockerNotifierManager::WorkerUnlockers>("WorkerUnlockers");
  t.Value<&UnlockerNotifierManager::IsNotify>("IsNotify");
  t.Check(&UnlockerNotifierManager::CheckData);
}

std::string UnlockerNotifierManager::CheckData(const UnlockerNotifierManager& notifier) {
  if (!notifier._playerMover) return "_playerMover: the player's mover must be set";
  std::string problem = CheckGroup(notifier.RoomUnlockers, "RoomUnlockers");
  if (problem.empty()) problem = CheckGroup(notifier.AreaUnlockers, "AreaUnlockers");
  if (problem.empty()) problem = CheckGroup(notifier.WorkerUnlockers, "WorkerUnlockers");
  return problem;
}

void UnlockerNotifierManager::NotifyUnlocker() {
  PlaceUnlocker* spot = nullptr;
  // The || chain stops at the first success, which keeps a later group from overwriting the chosen
  // spot.
  if (CheckUnlocker(RoomUnlockers, spot) || CheckUnlocker(AreaUnlockers, spot) || CheckUnlocker(WorkerUnlockers, spot))
    StartRoutine(ShowRoutine(spot));
}

bool UnlockerNotifierManager::CheckUnlocker(std::vector<PlaceUnlocker*>& list, PlaceUnlocker*& spot) {
  ShuffleList(list);
  spot = nullptr;
  const auto locked = [](const PlaceUnlocker* candidate) { return candidate->CurrentUnlockingPrice() != 0.0f; };
  if (std::none_of(list.begin(), list.end(), locked)) return false;
  // Taking the first match of a shuffled list gives each locked, active spot the same chance. A
  // group whose locked spots are all inactive fails here, and the search moves on to the next
  // group.
  for (PlaceUnlocker* candidate : list)
    if (locked(candidate) && candidate->GetNode().ActiveSelf()) {
      spot = candidate;
      return true;
    }
  return false;
}

Routine UnlockerNotifierManager::ShowRoutine(PlaceUnlocker* spot) {
  co_await Seconds{kBeforeView};
  // Relies on CheckGroup having required a camera for every listed spot.
  Node& camera = spot->m_Camera->GetNode();
  camera.SetActive(true);
  _playerMover->Pause();
  co_await Seconds{kView};
  camera.SetActive(false);
  _playerMover->UnPause();
  // Cleared only after the camera is off and the player released, 2.5 s after the start, so
  // whatever waits for it does not begin during the view.
  IsNotify = false;
  co_await Seconds{kAfterView};
}

}  // namespace airport
