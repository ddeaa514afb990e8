/*
 * Runs one level's choice between two skins, from opening the panel to storing the skin taken.
 * ActiveSkin hands the awards to the room's RoomXPManager and raises StartUpgradeSkinEvent, whose
 * listener here saves that the upgrade has begun. Previews only swap which skin's node is active;
 * both take methods end in SkinChoiceSetter, which stores the skin, gives it to the room and
 * raises CompletedUpgradeSkinEvent. After a restart LoadData must run before LoadSkinData, because
 * the latter reads IsUpgrading to tell a choice left open from one never begun.
 */
#include "game/upgrades/RoomSkinManager.h"

#include <utility>

#include "game/frame/PlayerPrefsManager.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/Room.h"
#include "game/upgrades/RoomXPManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
// A draw above this takes skin A for a choice left open.
constexpr float kFailedChooseThreshold = 0.5f;
}  // namespace

void RoomSkinManager::Describe(TypeBuilder<RoomSkinManager>& t) {
  t.Field<&RoomSkinManager::m_Room>("m_Room");
  t.Field<&RoomSkinManager::LevelKey>("LevelKey");
  t.Field<&RoomSkinManager::skinChoice_A>("skinChoice_A");
  t.Field<&RoomSkinManager::skinChoice_B>("skinChoice_B");
  t.Field<&RoomSkinManager::SkinManagerList>("SkinManagerList");
  t.Field<&RoomSkinManager::currentSkin>("currentSkin");
  t.Value<&RoomSkinManager::IsUpgrading>("IsUpgrading");
  t.Operation<&RoomSkinManager::ActiveSkin>("ActiveSkin");
  t.Operation<&RoomSkinManager::SetChoiceA>("SetChoiceA");
  t.Operation<&RoomSkinManager::SetChoiceB>("SetChoiceB");
  t.Operation<&RoomSkinManager::OnGetSkinChoiceA>("OnGetSkinChoiceA");
  t.Operation<&RoomSkinManager::OnGetSkinChoiceB>("OnGetSkinChoiceB");
  t.Operation<&RoomSkinManager::LoadData>("LoadData");
  t.Operation<&RoomSkinManager::LoadSkinData>("LoadSkinData");
  t.Check(&RoomSkinManager::CheckData);
}

// The choice steps use both skins and the room's award manager without looking; a skin of another
// room would store its choice under that room's key.
std::string RoomSkinManager::CheckData(const RoomSkinManager& pair) {
  // The room is tested before anything is read through it, so the next check can follow the
  // pointer.
  if (!pair.m_Room) return "m_Room: the pair's room must be set";
  if (!pair.m_Room->m_RoomXPManager) return "m_Room: the room's m_RoomXPManager must be set, for the panel's awards";
  const std::pair<const char*, const SkinManager*> skins[] = {
      {"skinChoice_A", pair.skinChoice_A}, {"skinChoice_B", pair.skinChoice_B}, {"currentSkin", pair.currentSkin}};
  for (const auto& [field, skin] : skins) {
    if (!skin) return std::string(field) + ": must name a skin";
    if (skin->m_Room != pair.m_Room) return std::string(field) + ": the skin's m_Room must be the pair's room";
  }
  // RoomUpgradeManager::OnCompletedUpgrade calls ResetCleanable through each entry without a null
  // test. An empty list passes.
  for (std::size_t i = 0; i < pair.SkinManagerList.size(); ++i)
    if (!pair.SkinManagerList[i]) return "SkinManagerList[" + std::to_string(i) + "]: must name a skin";
  return "";
}

void RoomSkinManager::OnCreate() {
  // The pair listens to its own event, so the flag is saved as part of raising it inside
  // ActiveSkin.
  startUpgrade_ = StartUpgradeSkinEvent.Connect<&RoomSkinManager::OnStartUpgradeSkin>(this);
}

// With RoomKey "GateA" and LevelKey "L2" the result is "GateAL2". No separator is added, so the
// designer's keys must stay distinct once joined.
std::string RoomSkinManager::RoomLevelKey() const { return m_Room->RoomKey + LevelKey; }

void RoomSkinManager::OnStartUpgradeSkin(RoomSkinManager& /*pair*/) {
  // Saved as soon as the choice opens, not when it ends: this stored flag is what lets
  // LoadSkinData recognise a choice the player never finished.
  IsUpgrading = true;
  PlayerPrefsManager::Instance(GetWorld()).SaveRoomSkinManager(RoomLevelKey(), IsUpgrading);
}

// --- the choice ---

void RoomSkinManager::ActiveSkin() {
  // The awards go in before the start event, so the panel's pictures and numbers are set before
  // its delayed showing begins.
  m_Room->m_RoomXPManager->SetXPAwardsEvent.Invoke(skinChoice_A->m_SkinSourceData, skinChoice_B->m_SkinSourceData);
  StartUpgradeSkinEvent.Invoke(*this);
  ShowOffPlane();
  skinChoice_A->GetNode().SetActive(true);
}

// A preview changes only what is visible. currentSkin, IsChosen and the store stay as they were,
// so it can be repeated in any order.
void RoomSkinManager::SetChoiceA() {
  SetChoiceAEvent.Invoke();
  ShowChoice(*skinChoice_A, *skinChoice_B);
  ShowOffPlane();
}

void RoomSkinManager::SetChoiceB() {
  SetChoiceBEvent.Invoke();
  ShowChoice(*skinChoice_B, *skinChoice_A);
  ShowOffPlane();
}

// The plane rocks and idles its blades whenever a skin is opened or previewed.
void RoomSkinManager::ShowOffPlane() {
  // The plane is optional: CheckData does not ask for one, and a room without it simply skips the
  // effect.
  if (!m_Room->m_Plane) return;
  PlaneEffectManager& effects = m_Room->m_Plane->PlaneEffectManager();
  effects.Bounce();
  effects.DecreasePlaneBladeSpeed();
}

void RoomSkinManager::ShowChoice(SkinManager& shown, SkinManager& hidden) {
  // Hiding comes first, so if both arguments were the same skin it would still end up active.
  hidden.GetNode().SetActive(false);
  shown.GetNode().SetActive(true);
}

// Listeners of GetSkinChoiceAEvent run while currentSkin still names the former skin. Code that
// needs the result should listen to CompletedUpgradeSkinEvent instead.
void RoomSkinManager::OnGetSkinChoiceA() {
  GetSkinChoiceAEvent.Invoke();
  SkinChoiceSetter(*skinChoice_A, *skinChoice_B);
}

void RoomSkinManager::OnGetSkinChoiceB() {
  GetSkinChoiceBEvent.Invoke();
  SkinChoiceSetter(*skinChoice_B, *skinChoice_A);
}

// Shared by the take buttons and by the random settlement in LoadSkinData. The completion event
// comes last because its listeners rely on the finished state: RoomUpgradeManager reads
// currentSkin from the pair to find the stars to award.
void RoomSkinManager::SkinChoiceSetter(SkinManager& taken, SkinManager& rejected) {
  currentSkin = &taken;
  taken.IsChosen = true;
  // Only the taken skin gets a stored mark; the rejected one is recognised later by having none.
  PlayerPrefsManager::Instance(GetWorld()).SaveSkin(taken.skinRoomKey(), true);
  LoadCurrentSkin();
  rejected.GetNode().SetActive(false);
  // Ends the upgrade state that RoomUpgradeManager::UpgradeRoom set on the room.
  m_Room->IsUpgrade = false;
  CompletedUpgradeSkinEvent.Invoke(*this);
}

void RoomSkinManager::LoadCurrentSkin() {
  currentSkin->GetNode().SetActive(true);
  m_Room->SetCurrentSkin(*currentSkin);
}

// --- loading ---

void RoomSkinManager::LoadData() {
  IsUpgrading = PlayerPrefsManager::Instance(GetWorld()).LoadRoomSkinManager(RoomLevelKey());
}

void RoomSkinManager::LoadSkinData() {
  PlayerPrefsManager& prefs = PlayerPrefsManager::Instance(GetWorld());
  // Skin A is asked first, so it would win if both keys were stored. With neither stored the
  // result is null and IsUpgrading decides what follows.
  SkinManager* stored = prefs.LoadSkin(skinChoice_A->skinRoomKey())   ? skinChoice_A
                        : prefs.LoadSkin(skinChoice_B->skinRoomKey()) ? skinChoice_B
                                                                      : nullptr;
  // A choice made earlier is only shown again. SkinChoiceSetter is bypassed, so nothing is saved
  // and no completion event is raised.
  if (stored) {
    currentSkin = stored;
    currentSkin->IsChosen = true;
    LoadCurrentSkin();
    return;
  }
  // No stored skin and no upgrade begun: currentSkin keeps its designer-set value. UpgradeRoom
  // also passes here for a fresh level, before ActiveSkin sets the flag.
  if (!IsUpgrading) return;
  // The game ended with the panel open: settle it at random, without stars or cleaning.
  const bool takeA = GetWorld().GetRandom().Value() > kFailedChooseThreshold;
  // A draw of 0.7 takes A; 0.3 takes B, and so does exactly 0.5, since the comparison is strict.
  SkinManager& taken = takeA ? *skinChoice_A : *skinChoice_B;
  SkinManager& rejected = takeA ? *skinChoice_B : *skinChoice_A;
  SkinChoiceSetter(taken, rejected);
  // Raised after the choice is stored and shown, so listeners find the pair already settled.
  FailedChooseEvent.Invoke(taken);
}

}  // namespace airport
