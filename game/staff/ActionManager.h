#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace airport {

class Room;

// What a pan manager was asked to do and does not do. The one error the game logic raises; it
// reaches the C++ caller only, since a scene's action list can name only the pans a kind declares
// (the loader refuses any other with its usual line).
class PanNotImplemented : public std::logic_error {
public:
  PanNotImplemented(std::string_view kind, std::string_view operation);
};

// The family of camera pans that show a hired or upgraded worker or an unlock spot. Each
// operation starts one routine on the manager and returns at once; a kind overrides those it
// supports, and the rest fail with PanNotImplemented before anything changes. The operations that
// take another manager or a room chain pans: they wait until the other pan, or the gate's upgrade,
// is over.
class ActionManager : public Component {
public:
  static constexpr const char* kTypeName = "ActionManager";  // what a reference to any kind names

  // --- pan state ---
  virtual bool IsPan() const = 0;
  virtual void SetIsPan(bool value) = 0;

  // --- worker pans ---
  virtual void PanUnlockActionParameter(Handle<ActionManager> actionManager);
  virtual void PanUpgradeActionParameter(Handle<ActionManager> actionManager);
  virtual void PanUnlockAction();
  virtual void PanUpgradeAction();

  // --- unlock spot pans ---
  virtual void PanUnlockerAction();
  virtual void PanUnlockerActionParameter(Handle<ActionManager> actionManager);
  virtual void PanUnlockerUpgradeAction(Room& room);

protected:
  [[noreturn]] void NotImplemented(std::string_view operation) const;
};

}  // namespace airport
