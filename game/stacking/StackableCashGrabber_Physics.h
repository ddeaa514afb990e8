#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class StackingLayout_Cash;
class StackingManager;

// Lifts cash off a pile that enters its zone (the player's): a few items in the first frame and
// three more every frame after, up to 104 a frame, so a small pile drains visibly and a big one in
// a few frames. Each taken item is handed to the cash layout, which flies and credits it.
class StackableCashGrabber_Physics final : public Component {
public:
  static constexpr const char* kTypeName = "StackableCashGrabber_Physics";
  static void Describe(TypeBuilder<StackableCashGrabber_Physics>& t);

  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  StackingLayout_Cash* stackingCashLayout = nullptr;
  std::vector<TemplateRef> RequiredItems;  // the accepted kinds, by item template

private:
  static std::string CheckData(const StackableCashGrabber_Physics& grabber);
  Routine GrabRoutine(Handle<StackingManager> pile);

  RoutineHandle grabRoutine_;
};

}  // namespace airport
