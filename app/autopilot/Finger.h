#pragma once

#include <glm/vec2.hpp>

namespace airport {

class Camera;
class PointerInput;

// The autopilot's finger on the floating joystick. It comes down at a spot of the screen, which
// the joystick takes for its centre, and steers by the way and the distance it drags from there;
// it never drags past the joystick's radius, so the centre stays where it came down. It lifts to
// let the player stand.
class Finger {
public:
  explicit Finger(PointerInput& pointer) : pointer_(pointer) {}

  // Comes down at a viewport point of the joystick's camera; the joystick reads no deflection yet.
  void Press(const Camera& camera, glm::vec2 viewport);
  // Drags so that the joystick reads `deflection` (its x and z), at most 1 long, from its radius.
  void Drag(const Camera& camera, float radius, glm::vec2 deflection);
  void Lift();
  bool IsDown() const { return down_; }

private:
  PointerInput& pointer_;
  glm::vec2 centre_{0.0f};  // viewport
  glm::vec2 screen_{0.0f};  // where it touches, in pixels
  bool down_ = false;
};

}  // namespace airport
