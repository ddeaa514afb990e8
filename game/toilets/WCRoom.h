#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class CustomerWaitingQueue;
class StackingManager;
class WCRoomService;

// A toilet room that passengers of one area visit after their flight, found through the gate
// room manager's WC list once its unlock spot has opened it. Visitors queue in its line, pay onto
// its cash pile and take its stalls in the order they are listed.
class WCRoom final : public Component {
public:
  static constexpr const char* kTypeName = "WCRoom";
  static void Describe(TypeBuilder<WCRoom>& t);

  // The first listed stall that is in service and has nobody inside; false and null when none.
  bool CanGetFreeWCRoom(WCRoomService*& wcRoomService) const;

  // --- designer data ---
  std::string WCRoomArea;  // whose passengers use it; also begins its stalls' stored keys
  std::string WCRoomKey;   // names it in its unlock key
  StackingManager* m_StackingManager = nullptr;  // the cash pile visitors pay onto
  CustomerWaitingQueue* WcWaitingQueue = nullptr;
  std::vector<WCRoomService*> WCRoomServicesList;

private:
  static std::string CheckData(const WCRoom& room);
};

}  // namespace airport
