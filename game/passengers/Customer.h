#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "game/passengers/CheckingCustomer.h"
#include "platform/core/Component.h"

namespace airport {

class CustomerWaitingQueue;
class DeskCashAreaManager;
class DeskManager;
class HumanMover;
class Plane;
class Room;
class RoomManager;
class Stackable;
class StackingManager;
class WCRoom;

// The passenger record: what the passenger's states share (its desk, gate room, seat, exit and
// toilet choice) and the designer-set cash it pays. Its payment routines run on the record, so
// they go on while the states move on; the seat routines run nested in the state that calls them.
// Nothing of a passenger is saved.
class Customer final : public CheckingCustomer {
public:
  static constexpr const char* kTypeName = "Customer";
  static void Describe(TypeBuilder<Customer>& t);

  // --- set by others ---
  // The spawner names the desk right after making the passenger, before its first frame.
  void SetInitialData(DeskManager& desk);
  // The check-in loop names the gate room; the room's area decides which WC rooms it may use.
  void SetCustomerRoom(Room& room) override;

  // --- queries ---
  // About half of the passengers want a toilet; the choice is drawn once, at creation.
  bool CanChooseWCRoom() const;
  RoomManager* m_RoomManager() const;
  CustomerWaitingQueue* DeskManagerWaitingQueue() const;
  DeskCashAreaManager* DeskCashArea() const;
  Plane* m_Plane() const;

  // --- payments ---
  // The check-in payment onto the desk pile: CashAwardAmount items of the room's current skin,
  // 0.05 s apart, worth the values that skin gives the passenger counted customerIndex-th.
  Routine SpawnCashCheckin(Room& room, Handle<StackingManager> stackingManager, int customerIndex);
  // The WC payment: WCCashAmount items worth WCTPValue, 0.05 s apart.
  Routine SpawnCashWC(Handle<StackingManager> WCStackingManager);

  // --- the seat ---
  // Smoke at the gate, then seated on m_CurrentSit: frozen, and carried by the seat marker.
  Routine PlaneMode();
  // Back on its feet where it sits, the seat, the plane's count, the room's count and the room
  // handed back.
  Routine OffPlaneMode();

  // A cash item of cashTemplate worth `value`, made at `position` and on no stack yet.
  Stackable& MakeCashItem(const glm::vec3& position, float value) const;

  void OnCreate() override;

  // --- designer data ---
  HumanMover* humanMover = nullptr;
  TemplateRef cashTemplate;
  // Cash items thrown at the gate after the flight, by the room's upgrade level.
  std::vector<int> CashAmountRoomList;
  int WCCashAmount = 0;
  float WCTPValue = 0.0f;    // what each item paid at the WC room is worth
  float RoomTPValue = 0.0f;  // what each item thrown at the gate is worth

  // --- state ---
  DeskManager* m_DeskManager = nullptr;
  Room* m_CurrentRoom = nullptr;
  Node* m_CurrentSit = nullptr;  // the seat marker the plane manager handed out
  Node* m_ExitPoint = nullptr;
  WCRoom* currentWCRoom = nullptr;
  std::string customerArea;
  bool HasCheckedInCheckin = false;

private:
  static std::string CheckData(const Customer& customer);
  void RefuseSeatCall(const char* operation, const char* needs) const;

  float WCChanceNumber = 0.0f;
};

}  // namespace airport
