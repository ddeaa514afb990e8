#pragma once

#include <string>

#include "game/stacking/Flight.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Stackable;
class StackingManager;

// A bin: every item added to its stack flies into the bin's mouth and is destroyed there.
class StackingLayout_Trash final : public Component {
public:
  static constexpr const char* kTypeName = "StackingLayout_Trash";
  static void Describe(TypeBuilder<StackingLayout_Trash>& t);

  void OnCreate() override;
  void OnDestroyed() override;

  // --- designer data ---
  StackingManager* m_StackingManager = nullptr;
  Node* stackTransform = nullptr;  // where items disappear
  Curve _animationCurve;

private:
  static std::string CheckData(const StackingLayout_Trash& bin);
  void OnStackableAdded(Stackable& stackable);
  Routine BinFlight(Stackable& stackable);

  FlightSet flights_;
  Connection stackableAdded_;
};

}  // namespace airport
