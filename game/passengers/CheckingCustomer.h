#pragma once

#include "platform/core/Component.h"

namespace airport {

class Room;

// What the desk's check-in loop needs of the passenger it checks in: to be told its gate room.
// The passenger record derives from this, so the desk knows nothing else of passengers.
class CheckingCustomer : public Component {
public:
  // Called once the passenger has its seat in the room being filled, before its check-in time runs.
  virtual void SetCustomerRoom(Room& room) = 0;
};

}  // namespace airport
