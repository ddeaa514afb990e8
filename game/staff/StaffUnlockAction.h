#pragma once

#include <string>

#include "game/unlocking/UnlockActionBase.h"

namespace airport {

// Brings staff into the airport when a spot is paid: the hired worker's node, or the spot of its
// next upgrade, comes on. A spot's already-unlocked actions call it again at every later start,
// so that what was hired stays hired.
class StaffUnlockAction final : public UnlockActionBase {
public:
  static constexpr const char* kTypeName = "StaffUnlockAction";
  static void Describe(TypeBuilder<StaffUnlockAction>& t);

  void UnlockerOpenAction() override;

  // --- designer data ---
  Node* m_Node = nullptr;  // starts inactive in the scene

private:
  static std::string CheckData(const StaffUnlockAction& action);
};

}  // namespace airport
