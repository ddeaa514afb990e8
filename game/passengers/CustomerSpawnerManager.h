#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Customer;
class DeskManager;

// Keeps one desk's queue full: at the start a passenger stands on each start marker, then a new
// one appears at the spawn point whenever the queue has a free place. Each passenger is a copy of
// a template drawn at random from the list. The spawner never stops; it only waits while the
// queue is full.
class CustomerSpawnerManager final : public Component {
public:
  static constexpr const char* kTypeName = "CustomerSpawnerManager";
  static void Describe(TypeBuilder<CustomerSpawnerManager>& t);

  // The passenger made at start marker `index`; null past the list or once it has gone.
  Customer* GetCustomerByIndex(int index) const;
  // The desk queue has a free place.
  bool CanSpawnCustomer() const;
  int SpawnedCustomerCount() const { return static_cast<int>(SpawnedCustomerList.size()); }

  void OnFirstFrame() override;

  // --- designer data ---
  DeskManager* deskManager = nullptr;
  Node* customerSP = nullptr;      // where new passengers appear
  Node* customerParent = nullptr;  // parent of every passenger made; none: the scene's root
  std::vector<Node*> CustomerStartSPList;
  std::vector<TemplateRef> customerTemplateList;

  // --- state ---
  // The passengers made at the start, in the order of the start markers; later ones are not kept.
  std::vector<Handle<Customer>> SpawnedCustomerList;
  // Raised after every passenger made, for observers (the run's counts).
  Event<> CustomerSpawnEvent;

private:
  static std::string CheckData(const CustomerSpawnerManager& spawner);
  Routine CustomerSpawnerRoutine();
  Routine CustomerStartSpawnRoutine();
  Customer& SpawnCustomer(const glm::vec3& position);
};

}  // namespace airport
