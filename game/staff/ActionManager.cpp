/*
 * Gives each pan operation a default that throws, so a kind overrides just the pans it supports.
 */
#include "game/staff/ActionManager.h"

namespace airport {

PanNotImplemented::PanNotImplemented(std::string_view kind, std::string_view operation)
    : std::logic_error(std::string(kind) + " does not do " + std::string(operation)) {}

// Type().name puts the kind into the message, as in "X does not do PanUnlockAction".
void ActionManager::NotImplemented(std::string_view operation) const { throw PanNotImplemented(Type().name, operation); }

// The operation names are plain text, so renaming a method does not change its message.
void ActionManager::PanUnlockActionParameter(Handle<ActionManager>) { NotImplemented("PanUnlockActionParameter"); }
void ActionManager::PanUpgradeActionParameter(Handle<ActionManager>) { NotImplemented("PanUpgradeActionParameter"); }
void ActionManager::PanUnlockAction() { NotImplemented("PanUnlockAction"); }
void ActionManager::PanUpgradeAction() { NotImplemented("PanUpgradeAction"); }
void ActionManager::PanUnlockerAction() { NotImplemented("PanUnlockerAction"); }
void ActionManager::PanUnlockerActionParameter(Handle<ActionManager>) { NotImplemented("PanUnlockerActionParameter"); }
void ActionManager::PanUnlockerUpgradeAction(Room&) { NotImplemented("PanUnlockerUpgradeAction"); }

}  // namespace airport
