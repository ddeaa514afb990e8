#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class PlaceUnlocker;
class PlaceXPUnlocker;
class ThemeUnlocker;

// The airport's unlockers: at creation each is set up (Initial) in list order, the cash spots
// first, then the star unlockers, then the theme unlockers. The player's freeze during camera pans
// also reads the cash spots here.
class UnlockersManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockersManager";
  static void Describe(TypeBuilder<UnlockersManager>& t);

  void OnCreate() override;

  // --- designer data ---
  std::vector<PlaceUnlocker*> PlaceUnlockers;
  std::vector<PlaceXPUnlocker*> PlaceXPUnlockers;
  std::vector<ThemeUnlocker*> ThemeUnlockers;

private:
  static std::string CheckData(const UnlockersManager& manager);
};

}  // namespace airport
