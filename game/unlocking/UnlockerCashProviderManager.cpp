/*
 * Runs the payment of an unlock spot as a visit to its zone. OnZoneEnter starts CashProviderLoop,
 * which waits for the player to stand still and then pays step by step through the spot and the
 * player's UnlockerCashProvider. Paying also starts two ramps, which change cashValue and
 * spawnRate while the loop reads them. EndVisit stops the loop and both ramps, and restores the
 * values that OnCreate kept.
 */
#include "game/unlocking/UnlockerCashProviderManager.h"

#include <algorithm>
#include <cmath>

#include "game/frame/NumberText.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/player/PlayerMover.h"
#include "game/stacking/Flight.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockerCashProvider.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kCashRampSeconds = 2.0f;
constexpr float kCashRampStep = 0.1f;
constexpr float kSpawnRateStep = -0.002f;
}  // namespace

void UnlockerCashProviderManager::Describe(TypeBuilder<UnlockerCashProviderManager>& t) {
  t.Field<&UnlockerCashProviderManager::animationCurve>("animationCurve");
  t.Field<&UnlockerCashProviderManager::m_PlaceUnlocker>("m_PlaceUnlocker");
  t.Field<&UnlockerCashProviderManager::cashPoint_1>("cashPoint_1");
  t.Field<&UnlockerCashProviderManager::cashValue>("cashValue");
  t.Field<&UnlockerCashProviderManager::MaxCashValue>("MaxCashValue");
  t.Field<&UnlockerCashProviderManager::spawnRate>("spawnRate");
  t.Value<&UnlockerCashProviderManager::IsPlayerStop>("IsPlayerStop");
  t.Check(&UnlockerCashProviderManager::CheckData);
}

std::string UnlockerCashProviderManager::CheckData(const UnlockerCashProviderManager& manager) {
  if (!manager.m_PlaceUnlocker) return "m_PlaceUnlocker: the spot must be set";
  if (!manager.cashPoint_1) return "cashPoint_1: where the notes land must be set";
  // With a step of 0 the amount would be 0 each time, and the price would never fall.
  if (manager.cashValue < 1) return "cashValue: a step takes at least 1, found " + std::to_string(manager.cashValue);
  if (manager.MaxCashValue < manager.cashValue)
    return "MaxCashValue: must be at least cashValue (" + std::to_string(manager.cashValue) + "), found " +
           std::to_string(manager.MaxCashValue);
  // The isfinite test is needed for NaN, which compares false with both bounds and would pass
  // them.
  if (!std::isfinite(manager.spawnRate) || manager.spawnRate < 0.0f || manager.spawnRate > 3600.0f)
    return "spawnRate: must lie in 0..3600 seconds, found " + PlainNumber(manager.spawnRate);
  return "";
}

void UnlockerCashProviderManager::OnCreate() {
  // The designed values must be kept before any ramp runs, because the ramps overwrite the fields
  // themselves.
  lastSpawnRate = spawnRate;
  lastCashValue = cashValue;
}

// The exact comparison with 0 relies on the last step being cut to the remaining price.
bool UnlockerCashProviderManager::IsPaid() const { return m_PlaceUnlocker->CurrentUnlockingPrice() == 0.0f; }

void UnlockerCashProviderManager::OnZoneEnter(Node& other) {
  if (IsPaid()) return;
  UnlockerCashProvider* provider = other.GetComponent<UnlockerCashProvider>();
  if (!provider) return;
  EnterEvent.Invoke();
  StartRoutine(CashProviderLoop(provider));
}

void UnlockerCashProviderManager::OnZoneExit(Node& other) {
  if (IsPaid() || !other.GetComponent<UnlockerCashProvider>()) return;
  // Left true, this would let the next visit start paying before the player has stopped.
  IsPlayerStop = false;
  ExitEvent.Invoke();
  EndVisit();
}

void UnlockerCashProviderManager::OnDisabled() {
  IsPlayerStop = false;
  EndVisit();
}

void UnlockerCashProviderManager::EndVisit() {
  ResetValue();
  StopAllRoutines();
}

Routine UnlockerCashProviderManager::CashProviderLoop(Handle<UnlockerCashProvider> provider) {
  while (!IsPaid()) {
    UnlockerCashProvider* payer = provider.Get();
    if (!payer) co_return;
    // Once set, the flag holds for the visit: walking on inside the zone does not halt the
    // payment.
    if (!IsPlayerStop && !payer->m_PlayerMover->IsRunning()) IsPlayerStop = true;
    if (!IsPlayerStop) {
      co_await NextFrame{};
      continue;
    }
    ResourceDataScriptable& cash = *payer->cashData();
    // The smallest of price, step and cash: with 25 to pay, a step of 10 and 4 in the counter, 4
    // is taken. It is worked out before IncreaseValues, so the first step has the designed size.
    const float amount = std::min(std::min(m_PlaceUnlocker->CurrentUnlockingPrice(), static_cast<float>(cashValue)), cash.Value());
    // An empty counter gives 0 and skips the payment, but the loop keeps running and pays again
    // once cash comes in.
    if (amount > 0.0f && payer->HasCash(amount)) {
      IncreaseValues();
      m_PlaceUnlocker->PayForUnlocking(amount);
      Routine step = payer->GetCash(amount, cashPoint_1);
      co_await step;
    }
    // Reset before the pause is read, so a player out of cash waits the designed time and not the
    // shortened one.
    if (cash.Value() < 1.0f) ResetValue();
    const float pause = spawnRate;
    co_await Seconds{pause};
    // Guarantees a frame between steps even when the ramp has brought the pause down to 0.
    co_await NextFrame{};
  }
}

void UnlockerCashProviderManager::IncreaseValues() {
  // Called at each paying step, but a ramp starts only if ResetValue has cleared its handle since
  // the last start.
  if (!cashValueCoroutine) cashValueCoroutine = StartRoutine(IncreaseCashValue());
  if (!spawnRateValueCoroutine) spawnRateValueCoroutine = StartRoutine(IncreaseSpawnRate());
}

// Each 0.1 s wait advances the ramp's clock by one frame only, so the climb is long and gentle.
Routine UnlockerCashProviderManager::IncreaseCashValue() {
  float timer = 0.0f;
  while (timer < kCashRampSeconds) {
    if (IsPaid()) co_return;
    const float t = AdvanceFlight(timer, kCashRampSeconds, GetWorld().DeltaTime());
    const float towards = Clamp01(animationCurve.Evaluate(t));
    // Grows from the current step, not the designed one, so the gains add up, and the cast drops
    // fractions. With a maximum of 10 and a curve value of 0.5, a step of 1 becomes 5, then 7,
    // then 8.
    const float value = static_cast<float>(cashValue) + static_cast<float>(MaxCashValue - cashValue) * towards;
    cashValue = static_cast<std::int32_t>(value);
    co_await Seconds{kCashRampStep};
  }
}

Routine UnlockerCashProviderManager::IncreaseSpawnRate() {
  while (!IsPaid() && spawnRate > 0.0f) {
    const float a = animationCurve.Evaluate(2.0f * GetWorld().DeltaTime());
    // At a curve value of 1 each frame takes off 0.002 s, so a pause of 0.1 s is used up in about
    // 50 frames.
    if (spawnRate > 0.0f) spawnRate += a * kSpawnRateStep;
    co_await NextFrame{};
  }
}

// The handles must be emptied as well as stopped, or IncreaseValues would take the ramps for
// started and leave the values flat.
void UnlockerCashProviderManager::ResetValue() {
  if (cashValueCoroutine) {
    cashValueCoroutine->Stop();
    cashValueCoroutine.reset();
  }
  if (spawnRateValueCoroutine) {
    spawnRateValueCoroutine->Stop();
    spawnRateValueCoroutine.reset();
  }
  cashValue = lastCashValue;
  spawnRate = lastSpawnRate;
}

}  // namespace airport
