/*
 * Shows a partly made-up loading bar while a scene loads. LoadRoutine calls FakeProgress once a
 * frame until the load is done, and the two meet in isFakeDone: FakeProgress sets it, and
 * LoadRoutine needs it before it lets the scene activate. FroceSceneActivation only changes the
 * name and the panel; a load already started keeps its scene.
 */
#include "game/frame/LoadingScene.h"

#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"

namespace airport {

namespace {

constexpr float kShownAhead = 0.1f;      // the bar shows a little more than the fill level
// Measured on the fill level: at 0.95 the bar is already given 1.05, more than full.
constexpr float kFakeDoneAbove = 0.95f;
constexpr float kActivatableProgress = 0.9f;
constexpr float kSecondsAfterLoad = 5.0f;
constexpr float kFadeSeconds = 0.75f;

}  // namespace

void LoadingScene::Describe(TypeBuilder<LoadingScene>& t) {
  t.Field<&LoadingScene::sceneName>("sceneName");
  t.Field<&LoadingScene::fillBar>("fillBar");
  t.Field<&LoadingScene::loadingDataList>("loadingDataList");
  t.Field<&LoadingScene::fillSpeed>("fillSpeed");
  t.Field<&LoadingScene::fadeInCurve>("fadeInCurve");
  t.Field<&LoadingScene::_canvasGroup>("_canvasGroup");
  t.Value<&LoadingScene::fillPerc_current>("fillPerc_current");
  t.Value<&LoadingScene::isFakeDone>("isFakeDone");
  t.Check(&LoadingScene::CheckData);
}

// A bar that never grows would hold the game scene back for good.
std::string LoadingScene::CheckData(const LoadingScene& loader) {
  if (loader.sceneName.empty()) return "sceneName: the scene to load must be named";
  return CheckAboveZero("fillSpeed", loader.fillSpeed, designer_limits::kSpeed);
}

void LoadingScene::OnFirstFrame() {
  fillPerc_current = 0.0f;
  if (fillBar) fillBar->SetFillAmount(0.0f);
  time_start = static_cast<float>(GetWorld().Time());
  StartRoutine(LoadRoutine());
}

Routine LoadingScene::LoadRoutine() {
  SceneManager* scenes = GetWorld().Shared<SceneManager>();
  if (!scenes) {
    GetWorld().Log().Write("LoadingScene: no scenes to load \"" + sceneName + "\" from");
    co_return;
  }
  SceneLoadOperation& load = scenes->LoadSceneAsync(sceneName, LoadSceneMode::Single);
  // Set before the first wait, so that a quick load cannot replace this scene while the bar is
  // still growing.
  load.SetAllowSceneActivation(false);
  while (!load.IsDone()) {
    FakeProgress(load.Progress());
    if (load.Progress() >= kActivatableProgress && isFakeDone) load.SetAllowSceneActivation(true);
    co_await NextFrame{};
  }
  co_await Seconds{kSecondsAfterLoad};
}

void LoadingScene::FakeProgress(float p) {
  const float grow = GetWorld().DeltaTime() * fillSpeed;
  if (!loadingDataList.empty()) {
    const LoadingDataClass& checkpoint = loadingDataList.front();
    // Times count from the loader's start and not from the checkpoint before: with 0.8 and 2.0,
    // the second applies from 0.8 s to 2.0 s.
    if (static_cast<float>(GetWorld().Time()) - time_start <= checkpoint.time) {
      if (fillPerc_current < checkpoint.percentage) fillPerc_current += grow;
    } else {
      // Uses the checkpoint up, so the reference above is invalid from here on. The bar stands
      // still for this frame, and the next checkpoint is read in the following one.
      loadingDataList.erase(loadingDataList.begin());
    }
  } else if (p >= kActivatableProgress) {
    // Reached only with no checkpoints left; until the real load gets far enough, the bar waits.
    fillPerc_current += grow;
  }
  if (fillPerc_current > kFakeDoneAbove) isFakeDone = true;
  if (fillBar) fillBar->SetFillAmount(fillPerc_current + kShownAhead);
}

void LoadingScene::FroceSceneActivation(std::string name, bool isFadeIn) {
  sceneName = std::move(name);
  GetNode().SetActive(true);
  StartRoutine(FadeRoutine(isFadeIn));
}

Routine LoadingScene::FadeRoutine(bool isFadeIn) {
  if (!_canvasGroup) co_return;
  // Full opacity keeps the loop below from running, which is how the panel is held shown without a
  // fade.
  _canvasGroup->SetOpacity(isFadeIn ? 0.0f : 1.0f);
  float passed = 0.0f;
  while (_canvasGroup->Opacity() < 1.0f) {
    _canvasGroup->SetOpacity(fadeInCurve.Evaluate(passed));
    // Counts in curve time, from 0 to 1 over 0.75 s: a frame of 0.03 s adds 0.04.
    passed += GetWorld().DeltaTime() / kFadeSeconds;
    co_await EndOfFrame{};
  }
}

}  // namespace airport
