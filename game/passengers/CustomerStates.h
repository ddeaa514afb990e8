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

// A passenger's life as a chain of states, each a component with a state loop: check-in, the walk
// to the gate, the flight, and the way out. A state hands over by stopping its own routines and
// starting its successor's loop (after the successor's OnStateEnter), so one state loop runs at a
// time; the loop that hands over runs on only to its next wait or its end.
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
};

class CustomerState_GetRoom;
class CustomerState_OnPlane;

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
  // What follows the flight: the toilet decision, or the way out while the toilets are not built.
  CustomerState* NextState_GetChance = nullptr;

private:
  static std::string CheckData(const CustomerState_OnPlane& state);
  // Flies one thrown item to a random point of the gate's cash area in 0.35 s; runs on the item,
  // and takes its own copy of the curve, as the passenger may be gone before the item lands.
  static Routine CustomerCashAnimation(Room& room, Stackable& cash, Curve curve);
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
