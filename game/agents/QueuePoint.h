#pragma once

#include "platform/core/Component.h"

namespace airport {

// One place in a waiting line: its node's position is where a member stands, its facing the way
// an arrived walker turns.
class QueuePoint final : public Component {
public:
  static constexpr const char* kTypeName = "QueuePoint";
};

}  // namespace airport
