#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Button;
class Image;
class Room;
class RoomSkinManager;
class TextLabel;

// The choice panel of one gate room: the two skins side by side with their star and cash awards,
// a preview and a take button under each, and the room's level. It opens a moment after a choice
// starts and closes a moment after a skin is taken.
class RoomUIManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomUIManager";
  static void Describe(TypeBuilder<RoomUIManager>& t);

  // "+" and the stars of each skin.
  void SetStarAwardsText(std::int32_t a, std::int32_t b);
  // "x" and the cash items of each skin.
  void SetCashAwardsText(std::int32_t a, std::int32_t b);
  // The skins' pictures: left is skin A, right is skin B.
  void SetImage(const std::string& left, const std::string& right);

  void OnFirstFrame() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  Node* UIPanel = nullptr;
  Button* ChoiceA_Button = nullptr;     // preview A
  Button* ChoiceB_Button = nullptr;     // preview B
  Button* ChoiceAGet_Button = nullptr;  // take A
  Button* ChoiceBGet_Button = nullptr;  // take B
  TextLabel* StarAwardChoiceA_Text = nullptr;
  TextLabel* CashAwardChoiceA_Text = nullptr;
  TextLabel* StarAwardChoiceB_Text = nullptr;
  TextLabel* CashAwardChoiceB_Text = nullptr;
  TextLabel* levelRoom_Text = nullptr;
  Image* LeftImage = nullptr;   // skin A
  Image* RightImage = nullptr;  // skin B
  std::vector<RoomSkinManager*> RoomSkinManagerList;  // the room's levels

private:
  static std::string CheckData(const RoomUIManager& ui);
  void OnStartUpgradeSkin(RoomSkinManager& pair);
  void OnCompletedUpgradeSkin(RoomSkinManager& pair);
  void OnRoomUpgrade();
  // "LEVEL " and the room's level counted from 1.
  void SetLevelText();
  // Shows or hides the panel after the wait; a later call takes the place of one still waiting.
  void StartPanelRoutine(float waitTime, bool show);
  Routine PanelRoutine(float waitTime, bool show);

  std::vector<Connection> choiceEvents_;
  Connection roomUpgrade_;
  // The four buttons, bound to the pair whose choice is open.
  Connection previewA_;
  Connection previewB_;
  Connection takeA_;
  Connection takeB_;
  RoutineHandle panelRoutine_;
};

}  // namespace airport
