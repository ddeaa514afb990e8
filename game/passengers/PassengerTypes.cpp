/*
 * Hands the given registry the component types of check-in and of the passengers, one call per
 * type, and keeps nothing itself.
 */
#include "game/passengers/PassengerTypes.h"

#include "game/passengers/CashierProvider.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/CheckingUI.h"
#include "game/passengers/Customer.h"
#include "game/passengers/CustomerSpawnerManager.h"
#include "game/passengers/CustomerStates.h"
#include "game/passengers/DeskManager.h"

namespace airport {

void RegisterPassengerTypes(ComponentRegistry& registry) {
  registry.Register<DeskManager>();
  registry.Register<CheckingTrigger>();
  registry.Register<CheckingUI>();
  registry.Register<CashierProvider>();
  registry.Register<CustomerSpawnerManager>();
  registry.Register<Customer>();
  registry.Register<CustomerStateManager>();
  // The shared base CustomerState is not registered: its StateLoop is pure virtual, so no object
  // of that type could be created.
  registry.Register<CustomerState_Checking>();
  registry.Register<CustomerState_GetRoom>();
  registry.Register<CustomerState_OnPlane>();
  registry.Register<CustomerState_Exit>();
}

}  // namespace airport
