/*
 * Keeps the star level panel in step with the star counter. Loading puts the saved indices in
 * range and fills the labels; after that each change of the counter updates the total, starts a
 * bar routine, raises the level if the threshold is reached and redraws the labels. The two
 * indices move together, and Level and _currentMaxXP are derived from them through the designer's
 * lists. The setters save what they set, so changes to these values should go through them.
 */
#include "game/upgrades/UIXPManager.h"

#include "game/frame/NumberText.h"
#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/XPResourceData.h"
#include "game/stacking/Flight.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace airport {

namespace {
// The stored keys' own parts; the store operations put their prefixes in front.
constexpr const char* curXPStr = "CurrentXP";
constexpr const char* curMaxXPStr = "MaxXP";
constexpr const char* xpLevelStr = "LevelXP";
constexpr const char* xpProgressStr = "ProgressXP";

constexpr float kBarSeconds = 0.8f;
constexpr const char* kBlank = " ";
constexpr const char* kMaxText = "Max";

std::string OverThreshold(float threshold) { return "/" + PlainNumber(threshold); }
}  // namespace

void UIXPManager::Describe(TypeBuilder<UIXPManager>& t) {
  t.Field<&UIXPManager::xpResourceData>("xpResourceData");
  t.Field<&UIXPManager::_animationCurve>("_animationCurve");
  t.Field<&UIXPManager::progressBar_img>("progressBar_img");
  t.Field<&UIXPManager::CurrentXP_Text>("CurrentXP_Text");
  t.Field<&UIXPManager::MaxXP_Text>("MaxXP_Text");
  t.Field<&UIXPManager::Level_Text>("Level_Text");
  t.Field<&UIXPManager::Max_Text>("Max_Text");
  t.Field<&UIXPManager::MaxLevelList>("MaxLevelList");
  t.Field<&UIXPManager::LevelList>("LevelList");
  t.Check(&UIXPManager::CheckData);
}

std::string UIXPManager::CheckData(const UIXPManager& panel) {
  if (!panel.xpResourceData) return "xpResourceData: the star counter must be set";
  if (!panel.progressBar_img) return "progressBar_img: the level bar must be set";
  if (!panel.CurrentXP_Text) return "CurrentXP_Text: the label of the star total must be set";
  if (!panel.MaxXP_Text) return "MaxXP_Text: the label of the threshold must be set";
  if (!panel.Level_Text) return "Level_Text: the label of the level must be set";
  if (!panel.Max_Text) return "Max_Text: the label of the maximum level must be set";
  return XPLevel::Check(panel.MaxLevelList, panel.LevelList);
}

// Taken before the first frame, because LoadData and the setters use it without a test.
void UIXPManager::OnCreate() { prefs_ = &PlayerPrefsManager::Instance(GetWorld()); }

// Loads before connecting: a change handled earlier would find _currentMaxXP still 0, and
// progress() divides by it.
void UIXPManager::OnFirstFrame() {
  LoadData();
  xpChanged_ = xpResourceData->ValueChangeEvent.Connect<&UIXPManager::OnXPValueChange>(this);
}

void UIXPManager::OnDestroyed() {
  // The counter outlives the panel: leave it now, not when the memory goes.
  xpChanged_.Disconnect();
}

// Saved values

void UIXPManager::SetMaxXPCounter(std::int32_t value) {
  _maxXPCounter = value;
  prefs_->SaveCurrentMaxXP(curMaxXPStr, _maxXPCounter);
}

void UIXPManager::SetXPLevel(std::int32_t value) {
  _xpLevelCounter = value;
  // This writes the index, not the level number; both callers put the number from LevelList over
  // it before they return.
  Level_Text->SetText(std::to_string(_xpLevelCounter));
  prefs_->SaveXPLevel(xpLevelStr, _xpLevelCounter);
}

void UIXPManager::SetCurrentXP(float value) {
  _currentXp = value;
  CurrentXP_Text->SetText(PlainNumber(_currentXp));
  prefs_->SaveCurrentXP(curXPStr, _currentXp);
}

// Serves both indices with the bounds of the threshold list, which fit the level list too because
// Check wants it at least as long. With 3 thresholds a stored 5 becomes 2 and a stored -1 becomes
// 0.
std::int32_t UIXPManager::InRange(std::int32_t stored, const char* what) {
  if (levels_.IsIndex(stored)) return stored;
  const std::int32_t nearest = levels_.NearestIndex(stored);
  GetWorld().Log().Write(std::string("Star levels: the stored ") + what + " " + std::to_string(stored) +
                         " names none of the " + std::to_string(MaxLevelList.size()) + " levels; taking " +
                         std::to_string(nearest));
  return nearest;
}

// Following the stars

void UIXPManager::LoadData() {
  // The setters write the value straight back, so an index that had to be corrected is also
  // corrected in the store.
  SetMaxXPCounter(InRange(prefs_->LoadCurrentMaxXP(curMaxXPStr), "threshold index"));
  SetXPLevel(InRange(prefs_->LoadXPLevel(xpLevelStr), "level index"));
  // The bar starts from its saved fill, and the routine started at the end eases it to the present
  // progress.
  progressBar_img->SetFillAmount(prefs_->LoadXPProgress(xpProgressStr));
  if (!(Level > levels_.LastLevelNumber())) Level = levels_.LevelNumber(_xpLevelCounter);
  _currentMaxXP = static_cast<float>(levels_.Threshold(_maxXPCounter));
  MaxXP_Text->SetText(OverThreshold(_currentMaxXP));
  // The total comes from the star counter, not from its saved copy.
  SetCurrentXP(static_cast<float>(xpResourceData->Value()));
  Level_Text->SetText(std::to_string(Level));
  // Needs the total set above, and comes after the label texts because it blanks two of them.
  if (IsMaxLevel()) MaximMaxLevel();
  StartRoutine(ProgressRoutine());
}

void UIXPManager::OnXPValueChange() {
  SetCurrentXP(static_cast<float>(xpResourceData->Value()));
  // One per change; earlier ones go on, all closing in on the same fill.
  StartRoutine(ProgressRoutine());
  // Stars come one at a time, so one change crosses at most one threshold.
  if (levels_.ReachesNextLevel(_maxXPCounter, _currentXp)) LevelUp();
  if (IsMaxLevel()) {
    MaximMaxLevel();
    return;
  }
  ShowThresholdAndLevel();
}

// Needs an index below the last one. ReachesNextLevel ensures it: a total that has reached the
// threshold here but not the last one leaves at least one entry to move to. With thresholds 10 and
// 30, a total of 10 moves index 0 to 1 and progress() drops from 1 to about 0.33.
void UIXPManager::LevelUp() {
  SetXPLevel(_xpLevelCounter + 1);
  SetMaxXPCounter(_maxXPCounter + 1);
  _currentMaxXP = static_cast<float>(levels_.Threshold(_maxXPCounter));
  Level = levels_.LevelNumber(_xpLevelCounter);
  ShowThresholdAndLevel();
}

// Runs again on each change at the maximum, since SetCurrentXP has just written the total over the
// blank. The level is the last entry of LevelList, which may lie beyond the last threshold's
// index: with 3 thresholds and levels 1, 2, 3, 4 the panel shows 4.
void UIXPManager::MaximMaxLevel() {
  CurrentXP_Text->SetText(kBlank);
  MaxXP_Text->SetText(kBlank);
  Max_Text->SetText(kMaxText);
  Level = levels_.LastLevelNumber();
  Level_Text->SetText(std::to_string(Level));
}

void UIXPManager::ShowThresholdAndLevel() {
  MaxXP_Text->SetText(OverThreshold(_currentMaxXP));
  Level_Text->SetText(std::to_string(Level));
}

// Each step moves the fill from where it is now, so the bar closes in on the target and meets it
// when the curve reaches 1.
Routine UIXPManager::ProgressRoutine() {
  float timer = 0.0f;
  while (timer < kBarSeconds) {
    const float u = AdvanceFlight(timer, kBarSeconds, GetWorld().DeltaTime());
    const float fill = progressBar_img->FillAmount();
    // progress() is read anew at each step, so a routine started before a level up turns towards
    // the new threshold. From a fill of 0.2 with progress 0.6, a curve value of 0.5 gives 0.4.
    progressBar_img->SetFillAmount(fill + (progress() - fill) * Clamp01(_animationCurve.Evaluate(u)));
    prefs_->SaveXPProgress(xpProgressStr, progressBar_img->FillAmount());
    co_await EndOfFrame{};
  }
}

}  // namespace airport
