/*
 * Registers the component types of the car desk and the cars, one call per type; a new car
 * component needs its own call here before scene files can use it.
 */
#include "game/cars/CarTypes.h"

#include "game/cars/Car.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cars/CarCheckingTrigger.h"
#include "game/cars/CarCheckingUI.h"
#include "game/cars/CarMover.h"
#include "game/cars/CarSpawnerManager.h"
#include "game/cars/CarStates.h"

namespace airport {

void RegisterCarTypes(ComponentRegistry& registry) {
  registry.Register<CarCheckingDesk>();
  registry.Register<CarCheckingTrigger>();
  registry.Register<CarCheckingUI>();
  registry.Register<CarSpawnerManager>();
  registry.Register<Car>();
  registry.Register<CarMover>();
  registry.Register<CarStateManager>();
  registry.Register<CarState_Checking>();
}

}  // namespace airport
