/*
 * Reacts to the opening of unlockers in two separate ways. UnlockerXPManager listens for its cash
 * spot's unlocked event and passes the star amount to the display's flying stars.
 * UnlockerXPAnimationManager only plays a clip when one of its two operations is called, and
 * shares no state with the award.
 */
#include "game/unlocking/UnlockerXP.h"

#include "game/frame/UIManager.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/upgrades/UIXPAnimation.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

// Star award

void UnlockerXPManager::Describe(TypeBuilder<UnlockerXPManager>& t) {
  t.Field<&UnlockerXPManager::m_PlaceUnlocker>("m_PlaceUnlocker");
  t.Field<&UnlockerXPManager::XPGivenAmount>("XPGivenAmount");
  t.Check(&UnlockerXPManager::CheckData);
}

std::string UnlockerXPManager::CheckData(const UnlockerXPManager& award) {
  if (!award.m_PlaceUnlocker) return "m_PlaceUnlocker: the spot must be set";
  // Zero is allowed, for a spot that awards no stars.
  if (award.XPGivenAmount < 0) return "XPGivenAmount: must be 0 or more, found " + std::to_string(award.XPGivenAmount);
  return "";
}

// The award hangs on this event alone, so it is given when the spot reports its unlocking, not
// step by step during payment.
void UnlockerXPManager::OnCreate() {
  unlocked_ = m_PlaceUnlocker->UnlockedEvent.Connect<&UnlockerXPManager::OnUnlocked>(this);
}

void UnlockerXPManager::OnUnlocked() {
  // Looked up at each unlocking and not kept, so the display need not be ready when this component
  // is created.
  UIXPAnimation* stars = UIManager::Instance(GetWorld()).m_UIXPAnimation;
  if (!stars) {
    // Stars are only ever credited by their flight: without one they would vanish unseen.
    GetWorld().Log().Write("UnlockerXPManager " + GetNode().Path() + ": the display has no flying stars; " +
                           std::to_string(XPGivenAmount) + " stars of the spot are not awarded");
    return;
  }
  // Started on the stars component and not on this one, so the flight does not depend on the
  // spot's own routines.
  stars->StartRoutine(stars->AddValueAnimation(XPGivenAmount));
}

// Star unlocker's clips

void UnlockerXPAnimationManager::Describe(TypeBuilder<UnlockerXPAnimationManager>& t) {
  t.Field<&UnlockerXPAnimationManager::_animation>("_animation");
  t.Operation<&UnlockerXPAnimationManager::UnlockerXPOpen>("UnlockerXPOpen");
  t.Operation<&UnlockerXPAnimationManager::UnlockerXPClose>("UnlockerXPClose");
  t.Check(&UnlockerXPAnimationManager::CheckData);
}

std::string UnlockerXPAnimationManager::CheckData(const UnlockerXPAnimationManager& look) {
  return look._animation ? "" : "_animation: the clip player must be set";
}

// Returns at once without waiting for the clip's end, and no border clip follows it.
void UnlockerXPAnimationManager::UnlockerXPOpen() { _animation->Play("OpenUnlocker_anim"); }

void UnlockerXPAnimationManager::UnlockerXPClose() { _animation->Play("CloseUnlocker_anim"); }

}  // namespace airport
