#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CarCheckingDesk;

// Sends a car to the drive-through desk every 30 s while the car queue has room, from its first
// frame on; a full queue lets that turn pass. Each car is a copy of a template drawn at random.
class CarSpawnerManager final : public Component {
public:
  static constexpr const char* kTypeName = "CarSpawnerManager";
  static void Describe(TypeBuilder<CarSpawnerManager>& t);

  // The car queue's next free place lies within its places.
  bool CanSpawnCustomer() const;

  void OnFirstFrame() override;

  // --- designer data ---
  CarCheckingDesk* carCheckingDesk = nullptr;
  Node* carSP = nullptr;      // where cars appear
  Node* carParent = nullptr;  // parent of every car made; none: the scene's root
  Node* ExitPoint = nullptr;  // where cars leave
  std::vector<TemplateRef> carTemplateList;

  // Raised after every car made, for observers (the run's counts, tests).
  Event<> CarSpawnEvent;

private:
  static std::string CheckData(const CarSpawnerManager& spawner);
  Routine CarSpawnerRoutine();
  void SpawnCar();
};

}  // namespace airport
