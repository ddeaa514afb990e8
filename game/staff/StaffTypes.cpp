/*
 * Registers the staff's component types in one call: the pan managers, the workers with their
 * states, the porter's upgrades and the unlock action.
 */
#include "game/staff/StaffTypes.h"

#include "game/staff/Cashier.h"
#include "game/staff/Guard.h"
#include "game/staff/PanCameraManager.h"
#include "game/staff/Porter.h"
#include "game/staff/PorterUpgradeManager.h"
#include "game/staff/StaffUnlockAction.h"
#include "game/staff/UnlockerCameraPanManager.h"
#include "game/staff/WorkerActionManager.h"

namespace airport {

void RegisterStaffTypes(ComponentRegistry& registry) {
  // Only the concrete kinds are listed, not the worker bases they share. TaskData is absent as
  // well, since it is a plain record described inside Porter and not a component.
  registry.Register<CashierActionManager>();
  registry.Register<CleanerActionManager>();
  registry.Register<PorterActionManager>();
  registry.Register<GuardActionManager>();
  registry.Register<UnlockerCameraPanManager>();
  registry.Register<PanCameraManager>();
  registry.Register<Cashier>();
  registry.Register<CashierStateManager>();
  registry.Register<CashierState_Checking>();
  registry.Register<Porter>();
  registry.Register<PorterStateManager>();
  registry.Register<PorterState_WaitForTask>();
  registry.Register<PorterUpgradeManager>();
  registry.Register<StaffUnlockAction>();
  registry.Register<Guard>();
  registry.Register<GuardStateManager>();
  registry.Register<GuardState_Checking>();
}

}  // namespace airport
