/*
 * Switches its linked node on when the unlock action runs; the base's actions are described along
 * with the link, which the check requires.
 */
#include "game/staff/StaffUnlockAction.h"

namespace airport {

void StaffUnlockAction::Describe(TypeBuilder<StaffUnlockAction>& t) {
  DescribeActions(t);
  t.Field<&StaffUnlockAction::m_Node>("m_Node");
  t.Check(&StaffUnlockAction::CheckData);
}

std::string StaffUnlockAction::CheckData(const StaffUnlockAction& action) {
  return action.m_Node ? "" : "m_Node: the worker or spot to bring in must be set";
}

void StaffUnlockAction::UnlockerOpenAction() { m_Node->SetActive(true); }

}  // namespace airport
