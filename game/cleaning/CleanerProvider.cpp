/*
 * Keeps a cleaning time in memory and in the player's store: it is read once on creation and
 * written back after each change, so the two stay in step.
 */
#include "game/cleaning/CleanerProvider.h"

#include "game/frame/PlayerPrefsManager.h"

namespace airport {

void CleanerProvider::Describe(TypeBuilder<CleanerProvider>& t) {
  t.Field<&CleanerProvider::CleanerProviderKey>("CleanerProviderKey");
  t.Field<&CleanerProvider::DefaultValue>("DefaultValue");
  t.Value<&CleanerProvider::duration>("duration");
  t.Check(&CleanerProvider::CheckData);
}

std::string CleanerProvider::CheckData(const CleanerProvider& provider) {
  if (!(provider.DefaultValue > 0.0f)) return "DefaultValue: a cleaning time must be above 0 seconds";
  return "";
}

void CleanerProvider::OnCreate() {
  duration = PlayerPrefsManager::Instance(GetWorld()).LoadCleanerProvider(CleanerProviderKey, DefaultValue);
}

void CleanerProvider::IncreaseDuration(float durationValue) {
  // Subtracted, since faster means a shorter time: 1.0 s less 0.2 leaves 0.8 s.
  duration -= durationValue;
  PlayerPrefsManager::Instance(GetWorld()).SaveCleanerProvider(CleanerProviderKey, duration);
}

}  // namespace airport
