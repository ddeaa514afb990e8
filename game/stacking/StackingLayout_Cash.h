#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Stackable;
class StackingManager;

// Collects cash: each item flies up off where it lay, tumbling, then into the collecting point
// (followed while it moves), where it vanishes and its value goes to the cash counter. Items come
// either through the layout's own stack or straight from the cash grabber.
class StackingLayout_Cash final : public Component {
public:
  static constexpr const char* kTypeName = "StackingLayout_Cash";
  static void Describe(TypeBuilder<StackingLayout_Cash>& t);

  // Starts the upward flight of an item, owned by this layout so that it outlives whoever took the
  // item; the item need not be in the layout's stack.
  void StartStackableUpAnimation(Stackable& stackable);

  void OnCreate() override;

  // --- designer data ---
  Curve animationCurveUp;
  Curve animationCurveCollect;
  Curve animationScale;
  StackingManager* m_StackingManager = nullptr;
  Node* stackTf = nullptr;  // the collecting point
  std::vector<float> RandomFloatList;  // the possible durations of the upward flight, in seconds

private:
  static std::string CheckData(const StackingLayout_Cash& cash);
  void OnStackableAdded(Stackable& stackable);
  void OnStackableRemoved(Stackable& stackable);
  Routine StackableUpAnimation(Stackable& stackable);
  Routine CollectFlight(Stackable& stackable);
  Connection stackableAdded_;
  Connection stackableRemoved_;
};

}  // namespace airport
