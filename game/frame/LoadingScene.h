#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"

namespace airport {

class FillImage;
class PanelGroup;
class SceneLoadOperation;

// One checkpoint of the loading bar's made-up progress: until `time` seconds after the loader
// started, the bar grows only up to `percentage` (a fill level, 0 to 1).
struct LoadingDataClass {
  static constexpr const char* kTypeName = "LoadingDataClass";
  static void Describe(RecordBuilder<LoadingDataClass>& r) {
    r.Field<&LoadingDataClass::percentage>("percentage");
    r.Field<&LoadingDataClass::time>("time");
  }

  float percentage = 0.0f;
  float time = 0.0f;
};

// Loads `sceneName` in place of the loading scene and holds its activation back until the bar,
// partly made up by its checkpoints and partly following the real load, is full.
class LoadingScene final : public Component {
public:
  static constexpr const char* kTypeName = "LoadingScene";
  static void Describe(TypeBuilder<LoadingScene>& t);

  void OnFirstFrame() override;

  // Sets the scene to load, shows the loader's own node and fades its panel in (from clear) or
  // holds it shown.
  void FroceSceneActivation(std::string sceneName, bool isFadeIn);

  // One frame's step of the bar with the load's real progress `p`.
  void FakeProgress(float p);

  // --- designer data ---
  std::string sceneName;
  FillImage* fillBar = nullptr;
  std::vector<LoadingDataClass> loadingDataList{{40.0f, 0.8f}, {60.0f, 2.0f}};
  float fillSpeed = 0.3f;  // fill per second
  Curve fadeInCurve;
  PanelGroup* _canvasGroup = nullptr;

  // --- run-time state ---
  float time_start = 0.0f;
  float fillPerc_current = 0.0f;
  bool isFakeDone = false;

private:
  static std::string CheckData(const LoadingScene& loader);
  Routine LoadRoutine();
  Routine FadeRoutine(bool isFadeIn);
};

}  // namespace airport
