/*
 * Runs one grabbing routine at a time: a stack entering the zone starts it and an exit stops it.
 * Once a frame the routine takes a growing bunch of matching items off the pile and passes them to
 * the cash layout.
 */
#include "game/stacking/StackableCashGrabber_Physics.h"

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingLayout_Cash.h"
#include "game/stacking/StackingManager.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {
constexpr float kFirstBunch = 1.0f;
constexpr float kBunchGrowth = 3.0f;
constexpr float kLargestGrowingBunch = 100.0f;
}  // namespace

void StackableCashGrabber_Physics::Describe(TypeBuilder<StackableCashGrabber_Physics>& t) {
  t.Field<&StackableCashGrabber_Physics::stackingCashLayout>("stackingCashLayout");
  t.Field<&StackableCashGrabber_Physics::RequiredItems>("RequiredItems");
  t.Check(&StackableCashGrabber_Physics::CheckData);
}

std::string StackableCashGrabber_Physics::CheckData(const StackableCashGrabber_Physics& grabber) {
  if (!grabber.stackingCashLayout) return "stackingCashLayout: the cash layout must be set";
  for (const TemplateRef& item : grabber.RequiredItems)
    if (!item || !item.node->GetComponent<Stackable>())
      return "RequiredItems: every entry must be an item template (one with a Stackable)";
  return "";
}

void StackableCashGrabber_Physics::OnZoneEnter(Node& other) {
  StackingManager* pile = other.GetComponent<StackingManager>();
  if (!pile) return;
  grabRoutine_.Stop();
  grabRoutine_ = StartRoutine(GrabRoutine(pile));
}

void StackableCashGrabber_Physics::OnZoneExit(Node& other) {
  // The leaving stack is not compared with the pile being drained: any stack's exit ends the
  // grabbing.
  if (other.GetComponent<StackingManager>()) grabRoutine_.Stop();
}

// A pile destroyed in the zone never reports its exit; its handle ends the grabbing instead.
Routine StackableCashGrabber_Physics::GrabRoutine(Handle<StackingManager> pile) {
  float bunch = kFirstBunch;
  while (StackingManager* stack = pile.Get()) {
    // bunch runs 1, 4, 7 and on to 103, so the frames take up to 2, 5, 8 and finally 104 items: at
    // 100 it still grows once more, then stays.
    const int most = static_cast<int>(bunch) + 1;
    for (int taken = 0; taken < most; ++taken) {
      Stackable* item = nullptr;
      // Ends only this frame's bunch. The routine goes on, so cash that reaches the pile later is
      // taken too while the pile stays in the zone.
      if (!stack->GetStackableByTypeList(RequiredItems, item)) break;
      if (auto* sphere = item->GetNode().GetComponent<SphereCollider>()) sphere->SetEnabled(false);
      stackingCashLayout->StartStackableUpAnimation(*item);
    }
    // It grows whether or not anything was taken.
    if (bunch <= kLargestGrowingBunch) bunch += kBunchGrowth;
    co_await NextFrame{};
  }
}

}  // namespace airport
