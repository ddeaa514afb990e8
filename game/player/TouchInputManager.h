#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace airport {

class Camera;
class PointerInput;

// The floating joystick: where the finger comes down is the centre, the drag away from it the
// deflection, and once the drag goes past `radius` the centre is pulled along behind the finger.
// Positions are viewport points of `m_Camera`, so `radius` is a fraction of the screen's width
// along x and of its height along y.
class TouchInputManager final : public Component {
public:
  static constexpr const char* kTypeName = "TouchInputManager";
  static void Describe(TypeBuilder<TouchInputManager>& t);

  void OnCreate() override;
  void OnFrame() override;

  // Whether the finger (the mouse button) is down this frame: the joystick is in use.
  bool IsTouching() const;

  // --- designer data ---
  Camera* m_Camera = nullptr;
  float radius = 0.1f;
  static constexpr float kSmallestRadius = 0.001f;

  glm::vec3 startPos{0.0f};   // the centre, in viewport units
  // The deflection on the ground plane: x from the horizontal drag, z from the vertical one, y 0;
  // at most 1 long.
  glm::vec3 Direction{0.0f};

private:
  static std::string CheckData(const TouchInputManager& joystick);
  const PointerInput* pointer_ = nullptr;
};

}  // namespace airport
