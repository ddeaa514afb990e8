/*
 * Remembers where a press went down and, on release, clicks the button if both points hit the same
 * one.
 */
#include "app/WindowButtons.h"

#include "platform/camera/MainCamera.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"

namespace airport {

void WindowButtons::OnFrameBegin() {
  if (pointer_.WentDown()) {
    pressedAt_ = pointer_.Position();
    pressed_ = true;
    return;
  }
  if (!pointer_.WentUp() || !pressed_) return;
  pressed_ = false;
  Button* down = ui_layout::ButtonAt(world_, pressedAt_, screen_.ScreenSize());
  // Null is ruled out first, since two misses would compare equal.
  if (down && down == ui_layout::ButtonAt(world_, pointer_.Position(), screen_.ScreenSize())) down->Click();
}

}  // namespace airport
