#pragma once

#include <string>
#include <vector>

#include "game/upgrades/SkinSourceData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Cleanable;
class ClipPlayer;
class Room;

// One dressing of a gate room at one upgrade level: the spots that get dirty with it and what it
// is worth. The room's current skin decides whether the room is clean and what its passengers pay.
class SkinManager final : public Component {
public:
  static constexpr const char* kTypeName = "SkinManager";
  static void Describe(TypeBuilder<SkinManager>& t);

  // No spot of the skin is dirty (true for a skin without spots).
  bool IsSkinClean() const;
  // Every spot clean at once, with no after-clean event; a run under way ends at its next step.
  void ResetCleanable();
  // Plays the skin's appearance clip (a designer-set event of the scene calls it).
  void OpenSkin();
  // The room's RoomKey followed by SkinKey: this skin's part of its stored "Skin_" key.
  std::string skinRoomKey() const;

  // Makes every spot of the skin dirty, in list order.
  Event<> SkinCleanableDirtEvent;

  void OnCreate() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  std::string SkinKey;
  std::vector<Cleanable*> CleanableList;
  SkinSourceData m_SkinSourceData;
  ClipPlayer* openAnim = nullptr;

  // --- state ---
  bool IsChosen = false;  // this skin was taken (the gate upgrade sets it)

private:
  static std::string CheckData(const SkinManager& skin);
  void OnSkinDirt();

  Connection dirt_;
};

}  // namespace airport
