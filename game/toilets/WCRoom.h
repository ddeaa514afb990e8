#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class CustomerWaitingQueue;

// A toilet room that passengers of one area visit after their flight, found through the gate
// room manager's WC list. Its stalls, cash pile and unlocking come with the toilet service.
class WCRoom final : public Component {
public:
  static constexpr const char* kTypeName = "WCRoom";
  static void Describe(TypeBuilder<WCRoom>& t);

  // --- designer data ---
  std::string WCRoomArea;
  CustomerWaitingQueue* WcWaitingQueue = nullptr;

private:
  static std::string CheckData(const WCRoom& room);
};

}  // namespace airport
