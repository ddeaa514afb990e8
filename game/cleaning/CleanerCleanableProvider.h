#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class Cleanable;
class Room;

// One gate room as a source of cleaning tasks: the dirty spots of its current skin, in the skin's
// order. A room whose skin has no spots never needs cleaning.
class CleanerCleanableProvider final : public Component {
public:
  static constexpr const char* kTypeName = "CleanerCleanableProvider";
  static void Describe(TypeBuilder<CleanerCleanableProvider>& t);

  bool NeedCleaning() const;
  // The first dirty spot of the current skin; false, and no spot, when none is dirty.
  bool GetCleanableTask(Cleanable*& cleanableTask) const;

  // --- designer data ---
  Room* m_Room = nullptr;

private:
  static std::string CheckData(const CleanerCleanableProvider& provider);
};

}  // namespace airport
