#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class CarCheckingDesk;

// A car's record: its desk and exit, which the spawner gives it, and the cash it leaves at the
// desk. Nothing of a car is saved.
class Car final : public Component {
public:
  static constexpr const char* kTypeName = "Car";
  static void Describe(TypeBuilder<Car>& t);

  // Right after the car is made, before its first frame.
  void SetInitialData(CarCheckingDesk& checkingDesk, Node& exitPoint);
  // Drops cashAmount items (the next whole number) worth cashValue onto the desk's cash stack,
  // 0.01 s apart; its state awaits it.
  Routine CheckingSpawnCash();

  // --- designer data ---
  TemplateRef cashTemplate;  // an item that holds cash
  float cashAmount = 0.0f;
  float cashValue = 0.0f;

  // --- state ---
  CarCheckingDesk* m_CheckingDesk = nullptr;
  Node* m_ExitPoint = nullptr;

private:
  static std::string CheckData(const Car& car);
};

}  // namespace airport
