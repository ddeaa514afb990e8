/*
 * Keeps the passenger count of one gate's plane and turns its flight events into changes of look.
 * Boarding and leaving both go through SetCapacityCounter, which announces the new count, and
 * CanTakeOff compares that count with the room's capacity. The landing and take-off handlers are
 * connected on the first frame and reach the shown skin through the plane manager's effects.
 */
#include "game/gates/Plane.h"

#include <algorithm>
#include <string>

#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/PlaneSkin.h"
#include "game/gates/Room.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kBusySeconds = 0.3f;
constexpr float kTurnSeconds = 0.7f;
// The turn's timer is a sum of float frame times: 42 frames of 1/60 s make 0.7 s.
constexpr float kTimeTolerance = 1e-5f;
}  // namespace

void Plane::Describe(TypeBuilder<Plane>& t) {
  t.Field<&Plane::m_Room>("m_Room");
  t.Field<&Plane::m_PlaneManager>("m_PlaneManager");
  t.Field<&Plane::m_PlaneTakeOffDirection>("m_PlaneTakeOffDirection");
  t.Field<&Plane::m_PlaneLandDirection>("m_PlaneLandDirection");
  t.Field<&Plane::planeMover>("planeMover");
  t.Field<&Plane::_animationCurveRotation>("_animationCurveRotation");
  t.Value<&Plane::_capacityCounter>("CapacityCounter");
  t.Value<&Plane::m_MaxPlaneCapacity>("m_MaxPlaneCapacity");
  t.Value<&Plane::CanTakeOff>("CanTakeOff");
  t.Value<&Plane::IsLand>("IsLand");
  t.Value<&Plane::PlaneIsBusy>("PlaneIsBusy");
  t.Value<&Plane::customerCashIndex>("customerCashIndex");
  t.Operation<&Plane::AddCustomerPlane>("AddCustomerPlane");
  t.Operation<&Plane::RemoveCustomerPlane>("RemoveCustomerPlane");
  t.Check(&Plane::CheckData);
}

// The flight reads the room's paths and the room's plane without looking; a room that names
// another plane would send its passengers to that one.
std::string Plane::CheckData(const Plane& plane) {
  if (!plane.m_Room) return "m_Room: the plane's room must be set";
  if (plane.m_Room->m_Plane != &plane) return "m_Room: the room's m_Plane must be this plane";
  if (!plane.m_Room->planePathManager) return "m_Room: the room's planePathManager must be set, for the flight paths";
  if (!plane.m_PlaneManager) return "m_PlaneManager: the plane manager must be set";
  if (!plane.m_PlaneTakeOffDirection) return "m_PlaneTakeOffDirection: the take-off heading must be set";
  if (!plane.m_PlaneLandDirection) return "m_PlaneLandDirection: the parking heading must be set";
  if (!plane.planeMover) return "planeMover: the plane's mover must be set";
  return "";
}

void Plane::OnFirstFrame() {
  // Before this runs the two flight events have no handler of the plane's own, so an event raised
  // earlier would leave lid, steam and blades as they were.
  land_ = PlaneLandEvent.Connect<&Plane::OnPlaneLand>(this);
  takeOff_ = PlaneTakeOffEvent.Connect<&Plane::OnPlaneTakeOff>(this);
}

::airport::PlaneEffectManager& Plane::PlaneEffectManager() const { return *m_PlaneManager->planeEffectManager; }

// Read from the room at each call rather than kept, so boarding and CanTakeOff follow a changed
// capacity at once.
int Plane::m_MaxPlaneCapacity() const { return m_Room->roomCapacity; }

// --- passengers ---

void Plane::SetCapacityCounter(int count) {
  // Stored before the event, so that a listener asking CapacityCounter or CanTakeOff gets the new
  // count.
  _capacityCounter = count;
  AddCustomerEvent.Invoke();
}

// The bounce starts again from its beginning for every passenger; a passenger beyond the capacity
// still rocks the plane and keeps it busy.
void Plane::AddCustomerPlane() {
  ::airport::PlaneEffectManager& effects = PlaneEffectManager();
  if (effects.IsPlayingAnim(PlaneSkin::kBounceClip)) effects.StopPlayingAnim(PlaneSkin::kBounceClip);
  effects.Bounce();
  // The running timer must go first, or it would clear PlaneIsBusy too early. With boardings at 0
  // s and 0.2 s, the old timer would end at 0.3 s; the new one alone keeps the plane busy until
  // 0.5 s.
  BusyTimerCoroutine.Stop();
  BusyTimerCoroutine = StartRoutine(PlaneBusyTimer());
  if (_capacityCounter < m_MaxPlaneCapacity()) SetCapacityCounter(_capacityCounter + 1);
}

void Plane::RemoveCustomerPlane() {
  // The check keeps the count from going below 0, and with no one on board no event is raised.
  if (_capacityCounter > 0) SetCapacityCounter(_capacityCounter - 1);
}

Routine Plane::PlaneBusyTimer() {
  PlaneIsBusy = true;
  co_await Seconds{kBusySeconds};
  PlaneIsBusy = false;
}

// --- flight ---

Routine Plane::ReadyRotation(Node& startRot, Node& targetRot) {
  Node& plane = GetNode();
  float timer = 0.0f;
  do {
    // Capped so that the curve is read at 1 at most and the last step lands on its end: with
    // frames of 0.5 s the timer goes 0.5, then 0.7 instead of 1.0.
    timer = std::min(timer + GetWorld().DeltaTime(), kTurnSeconds);
    // A curve that overshoots is cut to 0..1, so the plane does not turn past either heading.
    const float t = std::clamp(_animationCurveRotation.Evaluate(timer / kTurnSeconds), 0.0f, 1.0f);
    plane.SetRotation(Slerp(startRot.Rotation(), targetRot.Rotation(), t));
    // The first step is taken before any wait, and this wait also follows the last step, so
    // whoever awaits the turn goes on one frame after the final rotation is set.
    co_await NextFrame{};
  } while (timer + kTimeTolerance < kTurnSeconds);
}

void Plane::OnPlaneTakeOff() {
  ::airport::PlaneEffectManager& effects = PlaneEffectManager();
  effects.CloseLid();
  effects.IncreasePlaneSteam();
  effects.IncreasePlaneBladeSpeed();
}

void Plane::OnPlaneLand() {
  // Set before DirtyRoomEvent is raised, so its listeners already find the plane landed, with the
  // calls for lid, steam and blades made.
  IsLand = true;
  ::airport::PlaneEffectManager& effects = PlaneEffectManager();
  effects.OpenLid();
  effects.StopPlaneSteam();
  effects.StopPlaneBlade();
  m_Room->DirtyRoomEvent.Invoke();
}

}  // namespace airport
