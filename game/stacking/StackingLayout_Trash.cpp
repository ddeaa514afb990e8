/*
 * Sends each item added to the bin's stack on a short arc to the mouth, then takes it off the
 * stack and destroys it. The flight runs on the item, while flights_ lets the layout stop those
 * still under way when it is destroyed itself. It listens to adds alone, so BinFlight does the
 * destroying rather than a removal handler.
 */
#include "game/stacking/StackingLayout_Trash.h"

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kBinSeconds = 0.3f;
}  // namespace

void StackingLayout_Trash::Describe(TypeBuilder<StackingLayout_Trash>& t) {
  t.Field<&StackingLayout_Trash::m_StackingManager>("m_StackingManager");
  t.Field<&StackingLayout_Trash::stackTransform>("stackTransform");
  t.Field<&StackingLayout_Trash::_animationCurve>("_animationCurve");
  t.Check(&StackingLayout_Trash::CheckData);
}

std::string StackingLayout_Trash::CheckData(const StackingLayout_Trash& bin) {
  if (!bin.m_StackingManager) return "m_StackingManager: the bin's stack must be set";
  if (!bin.stackTransform) return "stackTransform: the bin's mouth must be set";
  return "";
}

void StackingLayout_Trash::OnCreate() {
  stackableAdded_ = m_StackingManager->StackableAddEvent.Connect<&StackingLayout_Trash::OnStackableAdded>(this);
}

void StackingLayout_Trash::OnDestroyed() {
  flights_.StopAll();
}

void StackingLayout_Trash::OnStackableAdded(Stackable& stackable) {
  flights_.Add(stackable.StartRoutine(BinFlight(stackable)));
}

// Owned by the item.
Routine StackingLayout_Trash::BinFlight(Stackable& stackable) {
  Node& item = stackable.GetNode();
  float elapsed = 0.0f;
  item.SetParent(nullptr);
  const glm::vec3 start = item.Position();
  // Read once, so a bin that moves during the 0.3 seconds is not followed.
  const glm::vec3 target = stackTransform->Position();
  const glm::vec3 control = (start + target) * 0.5f + kUp;
  while (elapsed < kBinSeconds) {
    const float u = AdvanceFlight(elapsed, kBinSeconds, GetWorld().DeltaTime());
    item.SetPosition(Arc(start, control, target, Clamp01(_animationCurve.Evaluate(u))));
    co_await EndOfFrame{};
  }
  // The item leaves the list while it still exists, so listeners get a live item and the stack
  // keeps no pointer to a destroyed one. Destroying comes last because this routine belongs to the
  // item.
  m_StackingManager->RemoveStackable(stackable);
  GetWorld().Destroy(item);
}

}  // namespace airport
