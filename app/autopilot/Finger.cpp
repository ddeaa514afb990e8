/*
 * Converts viewport points to screen pixels and passes them to the pointer, keeping the last pixel
 * so that the release happens where the finger last touched.
 */
#include "app/autopilot/Finger.h"

#include <glm/vec3.hpp>

#include "platform/camera/Camera.h"
#include "platform/ui/PointerInput.h"

namespace airport {

void Finger::Press(const Camera& camera, glm::vec2 viewport) {
  centre_ = viewport;
  screen_ = glm::vec2(camera.ViewportToScreenPoint(glm::vec3(viewport, 0.0f)));
  pointer_.Press(screen_);
  down_ = true;
}

void Finger::Drag(const Camera& camera, float radius, glm::vec2 deflection) {
  // Measured from centre_, so successive drags do not add up.
  screen_ = glm::vec2(camera.ViewportToScreenPoint(glm::vec3(centre_ + deflection * radius, 0.0f)));
  pointer_.Move(screen_);
}

void Finger::Lift() {
  if (!down_) return;
  pointer_.Release(screen_);
  down_ = false;
}

}  // namespace airport
