#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

// A pressable part of the interface. A click runs the designer-set `onClick` actions of the scene,
// then the code listeners of ClickEvent. A button whose node is inactive, or that is disabled,
// cannot be clicked.
class Button final : public Component {
public:
  static constexpr const char* kTypeName = "Button";
  static void Describe(TypeBuilder<Button>& t);

  void Click();

  Event<> ClickEvent;

  // --- designer data ---
  ActionList onClick;
};

}  // namespace airport
