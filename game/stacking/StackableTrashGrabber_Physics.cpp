/*
 * Moves items from a carrier's stack to the bin's stack through one routine at a time; a new
 * carrier's entry stops the old routine first, so the latest one is served. The carrier is held by
 * a handle that is asked again after the waits.
 */
#include "game/stacking/StackableTrashGrabber_Physics.h"

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"

namespace airport {

namespace {
constexpr float kTakeSeconds = 0.2f;
}  // namespace

void StackableTrashGrabber_Physics::Describe(TypeBuilder<StackableTrashGrabber_Physics>& t) {
  t.Field<&StackableTrashGrabber_Physics::m_StackingManager>("m_StackingManager");
  t.Check(&StackableTrashGrabber_Physics::CheckData);
}

std::string StackableTrashGrabber_Physics::CheckData(const StackableTrashGrabber_Physics& grabber) {
  return grabber.m_StackingManager ? "" : "m_StackingManager: the bin's stack must be set";
}

void StackableTrashGrabber_Physics::OnZoneEnter(Node& other) {
  StackingManager* stack = other.GetComponent<StackingManager>();
  if (!stack) return;
  grabRoutine_.Stop();
  grabRoutine_ = StartRoutine(GrabRoutine(stack));
}

void StackableTrashGrabber_Physics::OnZoneExit(Node& other) {
  if (other.GetComponent<StackingManager>()) grabRoutine_.Stop();
}

// A carrier destroyed in the zone never reports its exit; its handle ends the emptying instead.
Routine StackableTrashGrabber_Physics::GrabRoutine(Handle<StackingManager> carrier) {
  while (StackingManager* stack = carrier.Get()) {
    Stackable* item = nullptr;
    if (stack->GetLastStackable(item)) {
      m_StackingManager->AddStackable(*item);
      co_await Seconds{kTakeSeconds};
    }
    // Reached too when the stack gives nothing, whether empty or still holding back; without this
    // wait the loop would spin within one frame.
    co_await EndOfFrame{};
  }
}

}  // namespace airport
