/*
 * Turns a stall's two service events into signs shown or hidden, and plays its door clip on
 * request. Hiding is immediate, while showing runs as a routine that first waits on the stall's
 * visitor flag. Both handlers stop that routine first, so at most one showing is pending.
 */
#include "game/toilets/WCServiceAction.h"

#include "game/toilets/WCRoomService.h"
#include "platform/anim/ClipPlayer.h"

namespace airport {

namespace {
constexpr float kBannedSignSeconds = 1.2f;  // after the sign over the stall
}  // namespace

void WCServiceAction::Describe(TypeBuilder<WCServiceAction>& t) {
  DescribeActions(t);
  t.Field<&WCServiceAction::m_WCRoomService>("m_WCRoomService");
  t.Field<&WCServiceAction::_animation>("_animation");
  t.Field<&WCServiceAction::UISign>("UISign");
  t.Field<&WCServiceAction::bannedSign>("bannedSign");
  t.Field<&WCServiceAction::groundInput>("groundInput");
  t.Operation<&WCServiceAction::OpenDoorAnimation>("OpenDoorAnimation");
  t.Check(&WCServiceAction::CheckData);
}

std::string WCServiceAction::CheckData(const WCServiceAction& signs) {
  if (!signs.m_WCRoomService) return "m_WCRoomService: the stall must be set";
  if (!signs._animation) return "_animation: the door's clip player must be set";
  if (!signs.UISign || !signs.bannedSign || !signs.groundInput)
    return "UISign, bannedSign, groundInput: the three signs must be set";
  return "";
}

void WCServiceAction::OnCreate() {
  // Connected at creation, because WCRoomService raises one of these events in its first frame to
  // show the restored state.
  available_ = ServiceAvailableEvent.Connect<&WCServiceAction::OnServiceAvailable>(this);
  notAvailable_ = ServiceNotAvailableEvent.Connect<&WCServiceAction::OnServiceNotAvailable>(this);
}

void WCServiceAction::OpenDoorAnimation() { _animation->Play("WCDoor_anim"); }

// A refill while the last visitor is still inside also calls off the signs still to come, which
// would otherwise stand over a stall in service.
void WCServiceAction::OnServiceAvailable() {
  signsRoutine_.Stop();
  bannedSign->SetActive(false);
  groundInput->SetActive(false);
  UISign->SetActive(false);
}

void WCServiceAction::OnServiceNotAvailable() {
  // Closing twice in a row restarts the wait instead of running two routines.
  signsRoutine_.Stop();
  signsRoutine_ = StartRoutine(ShowSignsRoutine());
}

Routine WCServiceAction::ShowSignsRoutine() {
  const WCRoomService& stall = *m_WCRoomService;
  auto visitorOut = WaitUntil([&stall] { return !stall._hasCustomer; });
  // The last charge goes as the visitor leaves the seat, so it may still be inside here. If it is
  // out at 4.0 s, UISign shows then and the other two at 5.2 s; an empty stall goes straight on.
  co_await visitorOut;
  UISign->SetActive(true);
  co_await Seconds{kBannedSignSeconds};
  bannedSign->SetActive(true);
  groundInput->SetActive(true);
}

}  // namespace airport
