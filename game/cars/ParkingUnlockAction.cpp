/*
 * Switches on the parking node when the unlock spot opens; the shared action fields are described
 * first, then the node, which the check requires to be set.
 */
#include "game/cars/ParkingUnlockAction.h"

namespace airport {

void ParkingUnlockAction::Describe(TypeBuilder<ParkingUnlockAction>& t) {
  DescribeActions(t);
  t.Field<&ParkingUnlockAction::parking>("parking");
  t.Check(&ParkingUnlockAction::CheckData);
}

std::string ParkingUnlockAction::CheckData(const ParkingUnlockAction& action) {
  return action.parking ? "" : "parking: the car desk's node that the spot opens must be set";
}

void ParkingUnlockAction::UnlockerOpenAction() { parking->SetActive(true); }

}  // namespace airport
