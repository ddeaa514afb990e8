#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class StackingManager;
class WCRoom;
class WCServiceAction;

// One stall of a WC room, running on toilet paper. Each visit uses one charge; the visit that
// uses the last one takes the stall out of service and makes it ask for paper again. One
// delivered item refills it to WCChargeAmountNeeded uses. Its charge, its need and whether it was
// ever in service survive a restart.
class WCRoomService final : public Component {
public:
  static constexpr const char* kTypeName = "WCRoomService";
  static void Describe(TypeBuilder<WCRoomService>& t);

  // --- the stall's state, each saved when set ---
  std::int32_t WCCharge() const { return _wcCharge; }
  void SetWCCharge(std::int32_t value);
  std::int32_t WCChargeAmount() const { return _wcCurrentChargeAmount; }
  void SetWCChargeAmount(std::int32_t value);
  bool IsServiceAvailable() const { return _isServiceAvailable; }
  void SetIsServiceAvailable(bool value);
  bool _hasToiletPaper() const { return _wcCharge > 0; }
  // The stall needs paper: a delivery is taken only while this holds.
  bool hasWCChargeAmount() const { return _wcCurrentChargeAmount > 0; }

  // --- visits and deliveries ---
  // A visitor is done, as it leaves the seat; the last charge takes the stall out of service.
  void UsedWC();
  // A delivery of paper worth `chargeAmount` uses (ChargeWCEvent calls it; so may a porter).
  void OnChargeWc(std::int32_t chargeAmount);

  Event<std::int32_t> ChargeWCEvent;  // a delivery, with the uses it gives
  Event<> NoChargeWCEvent;            // the last use is gone
  Event<> WCUsedEvent;                // a visit ended, for the run's summary

  void OnCreate() override;
  void OnFirstFrame() override;

  // --- designer data ---
  WCRoom* m_WCRoom = nullptr;
  WCServiceAction* m_WCServiceAction = nullptr;
  StackingManager* m_StackingManager = nullptr;  // receives the delivered paper
  // Where visitors walk and sit.
  Node* _customerDoorPointEnter = nullptr;
  Node* _customerReachPoint = nullptr;
  Node* _customerSitPoint = nullptr;
  Node* _customerDoorPointExit = nullptr;
  std::string WCChargeStr;
  std::string ServiceAvailableStr;
  std::string ChargeAmountNeedStr;
  std::int32_t WCChargeAmountNeeded = 1;

  // --- state (the starting availability is designer-set) ---
  std::int32_t _wcCharge = 0;
  std::int32_t _wcCurrentChargeAmount = 0;
  bool _isServiceAvailable = false;
  bool _hasCustomer = false;  // a visitor is inside; set and cleared by the visitor

private:
  static std::string CheckData(const WCRoomService& stall);
  void OnNoCharge();
  void ShowService();

  std::string chargeKey_, needKey_, availableKey_;  // the room's area + the key strings
  Connection charge_;
  Connection noCharge_;
};

}  // namespace airport
