#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CarMover;
class ClipPlayer;
class CustomerWaitingQueue;
class StackingManager;

// The drive-through desk. Cars line up in its queue; the first one runs CheckInLoop, whose timer
// advances only while someone serves the desk (the player in the desk's zone, or a hired guard),
// and keeps what it has counted while nobody does. Only the first car checks in, so one check-in
// runs at a time. Nothing of the desk is saved.
class CarCheckingDesk final : public Component {
public:
  static constexpr const char* kTypeName = "CarCheckingDesk";
  static void Describe(TypeBuilder<CarCheckingDesk>& t);

  // Checks in the car once it has pulled up; its state awaits it.
  Routine CheckInLoop(Handle<CarMover> carMover);

  // Raised when a check-in begins and when it completes; the desk's own reset comes first.
  Event<> BeforeCheckingEvent;
  Event<> AfterCheckingEvent;

  void OnFirstFrame() override;

  // --- designer data ---
  CustomerWaitingQueue* carWaitingQueue = nullptr;
  StackingManager* cashStackingManager = nullptr;  // where the cars' cash piles up
  ClipPlayer* parkingAnimation = nullptr;          // "OpenParking_anim", "CloseParking_anim"

  // --- state, written by whoever serves ---
  float checkInDur = 3.0f;    // seconds per car: the player's from its entry, a guard's every frame
  bool HasCashier = false;    // the player stands in the desk's zone
  bool HasCashierAI = false;  // a guard serves the desk

  // --- the running check-in ---
  float checkInTimer = 0.0f;
  float checkInProgress = 0.0f;  // checkInTimer / checkInDur
  // True from a frame in which the timer advanced until the check-in resumes.
  bool IsChecking = false;

private:
  static std::string CheckData(const CarCheckingDesk& desk);
  bool IsServed() const { return HasCashier || HasCashierAI; }
  void OnAfterChecking();

  Connection afterChecking_;
};

}  // namespace airport
