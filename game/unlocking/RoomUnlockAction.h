#pragma once

#include <string>

#include "game/unlocking/UnlockActionBase.h"

namespace airport {

class ClipPlayer;
class Room;
class RoomManager;

// Opens a gate room: the desk may fill it from then on, and it stays open across restarts through
// the flag "UnlockerRoom_" + RoomKey. At creation a room saved as open joins the free rooms, so the
// spot's already-unlocked list must not open it again.
class RoomUnlockAction final : public UnlockActionBase {
public:
  static constexpr const char* kTypeName = "RoomUnlockAction";
  static void Describe(TypeBuilder<RoomUnlockAction>& t);

  // Design event "Progression:room{N}_unlock", the room joins the free rooms, "OpenUnlockRoom_anim",
  // the flag saved.
  void UnlockerOpenAction() override;

  void OnCreate() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  ClipPlayer* _animation = nullptr;
  RoomManager* m_RoomManager = nullptr;

private:
  static std::string CheckData(const RoomUnlockAction& action);
};

}  // namespace airport
