#pragma once

#include <string>
#include <string_view>

#include "game/staff/ActionManager.h"
#include "platform/core/Event.h"

namespace airport {

class ParticleEffect;
class VirtualCamera;

// The pans that show a hired or upgraded worker. A pan, from its call:
//   IsPan set, StartPanEvent; 0.15 s; the camera's node on, then UnlockPanEvent (a hire) or
//   UpgradePanEvent (an upgrade); panTime s; the camera's node off; 0.25 s (a hire) or 0.8 s (an
//   upgrade); EndPanEvent, IsPan cleared.
// IsPan changes in the very steps that raise the start and end events, so a pan chained on this
// one starts only once this one has fully ended. A hire sends "Progression:worker<node>_unlock"
// and plays Unlock_Ps a kind's burst delay after the camera came on.
class WorkerActionManager : public ActionManager {
public:
  bool IsPan() const override { return isPan_; }
  void SetIsPan(bool value) override { isPan_ = value; }

  Event<> StartPanEvent;
  Event<> EndPanEvent;

  void OnCreate() override;

  // --- designer data ---
  ParticleEffect* Unlock_Ps = nullptr;  // the burst at the worker's place on a hire
  VirtualCamera* panCamera = nullptr;   // shown by activating its node
  float panTime = 2.0f;                 // seconds the camera stays on

protected:
  using SendEvent = void (*)(World& world, std::string_view eventLog);
  WorkerActionManager(SendEvent sendHireEvent, float burstDelay)
      : sendHireEvent_(sendHireEvent), burstDelay_(burstDelay) {}

  template <typename Kind>
  static void DescribeWorker(TypeBuilder<Kind>& t) {
    t.template Field<&Kind::Unlock_Ps>("Unlock_Ps");
    t.template Field<&Kind::panCamera>("panCamera");
    t.template Field<&Kind::panTime>("panTime");
    t.template Value<&Kind::IsPan>("IsPan");
    t.Check(+[](const Kind& manager) { return CheckWorker(manager); });
  }
  static std::string CheckWorker(const WorkerActionManager& manager);

  void StartHirePan();
  void StartChainedHirePan(Handle<ActionManager> other);
  // `atCamera` is raised the moment the camera comes on; `endWait` follows the camera going off.
  Routine Pan(Event<>& atCamera, float endWait);
  Routine ChainedPan(Handle<ActionManager> other, Event<>& atCamera, float endWait);

private:
  void OnUnlockPan();
  Routine BurstAfterDelay();

  SendEvent sendHireEvent_;
  float burstDelay_;
  bool isPan_ = false;
  // Raised when a hire pan's camera comes on; only this manager's hire handler listens.
  Event<> UnlockPanEvent;
  Connection hireHandler_;
};

// A kind that also shows its worker's upgrades; the worker's upgrade manager listens to
// UpgradePanEvent and applies the upgrade while the camera looks on.
class UpgradableWorkerActionManager : public WorkerActionManager {
public:
  Event<> UpgradePanEvent;

protected:
  using WorkerActionManager::WorkerActionManager;
  void StartUpgradePan();
  void StartChainedUpgradePan(Handle<ActionManager> other);
};

// Shows a newly hired cashier.
class CashierActionManager final : public WorkerActionManager {
public:
  static constexpr const char* kTypeName = "CashierActionManager";
  static void Describe(TypeBuilder<CashierActionManager>& t);
  CashierActionManager();

  void PanUnlockActionParameter(Handle<ActionManager> actionManager) override;
  void PanUnlockAction() override;
};

// Shows a hired or upgraded cleaner.
class CleanerActionManager final : public UpgradableWorkerActionManager {
public:
  static constexpr const char* kTypeName = "CleanerActionManager";
  static void Describe(TypeBuilder<CleanerActionManager>& t);
  CleanerActionManager();

  void PanUnlockActionParameter(Handle<ActionManager> actionManager) override;
  void PanUpgradeActionParameter(Handle<ActionManager> actionManager) override;
  void PanUnlockAction() override;
  void PanUpgradeAction() override;
};

// Shows a hired or upgraded porter.
class PorterActionManager final : public UpgradableWorkerActionManager {
public:
  static constexpr const char* kTypeName = "PorterActionManager";
  static void Describe(TypeBuilder<PorterActionManager>& t);
  PorterActionManager();

  void PanUnlockActionParameter(Handle<ActionManager> actionManager) override;
  void PanUpgradeActionParameter(Handle<ActionManager> actionManager) override;
  void PanUnlockAction() override;
  void PanUpgradeAction() override;
};

// Shows a newly hired guard. Its start and end events fire like the others', but nothing freezes
// the player for them.
class GuardActionManager final : public WorkerActionManager {
public:
  static constexpr const char* kTypeName = "GuardActionManager";
  static void Describe(TypeBuilder<GuardActionManager>& t);
  GuardActionManager();

  void PanUnlockAction() override;
};

}  // namespace airport
