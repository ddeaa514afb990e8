#pragma once

#include "game/unlocking/UnlockActionBase.h"
#include "platform/core/Event.h"

namespace airport {

class ClipPlayer;
class WCRoomService;

// A stall's look: its door clip and its out-of-service signs. Back in service, the signs go at
// once; out of service, they wait for the visitor inside to leave, then the sign over the stall
// shows, and 1.2 s later the banned sign and the marker on the ground. An unlock action of no
// effect of its own, so that a spot's lists may name it.
class WCServiceAction final : public UnlockActionBase {
public:
  static constexpr const char* kTypeName = "WCServiceAction";
  static void Describe(TypeBuilder<WCServiceAction>& t);

  // "WCDoor_anim", as a visitor walks in and again as it walks out.
  void OpenDoorAnimation();

  Event<> ServiceAvailableEvent;
  Event<> ServiceNotAvailableEvent;

  void OnCreate() override;

  // --- designer data ---
  WCRoomService* m_WCRoomService = nullptr;
  ClipPlayer* _animation = nullptr;  // the door's
  Node* UISign = nullptr;
  Node* bannedSign = nullptr;
  Node* groundInput = nullptr;

private:
  static std::string CheckData(const WCServiceAction& signs);
  void OnServiceAvailable();
  void OnServiceNotAvailable();
  Routine ShowSignsRoutine();

  RoutineHandle signsRoutine_;
  Connection available_;
  Connection notAvailable_;
};

}  // namespace airport
