/*
 * Plays one clip for opening and another for closing, both on the clip player that CheckData
 * requires, which is why neither operation tests the pointer first.
 */
#include "game/unlocking/UnlockActionBase.h"

#include "platform/anim/ClipPlayer.h"

namespace airport {

void UnlockActions::Describe(TypeBuilder<UnlockActions>& t) {
  DescribeActions(t);
  t.Field<&UnlockActions::_animation>("_animation");
  t.Check(&UnlockActions::CheckData);
}

std::string UnlockActions::CheckData(const UnlockActions& actions) {
  return actions._animation ? "" : "_animation: the clip player must be set";
}

void UnlockActions::UnlockerOpenAction() { _animation->Play("OpenUnlocker_anim"); }

void UnlockActions::UnlockerCloseAction() { _animation->Play("CloseUnlocker_anim"); }

}  // namespace airport
