#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Camera;

// Flies a cash item from the scene towards the cash counter on the interface, as if it went into
// the counter, and destroys it on arrival.
class CashUIAnimation final : public Component {
public:
  static constexpr const char* kTypeName = "CashUIAnimation";
  static void Describe(TypeBuilder<CashUIAnimation>& t);

  // The flight of `item` (the item's node); start it as a routine of a component on the item, so
  // that it ends if the item goes first.
  Routine CashAnimation(Node& item);

  // When an item has arrived.
  Event<> AddCashEvent;

  // --- designer data ---
  Curve animationCurve;
  Camera* UICamera = nullptr;        // the camera that draws the interface
  Node* targetCashPoint = nullptr;   // the counter's place on the interface

private:
  static std::string CheckData(const CashUIAnimation& animation);
  glm::vec3 CounterPointAtDepthOf(const glm::vec3& start) const;
};

}  // namespace airport
