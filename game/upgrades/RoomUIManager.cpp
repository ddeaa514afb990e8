/*
 * Drives the choice panel of a room by listening to the skin pairs of its levels. When a pair
 * opens its choice, the four buttons are bound straight to that pair and the panel is shown after
 * a wait; when the pair reports completion, the buttons are released and the panel is hidden after
 * a shorter wait. Showing and hiding share one routine handle, so only the latest request takes
 * effect. Pictures and award texts are pushed in from RoomXPManager, while the level text is read
 * from the room.
 */
#include "game/upgrades/RoomUIManager.h"

#include "game/gates/Room.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace airport {

namespace {
constexpr float kShowPanelSeconds = 0.5f;  // the camera is on its way to the gate meanwhile
// Shorter than the show wait, so the panel goes soon after a skin is taken.
constexpr float kHidePanelSeconds = 0.1f;
}  // namespace

void RoomUIManager::Describe(TypeBuilder<RoomUIManager>& t) {
  t.Field<&RoomUIManager::m_Room>("m_Room");
  t.Field<&RoomUIManager::UIPanel>("UIPanel");
  t.Field<&RoomUIManager::ChoiceA_Button>("ChoiceA_Button");
  t.Field<&RoomUIManager::ChoiceB_Button>("ChoiceB_Button");
  t.Field<&RoomUIManager::ChoiceAGet_Button>("ChoiceAGet_Button");
  t.Field<&RoomUIManager::ChoiceBGet_Button>("ChoiceBGet_Button");
  t.Field<&RoomUIManager::StarAwardChoiceA_Text>("StarAwardChoiceA_Text");
  t.Field<&RoomUIManager::CashAwardChoiceA_Text>("CashAwardChoiceA_Text");
  t.Field<&RoomUIManager::StarAwardChoiceB_Text>("StarAwardChoiceB_Text");
  t.Field<&RoomUIManager::CashAwardChoiceB_Text>("CashAwardChoiceB_Text");
  t.Field<&RoomUIManager::levelRoom_Text>("levelRoom_Text");
  t.Field<&RoomUIManager::LeftImage>("LeftImage");
  t.Field<&RoomUIManager::RightImage>("RightImage");
  t.Field<&RoomUIManager::RoomSkinManagerList>("RoomSkinManagerList");
  t.Check(&RoomUIManager::CheckData);
}

// Every pointer the panel later follows is tested here, since the methods below use them without
// looking. The message names the first field that fails.
std::string RoomUIManager::CheckData(const RoomUIManager& ui) {
  if (!ui.m_Room) return "m_Room: the panel's room must be set";
  if (!ui.m_Room->m_RoomUpgradeManager) return "m_Room: the room's m_RoomUpgradeManager must be set, for its level";
  if (!ui.UIPanel) return "UIPanel: the panel's node must be set";
  // Buttons, labels and images share Component as a base, which lets one loop test them all and
  // report the field by name.
  const std::pair<const char*, const Component*> parts[] = {
      {"ChoiceA_Button", ui.ChoiceA_Button},
      {"ChoiceB_Button", ui.ChoiceB_Button},
      {"ChoiceAGet_Button", ui.ChoiceAGet_Button},
      {"ChoiceBGet_Button", ui.ChoiceBGet_Button},
      {"StarAwardChoiceA_Text", ui.StarAwardChoiceA_Text},
      {"CashAwardChoiceA_Text", ui.CashAwardChoiceA_Text},
      {"StarAwardChoiceB_Text", ui.StarAwardChoiceB_Text},
      {"CashAwardChoiceB_Text", ui.CashAwardChoiceB_Text},
      {"levelRoom_Text", ui.levelRoom_Text},
      {"LeftImage", ui.LeftImage},
      {"RightImage", ui.RightImage},
  };
  for (const auto& [field, part] : parts)
    if (!part) return std::string(field) + ": must be set";
  // OnFirstFrame connects to each entry directly, so a null in the list must be caught here.
  for (std::size_t i = 0; i < ui.RoomSkinManagerList.size(); ++i)
    if (!ui.RoomSkinManagerList[i]) return "RoomSkinManagerList[" + std::to_string(i) + "]: must name a skin pair";
  return "";
}

void RoomUIManager::OnFirstFrame() {
  // Two connections per pair, start and completion: four levels make room for eight.
  choiceEvents_.reserve(2 * RoomSkinManagerList.size());
  for (RoomSkinManager* pair : RoomSkinManagerList) {
    // Every level's pair is connected, not just the current one. The event passes the pair along,
    // so one handler serves them all.
    choiceEvents_.push_back(pair->StartUpgradeSkinEvent.Connect<&RoomUIManager::OnStartUpgradeSkin>(this));
    choiceEvents_.push_back(pair->CompletedUpgradeSkinEvent.Connect<&RoomUIManager::OnCompletedUpgradeSkin>(this));
  }
  roomUpgrade_ = m_Room->m_RoomUpgradeManager->RoomUpgradeEvent.Connect<&RoomUIManager::OnRoomUpgrade>(this);
}

// --- filling the panel ---

void RoomUIManager::SetStarAwardsText(std::int32_t a, std::int32_t b) {
  // An award of 5 shows as "+5", and an award of 0 still shows as "+0".
  StarAwardChoiceA_Text->SetText("+" + std::to_string(a));
  StarAwardChoiceB_Text->SetText("+" + std::to_string(b));
}

void RoomUIManager::SetCashAwardsText(std::int32_t a, std::int32_t b) {
  // The "x" marks a count of cash items, not their value: 3 shows as "x3".
  CashAwardChoiceA_Text->SetText("x" + std::to_string(a));
  CashAwardChoiceB_Text->SetText("x" + std::to_string(b));
}

void RoomUIManager::SetImage(const std::string& left, const std::string& right) {
  LeftImage->SetSprite(left);
  RightImage->SetSprite(right);
}

// Levels are stored from 0 but shown from 1, so level 0 reads "LEVEL 1" and level 2 reads "LEVEL
// 3".
void RoomUIManager::SetLevelText() { levelRoom_Text->SetText("LEVEL " + std::to_string(m_Room->RoomLevel() + 1)); }

// --- opening and closing ---

void RoomUIManager::OnRoomUpgrade() { SetLevelText(); }

// The panel only appears after the wait, but the buttons are bound at once. Each click goes
// directly to the given pair's method and does not pass through this class.
void RoomUIManager::OnStartUpgradeSkin(RoomSkinManager& pair) {
  StartPanelRoutine(kShowPanelSeconds, true);
  SetLevelText();
  previewA_ = ChoiceA_Button->ClickEvent.Connect<&RoomSkinManager::SetChoiceA>(&pair);
  takeA_ = ChoiceAGet_Button->ClickEvent.Connect<&RoomSkinManager::OnGetSkinChoiceA>(&pair);
  previewB_ = ChoiceB_Button->ClickEvent.Connect<&RoomSkinManager::SetChoiceB>(&pair);
  takeB_ = ChoiceBGet_Button->ClickEvent.Connect<&RoomSkinManager::OnGetSkinChoiceB>(&pair);
}

// The buttons let go of the pair at once: a second press while the panel fades would take a
// skin again, and both skins would be stored as taken.
void RoomUIManager::OnCompletedUpgradeSkin(RoomSkinManager& /*pair*/) {
  previewA_.Disconnect();
  takeA_.Disconnect();
  previewB_.Disconnect();
  takeB_.Disconnect();
  // A choice settled at random during loading raises the same event, so this can also run when no
  // panel was opened.
  StartPanelRoutine(kHidePanelSeconds, false);
}

// A skin taken before the panel showed would otherwise see the panel open afterwards and stay.
void RoomUIManager::StartPanelRoutine(float waitTime, bool show) {
  // Stopping the waiting routine first leaves at most one pending change. If a skin is taken 0.2
  // seconds after the start, the showing due at 0.5 is dropped and the hiding runs at about 0.3.
  panelRoutine_.Stop();
  panelRoutine_ = StartRoutine(PanelRoutine(waitTime, show));
}

// Both parameters are taken by value, so the coroutine keeps its own copies across the wait, after
// the caller has returned. Stopped during the wait, it never reaches SetActive and the panel stays
// as it was.
Routine RoomUIManager::PanelRoutine(float waitTime, bool show) {
  co_await Seconds{waitTime};
  UIPanel->SetActive(show);
}

}  // namespace airport
