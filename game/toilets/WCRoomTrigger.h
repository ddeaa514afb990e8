#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace airport {

class StackingManager;
class WCRoomService;

// A stall's delivery zone: while a carrier stands in it and the stall needs paper, the lowest
// accepted item of the carrier's stack goes to the stall, which is refilled by it; then 0.3 s
// pass before the next. Only the carrier that entered last is served, and any carrier leaving
// ends the service.
class WCRoomTrigger final : public Component {
public:
  static constexpr const char* kTypeName = "WCRoomTrigger";
  static void Describe(TypeBuilder<WCRoomTrigger>& t);

  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  WCRoomService* m_WcRoomService = nullptr;
  StackingManager* m_StackingManager = nullptr;  // receives the delivered items
  std::vector<TemplateRef> ReqiredItems;          // the kinds taken as toilet paper

private:
  static std::string CheckData(const WCRoomTrigger& zone);
  Routine DeliveryRoutine(Handle<StackingManager> carrier);

  RoutineHandle deliveryRoutine_;
};

}  // namespace airport
