/*
 * Keeps a column of items in order by tracking in lastPosition how high the column has grown. An
 * add starts ColumnFlight, which claims the slot at that height and raises it for the next item. A
 * removal resets the height and lays the remaining items out again from the base, without flights.
 */
#include "game/stacking/StackingLayout_Single.h"

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kColumnSeconds = 0.35f;
constexpr float kArcHeight = 0.2f;
}  // namespace

void StackingLayout_Single::Describe(TypeBuilder<StackingLayout_Single>& t) {
  t.Field<&StackingLayout_Single::_animationCurve>("_animationCurve");
  t.Field<&StackingLayout_Single::m_StackingManager>("m_StackingManager");
  t.Field<&StackingLayout_Single::stackTransform>("stackTransform");
  t.Value<&StackingLayout_Single::lastPosition>("lastPosition");
  t.Value<&StackingLayout_Single::lastRotation>("lastRotation");
  t.Check(&StackingLayout_Single::CheckData);
}

std::string StackingLayout_Single::CheckData(const StackingLayout_Single& column) {
  if (!column.m_StackingManager) return "m_StackingManager: the column's stack must be set";
  if (!column.stackTransform) return "stackTransform: the column's base must be set";
  return "";
}

void StackingLayout_Single::OnCreate() {
  stackableAdded_ = m_StackingManager->StackableAddEvent.Connect<&StackingLayout_Single::OnStackableAdded>(this);
  stackableRemoved_ = m_StackingManager->StackableRemoveEvent.Connect<&StackingLayout_Single::OnStackableRemoved>(this);
}

void StackingLayout_Single::OnDestroyed() {
  // The flights run on the items but use this layout's members, so they must not go on after it is
  // gone.
  flights_.StopAll();
}

void StackingLayout_Single::OnStackableAdded(Stackable& stackable) {
  flights_.Add(stackable.StartRoutine(ColumnFlight(stackable)));
}

void StackingLayout_Single::OnStackableRemoved(Stackable& stackable) {
  // The removed item may still be in the air, and its flight would otherwise end by parenting it
  // to this column again.
  stackable.StopAllRoutines();
  lastPosition = glm::vec3(0.0f);
  lastRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // The manager has already erased the item, so the sum covers what remains. With heights 0.2, 0.3
  // and 0.5, taking out the middle one leaves offsets 0.2 and 0.7, and the next slot starts at
  // 0.7.
  for (Stackable* item : m_StackingManager->StackableList()) {
    const glm::vec3 position = lastPosition + kUp * item->Height;
    PlaceInFrame(item->GetNode(), *stackTransform, position, lastRotation);
    lastPosition = position;
  }
}

// Owned by the item.
Routine StackingLayout_Single::ColumnFlight(Stackable& stackable) {
  Node& item = stackable.GetNode();
  float elapsed = 0.0f;
  item.SetParent(nullptr);
  lastRotation = stackTransform->LocalRotation();
  item.SetRotation(lastRotation);
  const glm::vec3 slot = lastPosition;
  // Raised before the first wait, so that an item added during this flight gets the slot above.
  // Heights 0.2 and 0.3 give slots 0 and 0.2, and rest positions 0.2 and 0.5.
  lastPosition += kUp * stackable.Height;
  const glm::vec3 start = item.Position();
  const glm::quat startRotation = item.Rotation();
  while (elapsed < kColumnSeconds) {
    const float u = AdvanceFlight(elapsed, kColumnSeconds, GetWorld().DeltaTime());
    const glm::vec3 target = stackTransform->Position() + slot + kUp * stackable.Height;
    const glm::vec3 control = (start + target) * 0.5f + kUp * kArcHeight;
    const float eased = _animationCurve.Evaluate(u);
    item.SetPosition(Arc(start, control, target, Clamp01(eased)));
    item.SetLocalRotation(Slerp(startRotation, lastRotation, eased));
    co_await EndOfFrame{};
  }
  // From here the item moves with the carrier. Its place is computed once more, since the carrier
  // may have moved after the loop's last step.
  item.SetParent(stackTransform);
  item.SetPosition(stackTransform->Position() + slot + kUp * stackable.Height);
  item.SetLocalRotation(lastRotation);
}

}  // namespace airport
