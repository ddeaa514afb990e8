#pragma once

#include <string>

#include "game/staff/ActionManager.h"

namespace airport {

class PlaceUnlocker;

// Shows an unlock spot through the spot's own camera, held on for 2 s, and raises the spot's pan
// events around it: its start, 0.15 s, the camera on, 2 s, off, 0.25 s, its end. Its IsPan never
// changes, so a pan chained on this one never waits.
class UnlockerCameraPanManager final : public ActionManager {
public:
  static constexpr const char* kTypeName = "UnlockerCameraPanManager";
  static void Describe(TypeBuilder<UnlockerCameraPanManager>& t);

  bool IsPan() const override { return isPan_; }
  void SetIsPan(bool value) override { isPan_ = value; }

  void PanUnlockerAction() override;
  // After the other manager's pan has ended, and 0.1 s more.
  void PanUnlockerActionParameter(Handle<ActionManager> actionManager) override;
  // After the gate's upgrade is over, and 0.6 s more.
  void PanUnlockerUpgradeAction(Room& room) override;

  // --- designer data ---
  PlaceUnlocker* m_PlaceUnlocker = nullptr;

private:
  static std::string CheckData(const UnlockerCameraPanManager& manager);
  Routine Pan();
  Routine PanAfterOther(Handle<ActionManager> other);
  Routine PanAfterUpgrade(Room& room);

  bool isPan_ = false;
};

}  // namespace airport
