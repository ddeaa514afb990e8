#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/upgrades/XPLevel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class FillImage;
class PlayerPrefsManager;
class TextLabel;
class XPResourceData;

// The star level panel: the star total over the threshold of the current level, the level number
// and a bar that fills towards the next threshold. Follows the star counter from its first frame:
// a total that reaches the threshold raises the level (the total is not reset: thresholds are
// cumulative), and once the last threshold is reached the panel shows "Max" from then on.
// The threshold index, the level index, the shown total and the bar's fill are saved at every
// change.
class UIXPManager final : public Component {
public:
  static constexpr const char* kTypeName = "UIXPManager";
  static void Describe(TypeBuilder<UIXPManager>& t);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // The shown total over the current threshold; above 1 past a threshold not yet risen from.
  float progress() const { return _currentXp / _currentMaxXP; }
  bool IsMaxLevel() const { return levels_.IsMaxLevel(_currentXp); }
  // The level number shown.
  std::int32_t LevelNumber() const { return Level; }

  // --- designer data ---
  XPResourceData* xpResourceData = nullptr;
  Curve _animationCurve;  // the bar's easing
  FillImage* progressBar_img = nullptr;
  TextLabel* CurrentXP_Text = nullptr;
  TextLabel* MaxXP_Text = nullptr;
  TextLabel* Level_Text = nullptr;
  TextLabel* Max_Text = nullptr;
  std::vector<std::int32_t> MaxLevelList;  // star thresholds, increasing
  std::vector<std::int32_t> LevelList;     // the level number shown at each index

private:
  static std::string CheckData(const UIXPManager& panel);

  // --- saved values ---
  void SetMaxXPCounter(std::int32_t value);
  void SetXPLevel(std::int32_t value);
  void SetCurrentXP(float value);
  // A stored index that names no threshold is put back in range, with a line on the log.
  std::int32_t InRange(std::int32_t stored, const char* what);

  // --- following the stars ---
  void LoadData();
  void OnXPValueChange();
  void LevelUp();
  void MaximMaxLevel();
  void ShowThresholdAndLevel();
  Routine ProgressRoutine();

  airport::XPLevel levels_{MaxLevelList, LevelList};
  PlayerPrefsManager* prefs_ = nullptr;
  Connection xpChanged_;

  std::int32_t _maxXPCounter = 0;   // index into MaxLevelList
  std::int32_t _xpLevelCounter = 0;  // index into LevelList; moves with _maxXPCounter
  float _currentMaxXP = 0.0f;        // the current threshold
  float _currentXp = 0.0f;           // the total as shown
  std::int32_t Level = 0;            // the level number shown
};

}  // namespace airport
