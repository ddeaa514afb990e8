#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class StackingManager;

// A bin's zone: empties the stack of a carrier standing in it, top item first, one every 0.2 s,
// into the bin's own stack. A stack that has just received an item gives nothing for 0.5 s.
class StackableTrashGrabber_Physics final : public Component {
public:
  static constexpr const char* kTypeName = "StackableTrashGrabber_Physics";
  static void Describe(TypeBuilder<StackableTrashGrabber_Physics>& t);

  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  StackingManager* m_StackingManager = nullptr;  // the bin's own stack

private:
  static std::string CheckData(const StackableTrashGrabber_Physics& grabber);
  Routine GrabRoutine(Handle<StackingManager> carrier);

  RoutineHandle grabRoutine_;
};

}  // namespace airport
