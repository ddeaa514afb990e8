#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace airport {

class PlaceUnlocker;
class PlayerMover;

// At the start of a run, shows the player one spot still to pay for: half a second in, the spot's
// camera takes the view for 2 s while the player stands frozen. Gate-room spots come first, then
// area spots, then staff spots; within a group a random one of the locked, visible spots.
class UnlockerNotifierManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerNotifierManager";
  static void Describe(TypeBuilder<UnlockerNotifierManager>& t);

  // Chooses a spot and shows it; nothing when no group has a locked, visible spot (IsNotify then
  // stays true). Called once, at the first frame.
  void NotifyUnlocker();
  // In place, each order equally likely.
  template <typename T>
  void ShuffleList(std::vector<T>& list);

  void OnFirstFrame() override { NotifyUnlocker(); }

  // --- designer data ---
  PlayerMover* _playerMover = nullptr;
  std::vector<PlaceUnlocker*> RoomUnlockers;
  std::vector<PlaceUnlocker*> AreaUnlockers;
  std::vector<PlaceUnlocker*> WorkerUnlockers;

  // --- state ---
  bool IsNotify = true;  // until the view has ended; the toilet tutorial waits for it

private:
  static std::string CheckData(const UnlockerNotifierManager& notifier);
  bool CheckUnlocker(std::vector<PlaceUnlocker*>& list, PlaceUnlocker*& spot);
  Routine ShowRoutine(PlaceUnlocker* spot);
};

template <typename T>
void UnlockerNotifierManager::ShuffleList(std::vector<T>& list) {
  Random& random = GetWorld().GetRandom();
  for (int n = static_cast<int>(list.size()); n > 1;) {
    const int k = random.Range(0, n);  // 0 to n - 1
    --n;
    std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

}  // namespace airport
