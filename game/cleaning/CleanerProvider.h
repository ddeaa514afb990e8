#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

// The cleaning time a body brings to a spot: the player's, or a hired cleaner's. Stored under
// "CleanerProvider_" + CleanerProviderKey, so that upgrades last.
class CleanerProvider final : public Component {
public:
  static constexpr const char* kTypeName = "CleanerProvider";
  static void Describe(TypeBuilder<CleanerProvider>& t);

  // Cleaning gets faster by `durationValue` seconds; stored.
  void IncreaseDuration(float durationValue);

  // The stored time, or DefaultValue when none is stored.
  void OnCreate() override;

  // --- designer data ---
  std::string CleanerProviderKey;
  float DefaultValue = 1.0f;

  // --- state ---
  float duration = 0.0f;  // seconds one cleaning run takes with this body

private:
  static std::string CheckData(const CleanerProvider& provider);
};

}  // namespace airport
