#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class ClipPlayer;
class PlaceUnlocker;

// The stars that a cash spot awards when it opens: they fly into the star counter through the
// display's flying stars, one star credited per landing.
class UnlockerXPManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerXPManager";
  static void Describe(TypeBuilder<UnlockerXPManager>& t);

  void OnCreate() override;

  // --- designer data ---
  PlaceUnlocker* m_PlaceUnlocker = nullptr;
  std::int32_t XPGivenAmount = 0;

private:
  static std::string CheckData(const UnlockerXPManager& award);
  void OnUnlocked();

  Connection unlocked_;
};

// A star unlocker's open and close clips, for its action lists.
class UnlockerXPAnimationManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerXPAnimationManager";
  static void Describe(TypeBuilder<UnlockerXPAnimationManager>& t);

  void UnlockerXPOpen();   // "OpenUnlocker_anim"
  void UnlockerXPClose();  // "CloseUnlocker_anim"

  // --- designer data ---
  ClipPlayer* _animation = nullptr;

private:
  static std::string CheckData(const UnlockerXPAnimationManager& look);
};

}  // namespace airport
