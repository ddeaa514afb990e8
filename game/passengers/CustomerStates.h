#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

namespace airport {

class Customer;
class HumanMover;
class QueuePoint;
class Room;
class Stackable;
struct RefreshCallback;
class WCRoom;
class WCRoomService;

// A passenger's life as a chain of states, each a component with a state loop: check-in, the walk
// to the gate, the flight, the toilet decision, the toilet and the way out. A state hands over by
// starting its successor's loop (after the successor's OnStateEnter); those up to the flight stop
// their own routines first, the toilet decision and the toilet end their loop right after. So one
// state loop runs at a time; the loop that hands over runs on only to its next wait or its end.
class CustomerState : public Component {
public:
  static constexpr const char* kTypeName = "CustomerState";  // what a reference to any state names

  virtual void OnStateEnter() {}
  virtual Routine StateLoop() = 0;

  // --- designer data ---
  Customer* m_Customer = nullptr;
  HumanMover* m_HumanMover = nullptr;

protected:
  template <typename T>
  static void DescribeState(TypeBuilder<T>& t) {
    t.template Field<&T::m_Customer>("m_Customer");
    t.template Field<&T::m_HumanMover>("m_HumanMover");
  }
  // The record and walker of a state, and its successor under the given field name.
  static std::string CheckState(const CustomerState& state, const CustomerState* next, const char* nextField);
  // Stops this state's routines, enters the successor and starts its loop.
  void OnStateChange(CustomerState& next);
  // Enters the successor and starts its loop; the caller's loop ends on its own.
  static void HandOver(CustomerState& next);
};

class CustomerState_Exit;
class CustomerState_GetChance;
class CustomerState_GetRoom;
class CustomerState_OnPlane;
class CustomerState_WC;

// Queues at the desk: takes the next free place at once, walks there and moves up whenever the
// line re-forms; once its place is among the current room's first `roomCapacity` places it runs
// the desk's check-in loop, then counts itself into the room, pays at the desk and leaves the line.
// A passenger that finds the line full has no place to go: it is removed before it is ever drawn.
class CustomerState_Checking final : public CustomerState {
public:
  static constexpr const char* kTypeName = "CustomerState_Checking";
  static void Describe(TypeBuilder<CustomerState_Checking>& t);

  void OnStateEnter() override;
  Routine StateLoop() override;
  // The line re-formed: take the place handed out now and walk there.
  void OnRefreshPoint();

  // The index of the passenger's place; 0 is the place at the desk, -1 without a place.
  int m_Index() const { return currentQueueIndex_; }
  // The desk fills a room and the passenger stands among its first roomCapacity places.
  bool CanCheckin() const;

  // --- designer data ---
  CustomerState_GetRoom* NextState_GetRoom = nullptr;

  // --- state ---
  QueuePoint* currentQueuePoint = nullptr;

private:
  static std::string CheckData(const CustomerState_Checking& state);
  void TakePlace(QueuePoint* place);
  void WalkToPlace();

  int currentQueueIndex_ = -1;  // of currentQueuePoint, found when it is handed out
  Connection membership_;       // in the desk line until the passenger leaves it (or is gone)
};

// Walks to its gate room's boarding point.
class CustomerState_GetRoom final : public CustomerState {
public:
  static constexpr const char* kTypeName = "CustomerState_GetRoom";
  static void Describe(TypeBuilder<CustomerState_GetRoom>& t);

  Routine StateLoop() override;

  // --- designer data ---
  CustomerState_OnPlane* nextStateOnPlane = nullptr;

private:
  static std::string CheckData(const CustomerState_GetRoom& state);
};

// Takes a seat in arrival order, boards once the plane is not busy (one passenger every 0.3 s),
// flies, and gets off with the whole flight once it has landed; the third passenger to get off in
// that frame and every later one throw cash into the gate's cash area.
class CustomerState_OnPlane final : public CustomerState {
public:
  static constexpr const char* kTypeName = "CustomerState_OnPlane";
  static void Describe(TypeBuilder<CustomerState_OnPlane>& t);

  Routine StateLoop() override;
  // Throws the room level's CashAmountRoomList entry of cash items, 0.01 s apart; runs on the
  // passenger record, so that it outlives this state.
  Routine SpawnCashRoom(Room& room);
  // The plane's counter of passengers getting off starts again for the next flight.
  void OnStateExit();

  // --- designer data ---
  Curve animationCurve = Curve::Linear();  // easing of the thrown cash's flight
  CustomerState_GetChance* NextState_GetChance = nullptr;

private:
  static std::string CheckData(const CustomerState_OnPlane& state);
  // Flies one thrown item to a random point of the gate's cash area in 0.35 s; runs on the item,
  // and takes its own copy of the curve, as the passenger may be gone before the item lands.
  static Routine CustomerCashAnimation(Room& room, Stackable& cash, Curve curve);
};

// After the flight: a passenger that wants a toilet (about half of them) and finds a WC room of
// its area with a free place in its line goes there; any other walks straight to an exit. The
// choice is made once.
class CustomerState_GetChance final : public CustomerState {
public:
  static constexpr const char* kTypeName = "CustomerState_GetChance";
  static void Describe(TypeBuilder<CustomerState_GetChance>& t);

  Routine StateLoop() override;

  // --- designer data ---
  CustomerState_WC* NextState_WC = nullptr;
  CustomerState_Exit* NextState_Exit = nullptr;

private:
  static std::string CheckData(const CustomerState_GetChance& state);
};

// The toilet visit: queues in the WC room's line and moves up as it re-forms; first in line, it
// waits for a stall in service with nobody inside, pays onto the room's cash pile, takes the stall
// and leaves the line, walks in through the door, sits 2 s, uses up one charge and walks out.
class CustomerState_WC final : public CustomerState {
public:
  static constexpr const char* kTypeName = "CustomerState_WC";
  static void Describe(TypeBuilder<CustomerState_WC>& t);

  // Joins the line of the WC room the decision found (it had a free place).
  void OnStateEnter() override;
  Routine StateLoop() override;
  // The line re-formed: take the place handed out now and walk there.
  void OnRefreshPoint();
  // From the line's head to the seat: the stall is taken and the line left as the walk begins.
  Routine ToiletMode();
  // Up from the seat and out through the door; the stall is free again at the door.
  Routine OffToiletMode();

  // The passenger stands first in the line.
  bool CanCheckin() const;

  // --- designer data ---
  CustomerState_Exit* NextState_Exit = nullptr;

  // --- state ---
  QueuePoint* CurrentQueuePoint = nullptr;

private:
  static std::string CheckData(const CustomerState_WC& state);
  RefreshCallback Refresh();

  Connection membership_;  // in the WC line until the passenger leaves it (or is gone)
};

// Walks to a random exit of the desk after a short pause, and is removed there.
class CustomerState_Exit final : public CustomerState {
public:
  static constexpr const char* kTypeName = "CustomerState_Exit";
  static void Describe(TypeBuilder<CustomerState_Exit>& t);

  Routine StateLoop() override;
  // Removes the passenger: the node that carries its states, with its record and walker.
  void OnStateExit();

private:
  static std::string CheckData(const CustomerState_Exit& state);
};

// Starts a passenger's first state at its first frame.
class CustomerStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "CustomerStateManager";
  static void Describe(TypeBuilder<CustomerStateManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  CustomerState_Checking* InitialState = nullptr;

private:
  static std::string CheckData(const CustomerStateManager& manager);
};

}  // namespace airport
