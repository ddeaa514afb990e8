/*
 * Keeps a plane's look in step with the room skin pair it listens to. OnCreate connects six room
 * events; the preview ones swap which of the two skins is shown, while the taking ones also set
 * PlaneCurrentSkin and store the choice through PlayerPrefsManager. LoadSkinData reads the same
 * keys back and brings the taken skin up again. The plane manager's CurrentPlaneSkin is the shared
 * result: the take-off state reads it to decide whether the lid still has to close.
 */
#include "game/gates/PlaneSkinManager.h"

#include <string>
#include <utility>

#include "game/frame/PlayerPrefsManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneSkin.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/World.h"

namespace airport {

void PlaneSkinManager::Describe(TypeBuilder<PlaneSkinManager>& t) {
  t.Field<&PlaneSkinManager::m_PlaneManager>("m_PlaneManager");
  t.Field<&PlaneSkinManager::m_RoomSkinManager>("m_RoomSkinManager");
  t.Field<&PlaneSkinManager::PlaneSkinChoice_A>("PlaneSkinChoice_A");
  t.Field<&PlaneSkinManager::PlaneSkinChoice_B>("PlaneSkinChoice_B");
  t.Field<&PlaneSkinManager::PlaneSkinList>("PlaneSkinList");
  t.Field<&PlaneSkinManager::PlaneCurrentSkin>("PlaneCurrentSkin");
  t.Check(&PlaneSkinManager::CheckData);
}

// The choice steps use both skins and the current one without looking; a skin of another plane
// would store its choice under that plane's room.
std::string PlaneSkinManager::CheckData(const PlaneSkinManager& pair) {
  if (!pair.m_PlaneManager) return "m_PlaneManager: the plane manager must be set";
  if (!pair.m_RoomSkinManager) return "m_RoomSkinManager: the room skin pair of the same level must be set";
  const std::pair<const char*, const PlaneSkin*> skins[] = {{"PlaneSkinChoice_A", pair.PlaneSkinChoice_A},
                                                            {"PlaneSkinChoice_B", pair.PlaneSkinChoice_B},
                                                            {"PlaneCurrentSkin", pair.PlaneCurrentSkin}};
  for (const auto& [field, skin] : skins) {
    if (!skin) return std::string(field) + ": must name a plane skin";
    if (skin->m_PlaneManager != pair.m_PlaneManager)
      return std::string(field) + ": the skin's m_PlaneManager must be the pair's plane manager";
  }
  // An empty list passes, and OnFailedChooseSkin then keeps the skin it has. A null entry is
  // reported with its index, because that search dereferences the entries untested.
  for (std::size_t i = 0; i < pair.PlaneSkinList.size(); ++i)
    if (!pair.PlaneSkinList[i]) return "PlaneSkinList[" + std::to_string(i) + "]: must name a plane skin";
  return "";
}

void PlaneSkinManager::OnCreate() {
  RoomSkinManager& room = *m_RoomSkinManager;
  startUpgrade_ = room.StartUpgradeSkinEvent.Connect<&PlaneSkinManager::OnStartUpgradeSkin>(this);
  setChoiceA_ = room.SetChoiceAEvent.Connect<&PlaneSkinManager::OnSetChoiceA>(this);
  setChoiceB_ = room.SetChoiceBEvent.Connect<&PlaneSkinManager::OnSetChoiceB>(this);
  getChoiceA_ = room.GetSkinChoiceAEvent.Connect<&PlaneSkinManager::OnGetChoiceA>(this);
  getChoiceB_ = room.GetSkinChoiceBEvent.Connect<&PlaneSkinManager::OnGetChoiceB>(this);
  failedChoose_ = room.FailedChooseEvent.Connect<&PlaneSkinManager::OnFailedChooseSkin>(this);
}

// --- the room pair's choice ---

// The choice opens with A shown; B keeps the state the scene gave it.
void PlaneSkinManager::OnStartUpgradeSkin(RoomSkinManager& /*roomSkinManager*/) {
  PlaneSkinChoice_A->GetNode().SetActive(true);
  m_PlaneManager->CurrentPlaneSkin = PlaneSkinChoice_A;
  m_PlaneManager->SetSitPosition(PlaneSkinChoice_A);
}

void PlaneSkinManager::OnSetChoiceA() { Preview(*PlaneSkinChoice_A, *PlaneSkinChoice_B); }

void PlaneSkinManager::OnSetChoiceB() { Preview(*PlaneSkinChoice_B, *PlaneSkinChoice_A); }

// Nothing is stored and PlaneCurrentSkin stays put, so A and B can be previewed in turn as often
// as wanted before one is taken.
void PlaneSkinManager::Preview(PlaneSkin& shown, PlaneSkin& hidden) {
  shown.GetNode().SetActive(true);
  hidden.GetNode().SetActive(false);
  m_PlaneManager->CurrentPlaneSkin = &shown;
  m_PlaneManager->SetSitPosition(&shown);
}

void PlaneSkinManager::OnGetChoiceA() { PlaneSkinChoiceSetter(*PlaneSkinChoice_A, *PlaneSkinChoice_B); }

void PlaneSkinManager::OnGetChoiceB() { PlaneSkinChoiceSetter(*PlaneSkinChoice_B, *PlaneSkinChoice_A); }

// The taken skin starts from a clean effect state: the next flight closes its lid anew.
void PlaneSkinManager::PlaneSkinChoiceSetter(PlaneSkin& chosenSkin, PlaneSkin& rejectSkin) {
  // Has to come before LoadPlaneSkin, which takes the skin from this field and not from an
  // argument.
  PlaneCurrentSkin = &chosenSkin;
  StoreTaken(chosenSkin);
  LoadPlaneSkin();
  m_PlaneManager->SetSitPosition(&chosenSkin);
  // If IsCloseLid stayed true from an earlier flight, the take-off state would skip its CloseLid
  // call for this skin.
  chosenSkin.IsCloseLid = false;
  chosenSkin.IsLoopBlade = false;
  rejectSkin.GetNode().SetActive(false);
}

// The room settled a choice left open at random: the plane takes the skin of the same SkinKey
// (the last one listed, when several share it).
void PlaneSkinManager::OnFailedChooseSkin(SkinManager& skinManager) {
  for (PlaneSkin* skin : PlaneSkinList)
    if (skin->SkinKey == skinManager.SkinKey) PlaneCurrentSkin = skin;
  // Without a matching SkinKey the search leaves PlaneCurrentSkin alone, and the skin it held is
  // the one shown and stored.
  LoadPlaneSkin();
  StoreTaken(*PlaneCurrentSkin);
}

// --- loading ---

void PlaneSkinManager::LoadSkinData() {
  PlayerPrefsManager& prefs = PlayerPrefsManager::Instance(GetWorld());
  // A is asked first, so it wins if both keys are stored. With neither stored the method returns
  // early, and the designed skin and the plane manager stay as they are.
  if (prefs.LoadPlaneSkin(PlaneSkinChoice_A->PlaneSkinKey()))
    PlaneCurrentSkin = PlaneSkinChoice_A;
  else if (prefs.LoadPlaneSkin(PlaneSkinChoice_B->PlaneSkinKey()))
    PlaneCurrentSkin = PlaneSkinChoice_B;
  else
    return;
  // The key is in the store already, so just the flag is set, without going through StoreTaken.
  PlaneCurrentSkin->IsSkinChosen = true;
  LoadPlaneSkin();
}

void PlaneSkinManager::LoadPlaneSkin() {
  PlaneCurrentSkin->GetNode().SetActive(true);
  m_PlaneManager->CurrentPlaneSkin = PlaneCurrentSkin;
}

// Writes under the key that LoadSkinData later asks for; a changed RoomKey or SkinKey would leave
// an earlier choice unfound.
void PlaneSkinManager::StoreTaken(PlaneSkin& skin) {
  skin.IsSkinChosen = true;
  PlayerPrefsManager::Instance(GetWorld()).SavePlaneSkin(skin.PlaneSkinKey(), true);
}

}  // namespace airport
