#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PlaneManager;
class PlaneSkin;
class RoomSkinManager;
class SkinManager;

// The plane skin pair of one plane level, following the room skin pair of the same level: the
// plane previews and takes the skin that goes with the room skin previewed or taken. A taken skin
// is stored under the same "Skin_" key as its room skin.
class PlaneSkinManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneSkinManager";
  static void Describe(TypeBuilder<PlaneSkinManager>& t);

  // Shows the skin stored as taken for this level, if any.
  void LoadSkinData();

  void OnCreate() override;

  // --- designer data ---
  PlaneManager* m_PlaneManager = nullptr;
  RoomSkinManager* m_RoomSkinManager = nullptr;  // the room skin pair of the same level
  PlaneSkin* PlaneSkinChoice_A = nullptr;
  PlaneSkin* PlaneSkinChoice_B = nullptr;
  std::vector<PlaneSkin*> PlaneSkinList;  // searched by SkinKey for a choice settled at random
  PlaneSkin* PlaneCurrentSkin = nullptr;  // the skin taken; designed for a level never chosen

private:
  static std::string CheckData(const PlaneSkinManager& pair);

  // --- the room pair's choice ---
  void OnStartUpgradeSkin(RoomSkinManager& roomSkinManager);
  void OnSetChoiceA();
  void OnSetChoiceB();
  void OnGetChoiceA();
  void OnGetChoiceB();
  void OnFailedChooseSkin(SkinManager& skinManager);

  // Shows `shown` alone as the plane's skin and moves the seats onto it.
  void Preview(PlaneSkin& shown, PlaneSkin& hidden);
  void PlaneSkinChoiceSetter(PlaneSkin& chosenSkin, PlaneSkin& rejectSkin);
  // PlaneCurrentSkin shown and made the plane's current skin.
  void LoadPlaneSkin();
  void StoreTaken(PlaneSkin& skin);

  Connection startUpgrade_, setChoiceA_, setChoiceB_, getChoiceA_, getChoiceB_, failedChoose_;
};

}  // namespace airport
