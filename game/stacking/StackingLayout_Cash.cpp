/*
 * Moves each collected item through two flights, one up and one into the collecting point, then
 * removes it and credits its value. An added item enters through OnStackableAdded, while other
 * callers may start at StartStackableUpAnimation; both run StackableUpAnimation, which hands over
 * to CollectFlight. CollectFlight ends by calling RemoveStackable on the manager, and the event
 * this raises comes back to OnStackableRemoved, which destroys the node.
 */
#include "game/stacking/StackingLayout_Cash.h"

#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/UIManager.h"
#include "game/stacking/Flight.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {
constexpr float kCollectSeconds = 0.25f;
// These scales are absolute, not factors on the item's own scale, so items of different sizes all
// shrink to the same 0.4.
constexpr glm::vec3 kUpControlScale{1.05f};
constexpr glm::vec3 kCollectControlScale{0.9f};
constexpr glm::vec3 kCollectedScale{0.4f};
}  // namespace

void StackingLayout_Cash::Describe(TypeBuilder<StackingLayout_Cash>& t) {
  t.Field<&StackingLayout_Cash::animationCurveUp>("animationCurveUp");
  t.Field<&StackingLayout_Cash::animationCurveCollect>("animationCurveCollect");
  t.Field<&StackingLayout_Cash::animationScale>("animationScale");
  t.Field<&StackingLayout_Cash::m_StackingManager>("m_StackingManager");
  t.Field<&StackingLayout_Cash::stackTf>("stackTf");
  t.Field<&StackingLayout_Cash::RandomFloatList>("RandomFloatList");
  // The operation carries the name of the routine but is bound to the starter, so a call by name
  // also ties the flight to the item.
  t.Operation<&StackingLayout_Cash::StartStackableUpAnimation>("StackableUpAnimation");
  t.Check(&StackingLayout_Cash::CheckData);
}

// OnCreate and the flights use both pointers untested, and the draw of a duration needs a list
// that is not empty.
std::string StackingLayout_Cash::CheckData(const StackingLayout_Cash& cash) {
  if (!cash.m_StackingManager) return "m_StackingManager: the collector's stack must be set";
  if (!cash.stackTf) return "stackTf: the collecting point must be set";
  if (cash.RandomFloatList.empty()) return "RandomFloatList: needs at least one duration";
  for (const float seconds : cash.RandomFloatList)
    if (std::string problem = CheckRange("RandomFloatList", seconds, 0.0f, designer_limits::kSeconds); !problem.empty())
      return problem;
  return "";
}

void StackingLayout_Cash::OnCreate() {
  stackableAdded_ = m_StackingManager->StackableAddEvent.Connect<&StackingLayout_Cash::OnStackableAdded>(this);
  stackableRemoved_ = m_StackingManager->StackableRemoveEvent.Connect<&StackingLayout_Cash::OnStackableRemoved>(this);
}

void StackingLayout_Cash::OnStackableAdded(Stackable& stackable) {
  // An item without a sphere collider is accepted and simply flies.
  if (auto* sphere = stackable.GetNode().GetComponent<SphereCollider>()) sphere->SetEnabled(false);
  StartStackableUpAnimation(stackable);
}

// Also for removals that found nothing to remove: the collect flight ends every item this way.
void StackingLayout_Cash::OnStackableRemoved(Stackable& stackable) { GetWorld().Destroy(stackable.GetNode()); }

void StackingLayout_Cash::StartStackableUpAnimation(Stackable& stackable) {
  stackable.TieFlight(StartRoutine(StackableUpAnimation(stackable)));
}

// Owned by the layout.
Routine StackingLayout_Cash::StackableUpAnimation(Stackable& stackable) {
  Node& item = stackable.GetNode();
  Random& random = GetWorld().GetRandom();
  float elapsed = 0.0f;
  // The size is the upper bound of an index draw, which is why an empty list is refused in
  // CheckData. A drawn duration of 0 skips the loop and the collect flight begins at once.
  const float duration = RandomFloatList[static_cast<std::size_t>(random.Range(0, static_cast<int>(RandomFloatList.size())))];
  item.SetParent(nullptr);
  const glm::vec3 start = stackable.LocalPos;
  // Drawn one at a time, in this order.
  const float dx = random.Range(-1.1f, 1.1f);
  const float dy = random.Range(1.6f, 1.8f);
  const float dz = random.Range(-1.1f, 1.1f);
  const glm::vec3 target = start + glm::vec3(dx, dy, dz);
  // The control point lies one kUp above the midpoint: with a rise of 1.7 the midpoint is 0.85
  // above the start.
  const glm::vec3 control = (start + target) * 0.5f + kUp;
  const glm::vec3 startRotation = item.EulerAngles();
  // Each angle is a signed draw times a factor from 2 to 4, so the three reach at most 80, 240 and
  // 360 either way; -10 and 3 give -30. Separate variables fix the order of the draws, which C++
  // leaves open for the arguments of one call.
  const float a = random.Range(-20.0f, 20.0f);
  const float b = random.Range(2.0f, 4.0f);
  const float c = random.Range(-60.0f, 60.0f);
  const float d = random.Range(2.0f, 4.0f);
  const float e = random.Range(-90.0f, 90.0f);
  const float f = random.Range(2.0f, 4.0f);
  const glm::vec3 targetRotation(a * b, c * d, e * f);
  const glm::vec3 scale = item.LocalScale();
  while (elapsed < duration) {
    // AdvanceFlight has to move elapsed on, as nothing else in the loop does.
    const float u = AdvanceFlight(elapsed, duration, GetWorld().DeltaTime());
    const float t = Clamp01(animationCurveUp.Evaluate(u));
    item.SetPosition(Arc(start, control, target, t));
    // Start and end are both the item's own scale, so the change in size on the way is undone by
    // the end of the curve.
    item.SetLocalScale(Arc(scale, kUpControlScale, scale, t));
    item.SetRotation(EulerToQuat(startRotation + (targetRotation - startRotation) * t));
    co_await NextFrame{};
  }
  stackable.TieFlight(StartRoutine(CollectFlight(stackable)));
}

// Owned by the layout.
Routine StackingLayout_Cash::CollectFlight(Stackable& stackable) {
  Node& item = stackable.GetNode();
  float elapsed = 0.0f;
  const glm::vec3 start = item.Position();
  const glm::vec3 startScale = item.LocalScale();
  while (elapsed < kCollectSeconds) {
    const float u = AdvanceFlight(elapsed, kCollectSeconds, GetWorld().DeltaTime());
    // Target and control are worked out again each frame from the point's current position, while
    // the start stays fixed; this bends the path after a moving collector.
    const glm::vec3 target = stackTf->Position();
    const glm::vec3 control = (start + target) * 0.5f + kUp;
    item.SetPosition(Arc(start, control, target, Clamp01(animationCurveCollect.Evaluate(u))));
    item.SetLocalScale(Arc(startScale, kCollectControlScale, kCollectedScale, Clamp01(animationScale.Evaluate(u))));
    co_await NextFrame{};
  }
  // The value is copied first because the removal below leads to the destruction of the item that
  // holds it.
  const float value = stackable.Value;
  m_StackingManager->RemoveStackable(stackable);  // which destroys the item's node
  // Without a cash resource the item still vanishes, but its value is credited nowhere.
  if (ResourceDataScriptable* cash = UIManager::Instance(GetWorld()).CashResourceData) cash->IncreaseValue(value);
}

}  // namespace airport
