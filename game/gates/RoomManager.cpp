/*
 * Hands gates to the check-in desk and WC rooms to passengers. A gate moves from FreeRoomList to
 * BusyRoomList when CanGetCleanRoom takes it, and back when LeaveRoom is called. A place in the
 * free list alone isn't enough, since the room must also be unreserved, empty and clean.
 */
#include "game/gates/RoomManager.h"

#include <algorithm>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/gates/Room.h"
#include "game/toilets/WCRoom.h"

namespace airport {

namespace {
// A stable sort that works in place: std::stable_sort would take a buffer from the heap on every
// frame of the desk's wait, and the list holds a handful of rooms.
void SortByRoomNumber(std::vector<Room*>& rooms) {
  for (std::size_t i = 1; i < rooms.size(); ++i) {
    Room* room = rooms[i];
    std::size_t j = i;
    // The strict comparison keeps rooms of equal number in their order. For numbers 3, 1, 2, the 1
    // moves past 3, then the 2 moves past 3 and stops at 1.
    for (; j > 0 && rooms[j - 1]->RoomNumber > room->RoomNumber; --j) rooms[j] = rooms[j - 1];
    rooms[j] = room;
  }
}

template <typename T>
std::string CheckEntries(const std::vector<T*>& list, const char* field) {
  for (const T* entry : list)
    if (!entry) return std::string(field) + ": every entry must name a room";
  return "";
}
}  // namespace

void RoomManager::Describe(TypeBuilder<RoomManager>& t) {
  t.Field<&RoomManager::FreeRoomList>("FreeRoomList");
  t.Field<&RoomManager::BusyRoomList>("BusyRoomList");
  t.Field<&RoomManager::WCRoomList>("WCRoomList");
  t.Field<&RoomManager::FirstRoom>("FirstRoom");
  t.Value<&RoomManager::RoomNotAvailable>("RoomNotAvailable");
  t.Value<&RoomManager::HasWCRoom>("HasWCRoom");
  t.Check(&RoomManager::CheckData);
}

std::string RoomManager::CheckData(const RoomManager& manager) {
  std::string problem = CheckEntries(manager.FreeRoomList, "FreeRoomList");
  if (problem.empty()) problem = CheckEntries(manager.BusyRoomList, "BusyRoomList");
  if (problem.empty()) problem = CheckEntries(manager.WCRoomList, "WCRoomList");
  return problem;
}

bool RoomManager::CanGetCleanRoom(Room*& room) {
  SortByRoomNumber(FreeRoomList);
  room = nullptr;
  const auto taken = std::find_if(FreeRoomList.begin(), FreeRoomList.end(), [](const Room* candidate) {
    // A lower-numbered room that is still dirty is passed over for the next one that fits.
    return !candidate->IsReserved() && candidate->CustomerCounter() <= 0 && candidate->IsClean();
  });
  if (taken == FreeRoomList.end()) return false;
  // Copied out before the erase below, which invalidates `taken`.
  room = *taken;
  room->Reserve();
  BusyRoomList.push_back(room);
  FreeRoomList.erase(taken);
  return true;
}

void RoomManager::LeaveRoom(Room& room) {
  // A second call for the same room changes nothing, so the room isn't listed twice.
  if (std::find(FreeRoomList.begin(), FreeRoomList.end(), &room) != FreeRoomList.end()) return;
  FreeRoomList.push_back(&room);
  const auto busy = std::find(BusyRoomList.begin(), BusyRoomList.end(), &room);
  if (busy != BusyRoomList.end()) BusyRoomList.erase(busy);
}

void RoomManager::AddRoomToList(Room& room) { FreeRoomList.push_back(&room); }

void RoomManager::AddWCRoomToList(WCRoom& wcRoom) { WCRoomList.push_back(&wcRoom); }

bool RoomManager::CanGetWCRoom(std::string_view customerArea, WCRoom*& wcRoom) const {
  wcRoom = nullptr;
  for (WCRoom* candidate : WCRoomList) {
    // The first WC room of the area whose queue test passes wins, in list order; wcRoom stays null
    // when none does.
    if (candidate->WCRoomArea != customerArea || !candidate->WcWaitingQueue->CanGetFreeWaitingQueue()) continue;
    wcRoom = candidate;
    return true;
  }
  return false;
}

}  // namespace airport
