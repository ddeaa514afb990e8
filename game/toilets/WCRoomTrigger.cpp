/*
 * Serves a carrier from a routine that starts as it enters the zone and keeps looking for a need
 * and a matching item. The stall learns of a delivery through ChargeWCEvent, while the item itself
 * goes to the receiving stack.
 */
#include "game/toilets/WCRoomTrigger.h"

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoomService.h"

namespace airport {

namespace {
constexpr float kDeliverySeconds = 0.3f;
}  // namespace

void WCRoomTrigger::Describe(TypeBuilder<WCRoomTrigger>& t) {
  t.Field<&WCRoomTrigger::m_WcRoomService>("m_WcRoomService");
  t.Field<&WCRoomTrigger::m_StackingManager>("m_StackingManager");
  t.Field<&WCRoomTrigger::ReqiredItems>("ReqiredItems");
  t.Check(&WCRoomTrigger::CheckData);
}

std::string WCRoomTrigger::CheckData(const WCRoomTrigger& zone) {
  if (!zone.m_WcRoomService) return "m_WcRoomService: the stall must be set";
  if (!zone.m_StackingManager) return "m_StackingManager: the stack that takes the delivered paper must be set";
  for (const TemplateRef& item : zone.ReqiredItems)
    if (!item || !item.node->GetComponent<Stackable>())
      return "ReqiredItems: every entry must be an item template (one with a Stackable)";
  return "";
}

void WCRoomTrigger::OnZoneEnter(Node& other) {
  StackingManager* carrier = other.GetComponent<StackingManager>();
  if (!carrier) return;
  deliveryRoutine_.Stop();
  deliveryRoutine_ = StartRoutine(DeliveryRoutine(carrier));
}

void WCRoomTrigger::OnZoneExit(Node& other) {
  if (other.GetComponent<StackingManager>()) deliveryRoutine_.Stop();
}

// A carrier destroyed in the zone never reports its exit; its handle ends the service instead.
Routine WCRoomTrigger::DeliveryRoutine(Handle<StackingManager> carrier) {
  WCRoomService& stall = *m_WcRoomService;
  while (StackingManager* stack = carrier.Get()) {
    Stackable* paper = nullptr;
    // The need is tested first, so the carrier's stack is not searched while the stall has enough.
    if (stall.WCChargeAmount() >= 1 && stack->GetStackableByTypeList(ReqiredItems, paper)) {
      // The refill is the same whatever the item's kind. OnChargeWc takes it from the need, so a
      // need of 5 drops to 0 and the next pass takes nothing more.
      stall.ChargeWCEvent.Invoke(stall.WCChargeAmountNeeded);
      m_StackingManager->AddStackable(*paper);
      co_await Seconds{kDeliverySeconds};
    }
    // Reached on each pass, delivery or not; without it the loop would spin inside one frame while
    // the stall needs nothing.
    co_await NextFrame{};
  }
}

}  // namespace airport
