/*
 * Runs a car's check-in as a timer that counts only while the desk is served. The routine waits
 * for the car to stop, announces the start, counts up to checkInDur and announces the end. The
 * desk listens to its own end event to zero the timer, which leaves it ready for the next car.
 * Whoever serves steers the count from outside by setting the flags and the duration.
 */
#include "game/cars/CarCheckingDesk.h"

#include <algorithm>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/cars/CarMover.h"
#include "game/stacking/StackingManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kPullUpSeconds = 0.01f;  // between the car stopping and its check-in beginning
}  // namespace

void CarCheckingDesk::Describe(TypeBuilder<CarCheckingDesk>& t) {
  t.Field<&CarCheckingDesk::carWaitingQueue>("carWaitingQueue");
  t.Field<&CarCheckingDesk::cashStackingManager>("cashStackingManager");
  t.Field<&CarCheckingDesk::parkingAnimation>("parkingAnimation");
  t.Value<&CarCheckingDesk::checkInDur>("checkInDur");
  t.Value<&CarCheckingDesk::checkInTimer>("checkInTimer");
  t.Value<&CarCheckingDesk::checkInProgress>("checkInProgress");
  t.Value<&CarCheckingDesk::HasCashier>("HasCashier");
  t.Value<&CarCheckingDesk::HasCashierAI>("HasCashierAI");
  t.Value<&CarCheckingDesk::IsChecking>("IsChecking");
  t.Check(&CarCheckingDesk::CheckData);
}

std::string CarCheckingDesk::CheckData(const CarCheckingDesk& desk) {
  if (!desk.carWaitingQueue) return "carWaitingQueue: the car queue must be set";
  if (desk.carWaitingQueue->QueuePointCount() == 0) return "carWaitingQueue: the car queue needs at least one place";
  if (!desk.cashStackingManager) return "cashStackingManager: the stack for the cars' cash must be set";
  if (!desk.parkingAnimation) return "parkingAnimation: the parking's clip player must be set";
  return "";
}

void CarCheckingDesk::OnFirstFrame() {
  afterChecking_ = AfterCheckingEvent.Connect<&CarCheckingDesk::OnAfterChecking>(this);
}

void CarCheckingDesk::OnAfterChecking() {
  checkInTimer = 0.0f;
  checkInProgress = 0.0f;
}

Routine CarCheckingDesk::CheckInLoop(Handle<CarMover> carMover) {
  // carMover is a by-value parameter and so lives as long as the routine, which makes capturing it
  // by reference valid across the wait. An empty handle keeps the condition false, so no check-in
  // begins for a car that is gone.
  auto pulledUp = WaitUntil([&carMover] { return carMover && carMover->IsReached; });
  co_await pulledUp;
  co_await Seconds{kPullUpSeconds};
  BeforeCheckingEvent.Invoke();
  // The timer stands still while nobody serves, so a server who comes back goes on from there.
  while (checkInTimer < checkInDur) {
    if (IsServed()) {
      IsChecking = true;
      // The cap makes the count end exactly on the duration: at 2.99 of 3 seconds, a frame of 1/60
      // would give about 3.007, but the timer becomes 3 and the progress 1. The loop test also
      // keeps the division from meeting a zero duration, and it reads checkInDur anew each pass,
      // so a change of server counts at once.
      checkInTimer = std::min(checkInTimer + GetWorld().DeltaTime(), checkInDur);
      checkInProgress = checkInTimer / checkInDur;
    }
    co_await EndOfFrame{};
    // Cleared after the wait, not before it, so that other code can see the flag in between. An
    // unserved pass then leaves it false.
    IsChecking = false;
  }
  AfterCheckingEvent.Invoke();
}

}  // namespace airport
