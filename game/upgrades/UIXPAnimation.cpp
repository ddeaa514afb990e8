/*
 * Turns a star award into a run of flying stars. AddValueAnimation makes the stars one at a time,
 * scatters them around the spawn marker and starts a StarAnimation for each, which flies it to the
 * counter and then adds 1 there. Flights overlap, since the next star is due after a pause of 0.1
 * to 0.3 s while a flight lasts 0.6 to 0.8 s. The two routines share only a handle to the star,
 * because the node may be gone when it is next looked up.
 */
#include "game/upgrades/UIXPAnimation.h"

#include "game/frame/XPResourceData.h"
#include "game/stacking/Flight.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr glm::vec3 kPopScale{1.2f};
constexpr float kPopSpread = 0.5f;  // each axis, around the spawn marker
constexpr float kPauseMin = 0.1f, kPauseMax = 0.3f;
constexpr float kFlightMin = 0.6f, kFlightMax = 0.8f;
constexpr float kArcSway = 1.0f;  // along x, at the middle of the flight
constexpr glm::vec3 kMiddleScale{1.0f};
constexpr glm::vec3 kArrivalScale{0.5f};
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void UIXPAnimation::Describe(TypeBuilder<UIXPAnimation>& t) {
  t.Field<&UIXPAnimation::m_XPResourceData>("m_XPResourceData");
  t.Field<&UIXPAnimation::_animationCurve>("_animationCurve");
  t.Field<&UIXPAnimation::starTemplate>("starTemplate");
  t.Field<&UIXPAnimation::starSpawnPoint>("starSpawnPoint");
  t.Field<&UIXPAnimation::starCollectPoint>("starCollectPoint");
  t.Check(&UIXPAnimation::CheckData);
}

std::string UIXPAnimation::CheckData(const UIXPAnimation& animation) {
  if (!animation.m_XPResourceData) return "m_XPResourceData: the star counter must be set";
  if (!animation.starTemplate) return "starTemplate: the flying star must be set";
  if (!animation.starSpawnPoint) return "starSpawnPoint: where stars appear must be set";
  if (!animation.starCollectPoint) return "starCollectPoint: the star counter's place must be set";
  return "";
}

Routine UIXPAnimation::AddValueAnimation(std::int32_t incomeValue) {
  Random& random = GetWorld().GetRandom();
  for (std::int32_t remaining = incomeValue; remaining > 0;) {
    --remaining;
    Node& star = GetWorld().Instantiate(*starTemplate.node, starSpawnPoint->Position(), kNoRotation);
    star.SetLocalScale(kPopScale);
    // Drawn one at a time, in this order.
    const float dx = random.Range(-kPopSpread, kPopSpread);
    const float dy = random.Range(-kPopSpread, kPopSpread);
    const float dz = random.Range(-kPopSpread, kPopSpread);
    star.SetPosition(star.Position() + glm::vec3(dx, dy, dz));
    // The routine is suspended below and the node could be destroyed meanwhile, so from here on
    // only the handle is used.
    const NodeHandle shown{&star};
    const float pause = random.Range(kPauseMin, kPauseMax);
    co_await Seconds{pause};
    // Not awaited: the loop goes on to the next star while this one flies.
    StartRoutine(StarAnimation(shown));
    co_await EndOfFrame{};
  }
}

Routine UIXPAnimation::StarAnimation(NodeHandle star) {
  Random& random = GetWorld().GetRandom();
  float timer = 0.0f;
  const float duration = random.Range(kFlightMin, kFlightMax);
  const Node* node = star.Get();
  // A star already gone still needs both ends of a path, so the spawn marker stands in for its
  // place.
  const glm::vec3 start = node ? node->Position() : starSpawnPoint->Position();
  const glm::vec3 target = starCollectPoint->Position();
  glm::vec3 middle = (start + target) * 0.5f;
  middle.x += random.Range(-kArcSway, kArcSway);
  const glm::vec3 startScale = node ? node->LocalScale() : kPopScale;
  while (timer < duration) {
    const float s = Clamp01(_animationCurve.Evaluate(AdvanceFlight(timer, duration, GetWorld().DeltaTime())));
    if (Node* flying = star.Get()) {
      flying->SetPosition(Arc(start, middle, target, s));
      flying->SetLocalScale(Arc(startScale, kMiddleScale, kArrivalScale, s));
    }
    co_await NextFrame{};
  }
  // Credited whether or not the node still exists, so a lost star does not leave the counter
  // short.
  m_XPResourceData->AddValue(1);
  if (Node* arrived = star.Get()) GetWorld().Destroy(*arrived);
}

}  // namespace airport
