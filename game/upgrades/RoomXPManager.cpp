/*
 * Stands between a room's skin data and the display. When a choice opens, RoomSkinManager raises
 * SetXPAwardsEvent and the pictures and awards of both skins are copied to the panel. When a
 * choice opened by UpgradeRoom is completed, IncreaseStarAwardEvent starts the star animation for
 * the taken skin.
 */
#include "game/upgrades/RoomXPManager.h"

#include "game/frame/UIManager.h"
#include "game/upgrades/RoomUIManager.h"
#include "game/upgrades/SkinSourceData.h"
#include "game/upgrades/UIXPAnimation.h"
#include "platform/core/World.h"

namespace airport {

void RoomXPManager::Describe(TypeBuilder<RoomXPManager>& t) {
  t.Field<&RoomXPManager::m_RoomUIManager>("m_RoomUIManager");
  t.Check(&RoomXPManager::CheckData);
}

std::string RoomXPManager::CheckData(const RoomXPManager& xp) {
  return xp.m_RoomUIManager ? "" : "m_RoomUIManager: the choice panel must be set";
}

void RoomXPManager::OnCreate() {
  // The work hangs on these two events, so nothing reaches the panel or the star counter until
  // both are connected.
  setAwards_ = SetXPAwardsEvent.Connect<&RoomXPManager::OnSetXPAwards>(this);
  increaseStars_ = IncreaseStarAwardEvent.Connect<&RoomXPManager::OnIncreaseStarAward>(this);
}

// The order of arguments matters: the first skin fills the left picture and the A texts, the
// second the right picture and the B texts.
void RoomXPManager::OnSetXPAwards(const SkinSourceData& a, const SkinSourceData& b) {
  m_RoomUIManager->SetImage(a.SkinSprite, b.SkinSprite);
  m_RoomUIManager->SetStarAwardsText(a.StarAwardAmount, b.StarAwardAmount);
  m_RoomUIManager->SetCashAwardsText(a.CashAwardAmount, b.CashAwardAmount);
}

void RoomXPManager::OnIncreaseStarAward(const SkinSourceData& taken) {
  UIXPAnimation* stars = UIManager::Instance(GetWorld()).m_UIXPAnimation;
  if (!stars) {
    // Stars are only ever credited by their flight: without one they would vanish unseen.
    GetWorld().Log().Write("RoomXPManager " + GetNode().Path() + ": the display has no flying stars; " +
                           std::to_string(taken.StarAwardAmount) + " stars of the skin taken are not awarded");
    return;
  }
  // The routine is started on the animation component, not on this one.
  stars->StartRoutine(stars->AddValueAnimation(taken.StarAwardAmount));
}

}  // namespace airport
