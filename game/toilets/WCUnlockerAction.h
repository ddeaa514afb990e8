#pragma once

#include "game/unlocking/UnlockActionBase.h"

namespace airport {

class ClipPlayer;
class RoomManager;
class WCRoom;

// Opens a WC room to passengers: its unlock spot's actions call UnlockerOpenAction when it is
// paid, and a room once opened is listed again at the start of every later run.
class WCUnlockerAction final : public UnlockActionBase {
public:
  static constexpr const char* kTypeName = "WCUnlockerAction";
  static void Describe(TypeBuilder<WCUnlockerAction>& t);

  // Lists the room, plays "OpenUnlockRoom_anim" and remembers the room as open.
  void UnlockerOpenAction() override;

  void OnCreate() override;

  // --- designer data ---
  WCRoom* m_WCRoom = nullptr;
  ClipPlayer* _animation = nullptr;  // the room's
  RoomManager* m_RoomManager = nullptr;

private:
  static std::string CheckData(const WCUnlockerAction& action);
};

}  // namespace airport
