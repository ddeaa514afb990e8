/*
 * Holds what a car needs for its visit and pays out its cash. The desk and exit must be given
 * through SetInitialData before the cash routine runs, since that routine takes the stack from the
 * desk without a check.
 */
#include "game/cars/Car.h"

#include "game/cars/CarCheckingDesk.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kDropSeconds = 0.01f;  // between two items dropped
// More items than a stack holds would stand for a car that never leaves.
constexpr float kMostItems = 1000.0f;
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void Car::Describe(TypeBuilder<Car>& t) {
  t.Field<&Car::cashTemplate>("cashTemplate");
  t.Field<&Car::cashAmount>("cashAmount");
  t.Field<&Car::cashValue>("cashValue");
  t.Value<&Car::m_CheckingDesk>("m_CheckingDesk");
  t.Value<&Car::m_ExitPoint>("m_ExitPoint");
  t.Check(&Car::CheckData);
}

std::string Car::CheckData(const Car& car) {
  // The cash routine dereferences the copy's Stackable unchecked and relies on this test.
  if (!car.cashTemplate || !car.cashTemplate.node->GetComponent<Stackable>())
    return "cashTemplate: must be an item template (a Stackable on its root)";
  if (std::string problem = CheckRange("cashAmount", car.cashAmount, 0.0f, kMostItems); !problem.empty()) return problem;
  return CheckRange("cashValue", car.cashValue, 0.0f, designer_limits::kCash);
}

void Car::SetInitialData(CarCheckingDesk& checkingDesk, Node& exitPoint) {
  m_CheckingDesk = &checkingDesk;
  m_ExitPoint = &exitPoint;
}

Routine Car::CheckingSpawnCash() {
  StackingManager& stack = *m_CheckingDesk->cashStackingManager;
  // Comparing the whole count with the float rounds up: a cashAmount of 2.5 drops items for i = 0,
  // 1 and 2, so three, while 0 drops none.
  for (int i = 0; static_cast<float>(i) < cashAmount; ++i) {
    Node& item = GetWorld().Instantiate(*cashTemplate.node, GetNode().Position(), kNoRotation);
    Stackable& cash = *item.GetComponent<Stackable>();
    // Set before the item is added, so the stack receives it with its worth already in place.
    cash.Value = cashValue;
    stack.AddStackable(cash);
    co_await Seconds{kDropSeconds};
  }
}

}  // namespace airport
