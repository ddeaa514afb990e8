/*
 * Keeps one stall's uses, need for paper and availability, and saves each change at once. The
 * first frame restores them, tells the signs which way to show, and only then listens for
 * deliveries and for the last use. From there UsedWC counts down and raises NoChargeWCEvent at
 * zero, which closes the stall and renews the need, while ChargeWCEvent refills and reopens it.
 * WCServiceAction hears of both changes through its own pair of events.
 */
#include "game/toilets/WCRoomService.h"

#include "game/frame/PlayerPrefsManager.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCServiceAction.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"

namespace airport {

void WCRoomService::Describe(TypeBuilder<WCRoomService>& t) {
  t.Field<&WCRoomService::m_WCRoom>("m_WCRoom");
  t.Field<&WCRoomService::m_WCServiceAction>("m_WCServiceAction");
  t.Field<&WCRoomService::m_StackingManager>("m_StackingManager");
  t.Field<&WCRoomService::_customerDoorPointEnter>("_customerDoorPointEnter");
  t.Field<&WCRoomService::_customerReachPoint>("_customerReachPoint");
  t.Field<&WCRoomService::_customerSitPoint>("_customerSitPoint");
  t.Field<&WCRoomService::_customerDoorPointExit>("_customerDoorPointExit");
  t.Field<&WCRoomService::WCChargeStr>("WCChargeStr");
  t.Field<&WCRoomService::ServiceAvailableStr>("ServiceAvailableStr");
  t.Field<&WCRoomService::ChargeAmountNeedStr>("ChargeAmountNeedStr");
  t.Field<&WCRoomService::WCChargeAmountNeeded>("WCChargeAmountNeeded");
  t.Field<&WCRoomService::_isServiceAvailable>("_isServiceAvailable");
  t.Value<&WCRoomService::_wcCharge>("_wcCharge");
  t.Value<&WCRoomService::_wcCurrentChargeAmount>("_wcCurrentChargeAmount");
  t.Value<&WCRoomService::_hasCustomer>("_hasCustomer");
  t.Value<&WCRoomService::_hasToiletPaper>("_hasToiletPaper");
  t.Value<&WCRoomService::hasWCChargeAmount>("hasWCChargeAmount");
  t.Operation<&WCRoomService::UsedWC>("UsedWC");
  t.Operation<&WCRoomService::OnChargeWc>("OnChargeWc");
  t.Check(&WCRoomService::CheckData);
}

std::string WCRoomService::CheckData(const WCRoomService& stall) {
  if (!stall.m_WCRoom) return "m_WCRoom: the stall's room must be set";
  if (!stall.m_WCServiceAction) return "m_WCServiceAction: the stall's signs must be set";
  if (!stall.m_StackingManager) return "m_StackingManager: the stack that takes the delivered paper must be set";
  if (!stall._customerDoorPointEnter || !stall._customerReachPoint || !stall._customerSitPoint ||
      !stall._customerDoorPointExit)
    return "_customerDoorPointEnter, _customerReachPoint, _customerSitPoint, _customerDoorPointExit: the "
           "visitors' markers must be set";
  // A refill of no use would leave the stall dry for good, and visitors queueing for ever.
  return CheckRange("WCChargeAmountNeeded", stall.WCChargeAmountNeeded, 1, designer_limits::kCount);
}

// The key is built in OnCreate, so this setter and the two like it may be called only after that.
void WCRoomService::SetWCCharge(std::int32_t value) {
  _wcCharge = value;
  PlayerPrefsManager::Instance(GetWorld()).SaveWCRoomCharge(chargeKey_, value);
}

void WCRoomService::SetWCChargeAmount(std::int32_t value) {
  _wcCurrentChargeAmount = value;
  PlayerPrefsManager::Instance(GetWorld()).SaveWCChargeNeedAmount(needKey_, value);
}

void WCRoomService::SetIsServiceAvailable(bool value) {
  _isServiceAvailable = value;
  PlayerPrefsManager::Instance(GetWorld()).SaveWCRoomAvailable(availableKey_, value);
}

// The keys are made once, so that saving a change allocates nothing.
void WCRoomService::OnCreate() {
  // Stalls of one area need different key strings, or they would share their saved values: area
  // "A" with "Charge1" gives "ACharge1".
  const std::string& area = m_WCRoom->WCRoomArea;
  chargeKey_ = area + WCChargeStr;
  needKey_ = area + ChargeAmountNeedStr;
  availableKey_ = area + ServiceAvailableStr;
}

void WCRoomService::OnFirstFrame() {
  PlayerPrefsManager& prefs = PlayerPrefsManager::Instance(GetWorld());
  SetWCCharge(prefs.LoadWCRoomCharge(chargeKey_));
  SetWCChargeAmount(prefs.LoadWCChargeNeedAmount(needKey_, WCChargeAmountNeeded));
  // The availability key is there once the stall has been in or out of service; a dry stall
  // stays out whatever it says.
  if (prefs.LoadWCRoomAvailable(availableKey_) && _wcCharge > 0) SetIsServiceAvailable(true);
  // The signs connect in their own OnCreate; raised from this class's OnCreate, the event could
  // come before they listen.
  ShowService();
  charge_ = ChargeWCEvent.Connect<&WCRoomService::OnChargeWc>(this);
  noCharge_ = NoChargeWCEvent.Connect<&WCRoomService::OnNoCharge>(this);
}

void WCRoomService::ShowService() {
  if (_isServiceAvailable)
    m_WCServiceAction->ServiceAvailableEvent.Invoke();
  else
    m_WCServiceAction->ServiceNotAvailableEvent.Invoke();
}

// With 2 charges left a visit saves 1 and returns; with 1 left it saves 0 and raises
// NoChargeWCEvent. A visit at 0 skips the subtraction but still raises the event.
void WCRoomService::UsedWC() {
  WCUsedEvent.Invoke();
  if (_wcCharge > 0) {
    SetWCCharge(_wcCharge - 1);
    if (_wcCharge > 0) return;
  }
  NoChargeWCEvent.Invoke();
}

void WCRoomService::OnNoCharge() {
  SetIsServiceAvailable(false);
  m_WCServiceAction->ServiceNotAvailableEvent.Invoke();
  // WCRoomTrigger takes paper only while the need is at least 1, so this line is what lets
  // deliveries in again.
  SetWCChargeAmount(WCChargeAmountNeeded);
}

// The charge is replaced, not added to: a delivery of 5 onto 2 leaves 5. A need of 5 falls to 0
// with it; a delivery of 3 would leave a need of 2, with the stall already in service.
void WCRoomService::OnChargeWc(std::int32_t chargeAmount) {
  if (_wcCurrentChargeAmount > 0) SetWCChargeAmount(_wcCurrentChargeAmount - chargeAmount);
  SetWCCharge(chargeAmount);
  SetIsServiceAvailable(true);
  m_WCServiceAction->ServiceAvailableEvent.Invoke();
}

}  // namespace airport
