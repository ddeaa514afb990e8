#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class StackingManager;

// Collects loose items of one kind that touch its zone, handing each to its stack (whose layout,
// the cash collector as a rule, takes it from there).
class StackableCashGrabberSingle_Physics final : public Component {
public:
  static constexpr const char* kTypeName = "StackableCashGrabberSingle_Physics";
  static void Describe(TypeBuilder<StackableCashGrabberSingle_Physics>& t);

  void OnZoneEnter(Node& other) override;

  // --- designer data ---
  StackingManager* m_StackingManager = nullptr;
  std::string RequiredItemStr;  // the accepted kind

private:
  static std::string CheckData(const StackableCashGrabberSingle_Physics& grabber);
};

}  // namespace airport
