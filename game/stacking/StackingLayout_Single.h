#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "game/stacking/Flight.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Stackable;
class StackingManager;

// Lays a stack out as one column on a carrier: each added item flies on a low arc to the top of
// the column, following the carrier while it moves, and then rides on it. Item k rests at the sum
// of the heights of items 0 to k above the column's base.
class StackingLayout_Single final : public Component {
public:
  static constexpr const char* kTypeName = "StackingLayout_Single";
  static void Describe(TypeBuilder<StackingLayout_Single>& t);

  void OnCreate() override;
  void OnDestroyed() override;

  // --- designer data ---
  Curve _animationCurve;
  StackingManager* m_StackingManager = nullptr;
  Node* stackTransform = nullptr;  // the base of the column

private:
  static std::string CheckData(const StackingLayout_Single& column);
  void OnStackableAdded(Stackable& stackable);
  void OnStackableRemoved(Stackable& stackable);
  Routine ColumnFlight(Stackable& stackable);

  glm::vec3 lastPosition{0.0f};  // the next slot's offset from the base
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  FlightSet flights_;
  Connection stackableAdded_;
  Connection stackableRemoved_;
};

}  // namespace airport
