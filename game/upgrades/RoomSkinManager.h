#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Room;
class SkinManager;

// The skin pair of one upgrade level of a gate room, and the user's choice between them: the
// choice opens with skin A shown, either skin can be previewed as often as wanted, and the one
// taken stays for good while the other is hidden.
class RoomSkinManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomSkinManager";
  static void Describe(TypeBuilder<RoomSkinManager>& t);

  // --- the choice ---
  // Opens the choice: the panel gets the two skins' awards, skin A is shown first.
  void ActiveSkin();
  // Preview: bound to the panel's preview buttons.
  void SetChoiceA();
  void SetChoiceB();
  // Take: bound to the panel's take buttons.
  void OnGetSkinChoiceA();
  void OnGetSkinChoiceB();

  // --- loading ---
  // IsUpgrading from the store.
  void LoadData();
  // Shows the skin stored as taken; a choice left open when the game ended is settled at random.
  void LoadSkinData();

  // The room's RoomKey followed by LevelKey: this level's part of its stored key.
  std::string RoomLevelKey() const;

  // --- events ---
  Event<RoomSkinManager&> StartUpgradeSkinEvent;
  Event<RoomSkinManager&> CompletedUpgradeSkinEvent;
  Event<> SetChoiceAEvent;
  Event<> SetChoiceBEvent;
  Event<> GetSkinChoiceAEvent;
  Event<> GetSkinChoiceBEvent;
  // With the skin picked at random for a choice the user never finished.
  Event<SkinManager&> FailedChooseEvent;

  void OnCreate() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  std::string LevelKey;
  SkinManager* skinChoice_A = nullptr;
  SkinManager* skinChoice_B = nullptr;
  std::vector<SkinManager*> SkinManagerList;  // every skin of this level
  // The taken skin; a level never chosen keeps the designer-set one.
  SkinManager* currentSkin = nullptr;

  // --- state ---
  // The upgrade to this level has started (saved); it stays set after the choice.
  bool IsUpgrading = false;

private:
  static std::string CheckData(const RoomSkinManager& pair);
  void OnStartUpgradeSkin(RoomSkinManager& pair);
  // The preview of one skin: the other hidden, this one shown.
  void ShowChoice(SkinManager& shown, SkinManager& hidden);
  void ShowOffPlane();
  // The taken skin stays, saved, and becomes the room's; the rejected one is hidden.
  void SkinChoiceSetter(SkinManager& taken, SkinManager& rejected);
  // currentSkin marked taken, shown, and made the room's current skin.
  void LoadCurrentSkin();

  Connection startUpgrade_;
};

}  // namespace airport
