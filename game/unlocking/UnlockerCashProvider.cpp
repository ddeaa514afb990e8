/*
 * Takes cash from the player's counter and shows each payment as a flying note. GetCash makes the
 * note, lowers the counter and hands the note to DropAnimation, then ends after a short wait while
 * the flight goes on by itself. The flight therefore belongs to the note and not to the payment: a
 * payment that is stopped leaves notes already in the air to finish. Two curves steer the flight,
 * one for path and turn, the other for size.
 */
#include "game/unlocking/UnlockerCashProvider.h"

#include <glm/common.hpp>

#include "game/frame/ResourceDataScriptable.h"
#include "game/player/PlayerMover.h"
#include "game/stacking/Flight.h"
#include "game/stacking/Stackable.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kFlightSeconds = 0.5f;
constexpr float kStepSeconds = 0.02f;
constexpr float kRise = 0.5f;    // of the middle point above CashTargetPointTf
constexpr float kJitter = 0.3f;  // of the middle point, along x and z
constexpr float kTurnMin = -60.0f, kTurnMax = 80.0f;  // degrees, each axis
// The note's size along its flight: small, full, full, small.
constexpr float kSizes[4] = {0.2f, 1.1f, 1.1f, 0.2f};
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Cubic Bezier over kSizes, by repeated blending. The two middle sizes only pull the curve and are
// not reached: at s = 0.5 the first blends give 0.65, 1.1 and 0.65, the next two 0.875 each, so
// the note is at most 0.875 of full size.
float CubicSize(float s) {
  const float a = Lerp(kSizes[0], kSizes[1], s), b = Lerp(kSizes[1], kSizes[2], s), c = Lerp(kSizes[2], kSizes[3], s);
  return Lerp(Lerp(a, b, s), Lerp(b, c, s), s);
}
}  // namespace

void UnlockerCashProvider::Describe(TypeBuilder<UnlockerCashProvider>& t) {
  t.Field<&UnlockerCashProvider::m_PlayerMover>("m_PlayerMover");
  t.Field<&UnlockerCashProvider::animationCurve>("animationCurve");
  t.Field<&UnlockerCashProvider::animationCurveScale>("animationCurveScale");
  t.Field<&UnlockerCashProvider::CashResourceData>("CashResourceData");
  t.Field<&UnlockerCashProvider::cashTemplate>("cashTemplate");
  t.Field<&UnlockerCashProvider::CashSpawnPointTf>("CashSpawnPointTf");
  t.Field<&UnlockerCashProvider::CashTargetPointTf>("CashTargetPointTf");
  t.Check(&UnlockerCashProvider::CheckData);
}

std::string UnlockerCashProvider::CheckData(const UnlockerCashProvider& provider) {
  if (!provider.m_PlayerMover) return "m_PlayerMover: the player's mover must be set";
  if (!provider.CashResourceData) return "CashResourceData: the cash counter must be set";
  if (!provider.cashTemplate) return "cashTemplate: the flying note must be set";
  // GetCash starts the flight on the note's Stackable without testing for it, so a template
  // lacking one must be caught here.
  if (!provider.cashTemplate.node->GetComponent<Stackable>())
    return "cashTemplate: the flying note must be an item (Stackable)";
  if (!provider.CashSpawnPointTf) return "CashSpawnPointTf: where notes appear must be set";
  if (!provider.CashTargetPointTf) return "CashTargetPointTf: the middle of the notes' flight must be set";
  return "";
}

// An exact match passes: 5 asked of a counter holding 5 is true.
bool UnlockerCashProvider::HasCash(float requestedCash) const { return !(requestedCash > CashResourceData->Value()); }

Routine UnlockerCashProvider::GetCash(float requestedCash, Node* cashPoint) {
  World& world = GetWorld();
  Node& cash = world.Instantiate(*cashTemplate.node, CashSpawnPointTf->Position(), kNoRotation);
  CashResourceData->DecreaseValue(requestedCash);
  const glm::vec3 target = cashPoint->Position();
  // The landing place is read once, so a cashPoint that moves later does not bend a flight under
  // way.
  cash.GetComponent<Stackable>()->StartRoutine(DropAnimation(NodeHandle{&cash}, target, this));
  co_await Seconds{kStepSeconds};
}

Routine UnlockerCashProvider::DropAnimation(NodeHandle cash, glm::vec3 target, Handle<UnlockerCashProvider> self) {
  World& world = GetWorld();
  Random& random = world.GetRandom();
  Node* note = cash.Get();
  const glm::vec3 start = note->Position();
  // The random values are drawn in statements of their own, which fixes their order; as arguments
  // of one constructor call they could be evaluated in any order.
  const float jitterX = random.Range(-kJitter, kJitter);
  const float jitterZ = random.Range(-kJitter, kJitter);
  const glm::vec3 middle = CashTargetPointTf->Position() + glm::vec3(jitterX, kRise, jitterZ);
  const glm::vec3 startTurn = note->EulerAngles();
  const float turnX = random.Range(kTurnMin, kTurnMax);
  const float turnY = random.Range(kTurnMin, kTurnMax);
  const float turnZ = random.Range(kTurnMin, kTurnMax);
  const glm::vec3 endTurn{turnX, turnY, turnZ};
  float timer = 0.0f;
  while (timer < kFlightSeconds) {
    const float t = AdvanceFlight(timer, kFlightSeconds, world.DeltaTime());
    // The provider or the note may have gone during the last wait, so both handles are resolved
    // again each frame before use.
    const UnlockerCashProvider* provider = self.Get();
    note = cash.Get();
    if (!provider || !note) co_return;
    // The clamp holds curve values outside 0 to 1 at the ends, so the note cannot overshoot its
    // path.
    const float p = Clamp01(provider->animationCurve.Evaluate(t));
    const float s = Clamp01(provider->animationCurveScale.Evaluate(t));
    note->SetPosition(Arc(start, middle, target, p));
    note->SetLocalScale(glm::vec3(CubicSize(s)));
    note->SetEulerAngles(glm::mix(startTurn, endTurn, p));
    co_await EndOfFrame{};
  }
  if (Node* landed = cash.Get()) world.Destroy(*landed);
}

}  // namespace airport
