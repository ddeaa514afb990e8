#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class CashierActionManager;
class CleanerActionManager;
class PorterActionManager;

// The staff pans whose start and end freeze the player (PlayerActionManager connects them). The
// guards' pans are not among them: they leave the player free.
class PanCameraManager final : public Component {
public:
  static constexpr const char* kTypeName = "PanCameraManager";
  static void Describe(TypeBuilder<PanCameraManager>& t);

  // --- designer data ---
  std::vector<CleanerActionManager*> CleanerActionList;
  std::vector<CashierActionManager*> CashierActionList;
  std::vector<PorterActionManager*> PorterActionList;

private:
  static std::string CheckData(const PanCameraManager& manager);
};

}  // namespace airport
