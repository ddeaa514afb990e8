#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CheckingCustomer;
class CustomerWaitingQueue;
class DeskCashAreaManager;
class Room;
class RoomManager;

// The passenger check-in desk. It fills one gate room at a time: once somebody works the desk it
// reserves the lowest-numbered clean free room, hands out exactly as many seats as the room holds,
// one per check-in, and looks for the next room only when the last seat is gone. Passengers run
// CheckingLoop from their check-in state; no check-in begins before three of them are in it.
// Nothing of the desk is saved: every run starts by looking for a room.
class DeskManager final : public Component {
public:
  static constexpr const char* kTypeName = "DeskManager";
  static void Describe(TypeBuilder<DeskManager>& t);

  // --- check-in ---
  // Checks in one passenger; its check-in state awaits it. At its end the passenger has been
  // given CurrentRoom and its check-in time has run out.
  Routine CheckingLoop(Handle<CheckingCustomer> customer);
  // A marker of the list drawn uniformly; false, and no marker, for an empty list.
  bool CanGetRandomExit(const std::vector<Node*>& pointList, Node*& transform);

  // --- queries ---
  bool CanCheckin() const { return checkingCount > 0 && isComplete; }
  int MaxCheckingCount() const;
  bool IsMaxCounterReached() const { return counter >= MaxCounter; }
  // Fewer passengers than the current room's seats have been given one of them in this batch.
  bool HasUntakenSeat() const { return CurrentRoom && seatedInBatch_ < MaxCheckingCount(); }
  // The running check-in's elapsed time and its share of duration; both 0 between check-ins.
  float Timer() const { return timer; }
  float Progress() const { return progress; }

  // Raised when a check-in begins and when it completes.
  Event<> BeforeCheckingEvent;
  Event<> AfterCheckingEvent;

  void OnFirstFrame() override;

  // --- designer data ---
  RoomManager* roomManager = nullptr;
  CustomerWaitingQueue* waitingQueue = nullptr;
  DeskCashAreaManager* deskCashArea = nullptr;
  std::vector<Node*> ExitPointList;  // where leaving passengers walk to

  // --- state ---
  Room* CurrentRoom = nullptr;  // the room being filled; empty while an attempt finds none
  int checkingCount = 0;        // seats of CurrentRoom still to hand out
  // Seconds one check-in takes: the player's when it steps up, a hired cashier's every frame.
  float duration = 3.0f;
  bool HasCashier = false;    // the player stands in the desk zone
  bool HasCashierAI = false;  // a hired cashier works the desk; never cleared

private:
  static constexpr int MaxCounter = 3;

  static std::string CheckData(const DeskManager& desk);
  bool HasWorker() const { return HasCashier || HasCashierAI; }
  Routine UpdateCurrentRoom();
  void RestartRoomUpdate();
  void OnAfterChecking();

  float timer = 0.0f;
  float progress = 0.0f;
  bool IsChecking = false;  // one flag for the whole desk: any completion clears it
  bool isComplete = true;   // false from a batch's first check-in to a completion with no seat left
  int counter = 0;          // passengers in the loop since a check-in last passed the worker wait
  int seatedInBatch_ = 0;   // passengers given a seat of CurrentRoom since it was reserved
  RoutineHandle UpdateRoomCoroutine;
  Connection afterChecking_;
};

}  // namespace airport
