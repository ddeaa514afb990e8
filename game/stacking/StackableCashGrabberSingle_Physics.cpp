/*
 * Passes a node that enters the zone to the stack when it carries a Stackable whose kind matches
 * RequiredItemStr, one item per entry and without any routine or state.
 */
#include "game/stacking/StackableCashGrabberSingle_Physics.h"

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"

namespace airport {

void StackableCashGrabberSingle_Physics::Describe(TypeBuilder<StackableCashGrabberSingle_Physics>& t) {
  t.Field<&StackableCashGrabberSingle_Physics::m_StackingManager>("m_StackingManager");
  t.Field<&StackableCashGrabberSingle_Physics::RequiredItemStr>("RequiredItemStr");
  t.Check(&StackableCashGrabberSingle_Physics::CheckData);
}

std::string StackableCashGrabberSingle_Physics::CheckData(const StackableCashGrabberSingle_Physics& grabber) {
  return grabber.m_StackingManager ? "" : "m_StackingManager: the receiving stack must be set";
}

void StackableCashGrabberSingle_Physics::OnZoneEnter(Node& other) {
  Stackable* item = other.GetComponent<Stackable>();
  // A node without a Stackable gives null here, so that test has to come before the kind is read.
  if (item && item->StackableType == RequiredItemStr) m_StackingManager->AddStackable(*item);
}

}  // namespace airport
