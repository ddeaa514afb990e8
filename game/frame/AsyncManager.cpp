/*
 * Runs the loading screen as one timed routine, started on creation, in which the clock alone
 * moves the bar.
 */
#include "game/frame/AsyncManager.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"

namespace airport {

namespace {

constexpr const char* kGameScene = "GameScene";
constexpr const char* kLoadScene = "LoadScene";
constexpr float kWaitBeforeLoad = 0.3f;
constexpr float kBarSeconds = 5.0f;
constexpr float kWaitBeforeUnload = 3.0f;

}  // namespace

void AsyncManager::OnCreate() { StartRoutine(LoadRoutine()); }

Routine AsyncManager::LoadRoutine() {
  co_await Seconds{kWaitBeforeLoad};
  SceneManager* scenes = GetWorld().Shared<SceneManager>();
  // Additive, so that the loading scene stays and its bar can go on.
  if (scenes) scenes->LoadSceneAsync(kGameScene, LoadSceneMode::Additive);
  float timer = 0.0f;
  while (timer < kBarSeconds) {
    co_await EndOfFrame{};
    // Capped, so that the last step gives u exactly 1 and ends the loop.
    timer = std::min(timer + GetWorld().DeltaTime(), kBarSeconds);
    const float u = timer / kBarSeconds;
    if (slider) {
      const float fill = slider->FillAmount();
      // Covers the curve's share of the way left to u: from 0.2 towards 0.5 at share 0.5 gives
      // 0.35.
      slider->SetFillAmount(fill + (u - fill) * std::clamp(_animationCurveProgress.Evaluate(u), 0.0f, 1.0f));
    }
  }
  co_await Seconds{kWaitBeforeUnload};
  if (scenes) scenes->UnloadSceneAsync(kLoadScene);
}

}  // namespace airport
