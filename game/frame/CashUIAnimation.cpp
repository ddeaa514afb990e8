/*
 * Flies an item to the place where the main camera sees what the interface camera shows as the
 * counter. CounterPointAtDepthOf carries the counter's place from one camera to the other through
 * viewport coordinates, and CashAnimation then moves the item there frame by frame. The target is
 * worked out once, so a camera that moves during the flight does not shift it.
 */
#include "game/frame/CashUIAnimation.h"

#include "game/stacking/Flight.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kFlightSeconds = 0.45f;
constexpr float kSway = 0.2f;
}  // namespace

void CashUIAnimation::Describe(TypeBuilder<CashUIAnimation>& t) {
  t.Field<&CashUIAnimation::animationCurve>("animationCurve");
  t.Field<&CashUIAnimation::UICamera>("UICamera");
  t.Field<&CashUIAnimation::targetCashPoint>("targetCashPoint");
  t.Check(&CashUIAnimation::CheckData);
}

std::string CashUIAnimation::CheckData(const CashUIAnimation& animation) {
  if (!animation.UICamera) return "UICamera: the interface camera must be set";
  if (!animation.targetCashPoint) return "targetCashPoint: the counter's place must be set";
  return "";
}

// Where the counter shows on screen, pushed into the scene as deep as the item is. Without a main
// camera there is no screen to fly to, and the item stays where it is.
glm::vec3 CashUIAnimation::CounterPointAtDepthOf(const glm::vec3& start) const {
  const MainCamera* screen = GetWorld().Shared<MainCamera>();
  const Camera* main = screen ? screen->Get() : nullptr;
  if (!main) return start;
  glm::vec3 viewport = UICamera->WorldToViewportPoint(targetCashPoint->Position());
  // Both cameras share the viewport's x and y but not its depth, so the item's own depth from the
  // main camera replaces the interface camera's.
  viewport.z = main->WorldToScreenPoint(start).z;
  return main->ViewportToWorldPoint(viewport);
}

Routine CashUIAnimation::CashAnimation(Node& item) {
  float elapsed = 0.0f;
  const glm::vec3 start = item.Position();
  const glm::vec3 target = CounterPointAtDepthOf(start);
  Random& random = GetWorld().GetRandom();
  const float swayX = random.Range(-kSway, kSway);
  const float swayZ = random.Range(-kSway, kSway);
  // The midpoint, shifted at random so that items on the same route spread out: from x 0 to 4 with
  // a sway of 0.1, it lies at 2.1.
  const glm::vec3 control = (start + target) * 0.5f + glm::vec3(swayX, 0.0f, swayZ);
  while (elapsed < kFlightSeconds) {
    const float u = AdvanceFlight(elapsed, kFlightSeconds, GetWorld().DeltaTime());
    item.SetPosition(Arc(start, control, target, Clamp01(animationCurve.Evaluate(u))));
    co_await EndOfFrame{};
  }
  // Sets the exact end, since the designer's curve need not finish at 1.
  item.SetPosition(target);
  GetWorld().Destroy(item);
  AddCashEvent.Invoke();
}

}  // namespace airport
