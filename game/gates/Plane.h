#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

namespace airport {

class PlaneEffectManager;
class PlaneManager;
class PlaneMover;
class Room;

// The plane of one gate: who is on board, whether passengers may board or get off now, and the
// events of its flight. Its state machine (PlaneStateManager) flies it; its look is driven through
// the plane manager's effects.
class Plane final : public Component {
public:
  static constexpr const char* kTypeName = "Plane";
  static void Describe(TypeBuilder<Plane>& t);

  // --- passengers ---
  // A passenger boards: the plane rocks, is busy for 0.3 s and counts it, up to the room's capacity.
  void AddCustomerPlane();
  // A passenger gets off; nothing when no one is on board.
  void RemoveCustomerPlane();
  int CapacityCounter() const { return _capacityCounter; }
  int m_MaxPlaneCapacity() const;
  bool CanTakeOff() const { return _capacityCounter >= m_MaxPlaneCapacity(); }

  // --- flight ---
  // The turn on the ground: 0.7 s from startRot's rotation to targetRot's along the rotation curve,
  // both read again at every step.
  Routine ReadyRotation(Node& startRot, Node& targetRot);

  // The plane manager's effects. (The type is written in full: the member bears its name.)
  ::airport::PlaneEffectManager& PlaneEffectManager() const;

  Event<> PlaneLandEvent;
  Event<> PlaneTakeOffEvent;
  Event<> AddCustomerEvent;  // after every change of the passenger count

  void OnFirstFrame() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  PlaneManager* m_PlaneManager = nullptr;
  Node* m_PlaneTakeOffDirection = nullptr;  // the heading it turns to before take-off
  Node* m_PlaneLandDirection = nullptr;     // its parking heading, turned to after landing
  PlaneMover* planeMover = nullptr;
  Curve _animationCurveRotation = Curve::Linear();  // easing of the turns

  // --- state ---
  bool IsLand = false;       // back at the gate after a landing: passengers may get off
  bool PlaneIsBusy = false;  // for 0.3 s after each boarding: the next passenger waits
  // Numbers the passengers getting off within one frame; the passengers use and reset it.
  int customerCashIndex = 0;

private:
  static std::string CheckData(const Plane& plane);
  void SetCapacityCounter(int count);
  Routine PlaneBusyTimer();
  void OnPlaneTakeOff();
  void OnPlaneLand();

  int _capacityCounter = 0;
  RoutineHandle BusyTimerCoroutine;
  Connection takeOff_;
  Connection land_;
};

}  // namespace airport
