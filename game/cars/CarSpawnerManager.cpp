/*
 * Makes cars at a steady pace for as long as the desk's queue has a free place. A routine started
 * at the first frame tests the queue, makes at most one car, then sleeps for the full interval
 * whether or not it made one. Each new car is handed its desk and exit here, and its own state
 * takes over from there.
 */
#include "game/cars/CarSpawnerManager.h"

#include "game/agents/CustomerWaitingQueue.h"
#include "game/cars/Car.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cars/CarStates.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kArrivalSeconds = 30.0f;
// The identity rotation: glm's constructor takes w first.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void CarSpawnerManager::Describe(TypeBuilder<CarSpawnerManager>& t) {
  t.Field<&CarSpawnerManager::carCheckingDesk>("carCheckingDesk");
  t.Field<&CarSpawnerManager::carSP>("carSP");
  t.Field<&CarSpawnerManager::carParent>("carParent");
  t.Field<&CarSpawnerManager::ExitPoint>("ExitPoint");
  t.Field<&CarSpawnerManager::carTemplateList>("carTemplateList");
  t.Value<&CarSpawnerManager::CanSpawnCustomer>("CanSpawnCustomer");
  t.Check(&CarSpawnerManager::CheckData);
}

std::string CarSpawnerManager::CheckData(const CarSpawnerManager& spawner) {
  if (!spawner.carCheckingDesk) return "carCheckingDesk: the desk the cars drive to must be set";
  if (!spawner.carSP) return "carSP: where cars appear must be set";
  if (!spawner.ExitPoint) return "ExitPoint: where cars leave must be set";
  if (spawner.carTemplateList.empty()) return "carTemplateList: needs at least one car template";
  for (std::size_t i = 0; i < spawner.carTemplateList.size(); ++i) {
    const TemplateRef& entry = spawner.carTemplateList[i];
    const Node* root = entry.node;
    // The state removes the node it sits on: the whole car.
    if (!root || !root->GetComponent<Car>() || !root->GetComponent<CarStateManager>() ||
        !root->GetComponent<CarState_Checking>())
      return "carTemplateList[" + std::to_string(i) +
             "]: must be a car template (a Car, a CarStateManager and its CarState_Checking on its root)";
  }
  return "";
}

bool CarSpawnerManager::CanSpawnCustomer() const {
  const CustomerWaitingQueue& queue = *carCheckingDesk->carWaitingQueue;
  // With 5 places, a lastIndex of 4 still lets a car in and 5 does not.
  return queue.lastIndex < queue.QueuePointCount();
}

void CarSpawnerManager::OnFirstFrame() { StartRoutine(CarSpawnerRoutine()); }

Routine CarSpawnerManager::CarSpawnerRoutine() {
  while (true) {
    // Tested before the wait, so the first car can come at once. A place that frees up during the
    // wait is filled only at the next turn.
    if (CanSpawnCustomer()) SpawnCar();
    co_await Seconds{kArrivalSeconds};
  }
}

void CarSpawnerManager::SpawnCar() {
  // The result indexes the list directly, so the upper bound must stay exclusive; CheckData
  // refuses an empty list.
  const int index = GetWorld().GetRandom().Range(0, static_cast<int>(carTemplateList.size()));
  const Node& tmpl = *carTemplateList[static_cast<std::size_t>(index)].node;
  Node& car = GetWorld().Instantiate(tmpl, carSP->Position(), kNoRotation, carParent);
  // Must happen before the car's first frame, when its state looks for the desk and removes a car
  // that has none.
  car.GetComponent<Car>()->SetInitialData(*carCheckingDesk, *ExitPoint);
  CarSpawnEvent.Invoke();
}

}  // namespace airport
