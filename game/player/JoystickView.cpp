#include "game/player/JoystickView.h"

#include <glm/common.hpp>

#include "game/player/TouchInputManager.h"
#include "platform/render/UiLayout.h"

namespace airport {

void JoystickView::Describe(TypeBuilder<JoystickView>& t) {
  t.Field<&JoystickView::joystick>("joystick");
  t.Field<&JoystickView::ring>("ring");
  t.Field<&JoystickView::knob>("knob");
  t.Check(&JoystickView::CheckData);
}

std::string JoystickView::CheckData(const JoystickView& view) {
  if (!view.joystick) return "joystick: must be set";
  if (!view.ring) return "ring: must be set";
  if (!view.knob) return "knob: must be set";
  return "";
}

void JoystickView::OnFirstFrame() {
  knobMin_ = knob->offsetMin;
  knobMax_ = knob->offsetMax;
}

void JoystickView::OnLateFrame() {
  const bool shown = joystick->IsTouching();
  ring->GetNode().SetActive(shown);
  knob->GetNode().SetActive(shown);
  if (!shown) return;
  // The joystick's points are fractions of the screen, as a screen canvas's anchors are; a finger
  // dragged off the window keeps the ring at its edge.
  const glm::vec2 centre = glm::clamp(glm::vec2(joystick->startPos), glm::vec2(0.0f), glm::vec2(1.0f));
  ring->anchorMin = ring->anchorMax = centre;
  knob->anchorMin = knob->anchorMax = centre;
  const float rim = (ring->offsetMax.x - ring->offsetMin.x) * 0.5f;
  const glm::vec2 travel = glm::vec2(joystick->Direction.x, joystick->Direction.z) * rim;
  knob->offsetMin = knobMin_ + travel;
  knob->offsetMax = knobMax_ + travel;
}

}  // namespace airport
