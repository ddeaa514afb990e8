/*
 * Exposes a button's click to scenes and runs it, checking for activity once, before either group
 * of listeners.
 */
#include "platform/ui/Button.h"

namespace airport {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field<&Button::onClick>("onClick");
  t.Operation<&Button::Click>("Click");
}

void Button::Click() {
  if (!IsActiveAndEnabled()) return;
  onClick.Invoke();
  ClickEvent.Invoke();
}

}  // namespace airport
