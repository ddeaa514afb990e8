#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace airport {

class PlaceUnlocker;
class UnlockerCashProvider;

// An unlock spot's zone and its payment. Once the player who entered has stood still, cash flows
// from the player's counter into the spot in steps of at most cashValue, with a pause of spawnRate
// after each; while the player stays, the steps grow towards MaxCashValue and the pauses shrink.
// Leaving the zone, or running out of cash, puts both back to their designed values. Every step
// lowers the stored price before the counter, in the same frame, so the two are saved together.
class UnlockerCashProviderManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerCashProviderManager";
  static void Describe(TypeBuilder<UnlockerCashProviderManager>& t);

  // The player entered a locked spot, and left it.
  Event<> EnterEvent;
  Event<> ExitEvent;

  void OnCreate() override;
  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;
  // A spot switched off (hidden) ends its zone's overlaps without an exit: the visit ends here, as
  // quietly, or the payment would run on unseen and a second one start when it is shown again.
  void OnDisabled() override;

  // --- designer data ---
  Curve animationCurve;  // the ramps of both step size and pause
  PlaceUnlocker* m_PlaceUnlocker = nullptr;
  Node* cashPoint_1 = nullptr;  // where the notes land
  std::int32_t cashValue = 1;   // the most one step takes; raised while paying
  std::int32_t MaxCashValue = 1;
  float spawnRate = 0.1f;  // seconds after each step; lowered while paying

  // --- state ---
  bool IsPlayerStop = false;  // the player has stood still during this visit

private:
  static std::string CheckData(const UnlockerCashProviderManager& manager);
  Routine CashProviderLoop(Handle<UnlockerCashProvider> provider);
  void IncreaseValues();
  Routine IncreaseCashValue();
  Routine IncreaseSpawnRate();
  void ResetValue();
  // The start values back and every routine of the visit stopped.
  void EndVisit();
  bool IsPaid() const;

  float lastSpawnRate = 0.0f;
  std::int32_t lastCashValue = 0;
  // Empty until started; a ramp that ended by itself keeps its handle until ResetValue.
  std::optional<RoutineHandle> cashValueCoroutine;
  std::optional<RoutineHandle> spawnRateValueCoroutine;
};

}  // namespace airport
