#include "game/passengers/CustomerSpawnerManager.h"

#include "game/agents/CustomerWaitingQueue.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/Customer.h"
#include "game/passengers/DeskManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
// The pause after making a passenger: it takes its queue place at its first frame, well before
// the spawner looks again.
constexpr float kMinSpawnSeconds = 0.2f;
constexpr float kMaxSpawnSeconds = 0.5f;
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// What a passenger needs of each room it may be checked in for: a plane to board, and a
// CashAmountRoomList entry for every level the room can reach, thrown after the flight.
std::string CheckRoomForPassengers(const Customer& customer, const Room* room, const std::string& templateName) {
  if (!room) return "";
  if (!room->m_Plane)
    return "deskManager: room " + room->GetNode().Path() + " has no plane for its passengers (m_Plane)";
  if (!room->m_RoomUpgradeManager) return "";
  const int levels = room->m_RoomUpgradeManager->_maxLevel + 1;
  if (static_cast<int>(customer.CashAmountRoomList.size()) >= levels) return "";
  return "customerTemplateList: template " + templateName + ": CashAmountRoomList has " +
         std::to_string(customer.CashAmountRoomList.size()) + " entries, room " + room->GetNode().Path() +
         " needs one for each of its levels 0 to " + std::to_string(levels - 1);
}
}  // namespace

void CustomerSpawnerManager::Describe(TypeBuilder<CustomerSpawnerManager>& t) {
  t.Field<&CustomerSpawnerManager::deskManager>("deskManager");
  t.Field<&CustomerSpawnerManager::customerSP>("customerSP");
  t.Field<&CustomerSpawnerManager::customerParent>("customerParent");
  t.Field<&CustomerSpawnerManager::CustomerStartSPList>("CustomerStartSPList");
  t.Field<&CustomerSpawnerManager::customerTemplateList>("customerTemplateList");
  t.Value<&CustomerSpawnerManager::CanSpawnCustomer>("CanSpawnCustomer");
  t.Value<&CustomerSpawnerManager::SpawnedCustomerCount>("SpawnedCustomerCount");
  t.Check(&CustomerSpawnerManager::CheckData);
}

std::string CustomerSpawnerManager::CheckData(const CustomerSpawnerManager& spawner) {
  if (!spawner.deskManager) return "deskManager: the desk whose queue the spawner fills must be set";
  if (!spawner.customerSP) return "customerSP: where passengers appear must be set";
  if (spawner.customerTemplateList.empty()) return "customerTemplateList: needs at least one passenger template";
  const DeskManager& desk = *spawner.deskManager;
  for (std::size_t i = 0; i < spawner.customerTemplateList.size(); ++i) {
    const TemplateRef& entry = spawner.customerTemplateList[i];
    const Customer* customer = entry ? entry.node->GetComponent<Customer>() : nullptr;
    if (!customer)
      return "customerTemplateList[" + std::to_string(i) + "]: must be a passenger template (a Customer on its root)";
    const RoomManager* rooms = desk.roomManager;
    if (!rooms) continue;  // the desk's own check says so
    std::string problem = CheckRoomForPassengers(*customer, rooms->FirstRoom, entry.node->Name());
    for (const Room* room : rooms->FreeRoomList)
      if (problem.empty()) problem = CheckRoomForPassengers(*customer, room, entry.node->Name());
    if (!problem.empty()) return problem;
  }
  for (std::size_t i = 0; i < spawner.CustomerStartSPList.size(); ++i)
    if (!spawner.CustomerStartSPList[i]) return "CustomerStartSPList[" + std::to_string(i) + "]: must name a marker";
  // Every passenger takes a queue place at its first frame.
  if (desk.waitingQueue && static_cast<int>(spawner.CustomerStartSPList.size()) > desk.waitingQueue->QueuePointCount())
    return "CustomerStartSPList: " + std::to_string(spawner.CustomerStartSPList.size()) +
           " start markers, but the desk queue has " + std::to_string(desk.waitingQueue->QueuePointCount()) +
           " places";
  return "";
}

Customer* CustomerSpawnerManager::GetCustomerByIndex(int index) const {
  if (index < 0 || index >= SpawnedCustomerCount()) return nullptr;
  return SpawnedCustomerList[static_cast<std::size_t>(index)].Get();
}

bool CustomerSpawnerManager::CanSpawnCustomer() const { return deskManager->waitingQueue->CanGetFreeWaitingQueue(); }

void CustomerSpawnerManager::OnFirstFrame() { StartRoutine(CustomerSpawnerRoutine()); }

Routine CustomerSpawnerManager::CustomerSpawnerRoutine() {
  Routine start = CustomerStartSpawnRoutine();
  co_await start;
  Random& random = GetWorld().GetRandom();
  while (true) {
    if (CanSpawnCustomer()) {
      SpawnCustomer(customerSP->Position());
      const float pause = random.Range(kMinSpawnSeconds, kMaxSpawnSeconds);
      co_await Seconds{pause};
    }
    co_await NextFrame{};
  }
}

// All in one frame: a passenger takes its place only at its own first frame, so every start
// marker gets one when the queue has a free place at all.
Routine CustomerSpawnerManager::CustomerStartSpawnRoutine() {
  for (Node* marker : CustomerStartSPList)
    if (CanSpawnCustomer()) SpawnedCustomerList.emplace_back(&SpawnCustomer(marker->Position()));
  co_await NextFrame{};
}

Customer& CustomerSpawnerManager::SpawnCustomer(const glm::vec3& position) {
  const int index = GetWorld().GetRandom().Range(0, static_cast<int>(customerTemplateList.size()));
  const Node& tmpl = *customerTemplateList[static_cast<std::size_t>(index)].node;
  Node& passenger = GetWorld().Instantiate(tmpl, position, kNoRotation, customerParent);
  Customer& customer = *passenger.GetComponent<Customer>();
  customer.SetInitialData(*deskManager);
  CustomerSpawnEvent.Invoke();
  return customer;
}

}  // namespace airport
