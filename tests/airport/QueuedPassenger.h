#pragma once

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/gates/Room.h"
#include "game/passengers/CheckingCustomer.h"
#include "game/passengers/DeskManager.h"

namespace airport::testing {

// A passenger as the desk and its queue see it, until the game's own passengers come: it takes the
// next place of the desk queue and stands there, moving up whenever someone ahead leaves; once its
// place is among the seats of the room being filled it runs the desk's check-in loop, and at its
// end it is counted into its room and leaves the line. One that has left may join again.
class QueuedPassenger final : public CheckingCustomer {
public:
  static constexpr const char* kTypeName = "QueuedPassenger";

  // False, and nothing started, when the queue is full.
  bool Join(DeskManager& desk) {
    desk_ = &desk;
    queue_ = desk.waitingQueue;
    room_ = nullptr;
    checkedIn_ = false;
    if (!queue_->CanGetWaitingQueue(place_, Membership())) return false;
    StandAtPlace();
    StartRoutine(Visit());
    return true;
  }
  void SetCustomerRoom(Room& room) override { room_ = &room; }

  Room* AssignedRoom() const { return room_; }
  bool CheckedIn() const { return checkedIn_; }
  int Place() const { return queue_->GetMyIndexInQueue(place_); }

private:
  RefreshCallback Membership() { return RefreshCallback::Of<&QueuedPassenger::OnRefreshPoint>(this, membership_); }
  void OnRefreshPoint() {
    QueuePoint* point = nullptr;
    if (queue_->CanGetWaitingQueue(point)) place_ = point;
    StandAtPlace();
  }
  void StandAtPlace() { GetNode().SetPosition(place_->GetNode().Position()); }
  bool MayCheckIn() const { return desk_->CurrentRoom && Place() < desk_->MaxCheckingCount(); }

  Routine Visit() {
    auto seated = WaitUntil([this] { return MayCheckIn(); });
    co_await seated;
    Routine checkIn = desk_->CheckingLoop(this);
    co_await checkIn;
    checkedIn_ = true;
    room_->AddCustomer();
    queue_->LeaveWaitingQueue(Membership());
  }

  DeskManager* desk_ = nullptr;
  CustomerWaitingQueue* queue_ = nullptr;
  QueuePoint* place_ = nullptr;
  Room* room_ = nullptr;
  bool checkedIn_ = false;
  Connection membership_;
};

}  // namespace airport::testing
