#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class Room;
class WCRoom;

// The gate rooms one desk fills, free and busy, and the WC rooms open to the passengers after
// their flight. The desk takes the lowest-numbered free room that is empty and clean.
//
// Nothing is stored: the lists start from their designed content, and the unlock actions add the
// unlocked rooms back at the start of every run.
class RoomManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomManager";
  static void Describe(TypeBuilder<RoomManager>& t);

  // --- gate rooms ---
  // Reserves the free room with the lowest RoomNumber (equal numbers in list order) that is
  // neither reserved nor occupied and is clean, and moves it to the busy list. Sorts the free list
  // on every call, as the desk's wait for a room polls it every frame.
  bool CanGetCleanRoom(Room*& room);
  // The room's flight is back: it goes to the free list, once, even while still reserved.
  void LeaveRoom(Room& room);
  // An unlocked room joins the free list (listed again if it already is).
  void AddRoomToList(Room& room);
  bool RoomNotAvailable() const { return FreeRoomList.empty(); }

  // --- WC rooms ---
  void AddWCRoomToList(WCRoom& wcRoom);
  // The first listed WC room of the area whose queue has a free place.
  bool CanGetWCRoom(std::string_view customerArea, WCRoom*& wcRoom) const;
  bool HasWCRoom() const { return !WCRoomList.empty(); }

  // --- designer data (start values) and state ---
  std::vector<Room*> FreeRoomList;
  std::vector<Room*> BusyRoomList;
  std::vector<WCRoom*> WCRoomList;
  Room* FirstRoom = nullptr;  // the first gate, for the tutorial

private:
  static std::string CheckData(const RoomManager& manager);
};

}  // namespace airport
