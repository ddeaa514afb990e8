#include "game/passengers/PassengerTypes.h"

#include "game/passengers/CashierProvider.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/CheckingUI.h"
#include "game/passengers/DeskManager.h"

namespace airport {

void RegisterPassengerTypes(ComponentRegistry& registry) {
  registry.Register<DeskManager>();
  registry.Register<CheckingTrigger>();
  registry.Register<CheckingUI>();
  registry.Register<CashierProvider>();
}

}  // namespace airport
