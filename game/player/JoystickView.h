#pragma once

#include <glm/vec2.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

class TouchInputManager;
class UiRect;

// Shows the floating joystick while the finger is down, as players of the genre expect: `ring`, an
// element of a screen canvas, sits where the finger came down (the joystick's centre, which follows
// a finger dragged past the radius), and `knob` where the stick points, its centre on the ring's rim
// at full deflection. Both are hidden while no finger is down. Runs in the late update, after the
// joystick has read the finger.
class JoystickView final : public Component {
public:
  static constexpr const char* kTypeName = "JoystickView";
  static void Describe(TypeBuilder<JoystickView>& t);

  void OnFirstFrame() override;
  void OnLateFrame() override;

  // --- designer data ---
  TouchInputManager* joystick = nullptr;
  UiRect* ring = nullptr;
  UiRect* knob = nullptr;

private:
  static std::string CheckData(const JoystickView& view);
  glm::vec2 knobMin_{0.0f}, knobMax_{0.0f};  // the knob's own corners, about the stick's point
};

}  // namespace airport
