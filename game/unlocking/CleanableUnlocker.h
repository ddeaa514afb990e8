#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class PlaceUnlocker;
class Room;
class UnlockerAnimationManager;

// Keeps a cash spot hidden until its gate room has gone dirty and been cleaned once; then the spot
// opens with its clips and the flag "CleanableUnlocker_" + this node's name keeps it shown in later
// runs. With the flag stored it does nothing, and the spot keeps its designed active state.
class CleanableUnlocker final : public Component {
public:
  static constexpr const char* kTypeName = "CleanableUnlocker";
  static void Describe(TypeBuilder<CleanableUnlocker>& t);

  std::string PrefsKey() const { return "CleanableUnlocker_" + GetNode().Name(); }

  void OnFirstFrame() override;

  // --- designer data ---
  Room* room = nullptr;
  PlaceUnlocker* unlocker = nullptr;
  UnlockerAnimationManager* unlockerAnimationManager = nullptr;

private:
  static std::string CheckData(const CleanableUnlocker& gate);
  Routine RevealRoutine();
};

}  // namespace airport
