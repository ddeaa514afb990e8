/*
 * Reads the shared pointer once a frame and leaves the joystick's deflection in Direction, which
 * holds until a later frame changes it. OnFrame handles press, hold and release in that order, so
 * a press starts with zero drag and a release in the same frame still ends at zero. Without a
 * pointer input in the world, OnCreate logs it and the joystick stays idle.
 */
#include "game/player/TouchInputManager.h"

#include <glm/geometric.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"
#include "platform/ui/PointerInput.h"

namespace airport {

void TouchInputManager::Describe(TypeBuilder<TouchInputManager>& t) {
  t.Field<&TouchInputManager::m_Camera>("m_Camera");
  t.Field<&TouchInputManager::radius>("radius");
  t.Value<&TouchInputManager::startPos>("startPos");
  t.Value<&TouchInputManager::Direction>("Direction");
  t.Check(&TouchInputManager::CheckData);
}

std::string TouchInputManager::CheckData(const TouchInputManager& joystick) {
  if (!joystick.m_Camera) return "m_Camera: must be set";
  // Below a thousandth of the screen the deflection is rounding noise divided by almost nothing;
  // beyond the whole screen it can never be full.
  return CheckRange("radius", joystick.radius, kSmallestRadius, 1.0f);
}

void TouchInputManager::OnCreate() {
  pointer_ = GetWorld().Shared<PointerInput>();
  if (!pointer_) GetWorld().Log().Write("TouchInputManager on '" + GetNode().Path() + "': the world has no pointer input");
}

bool TouchInputManager::IsTouching() const { return pointer_ && pointer_->IsHeld(); }

void TouchInputManager::OnFrame() {
  if (!pointer_) return;
  const glm::vec3 point = m_Camera->ScreenToViewportPoint(glm::vec3(pointer_->Position(), 0.0f));
  if (pointer_->WentDown()) startPos = point;
  if (pointer_->IsHeld()) {
    glm::vec3 d = point - startPos;
    const float length = glm::length(d);
    // Pulls the centre along the drag by the excess. With radius 0.1, centre x 0.3 and finger x
    // 0.5, the length is 0.2, so the centre moves to 0.4 and the deflection becomes 0.1 / 0.1 = 1.
    if (length > radius) {
      const glm::vec3 toward = length > 1e-5f ? d / length : glm::vec3(0.0f);
      startPos += toward * (length - radius);
      d = point - startPos;
    }
    Direction = glm::vec3(d.x / radius, 0.0f, d.y / radius);
  }
  if (pointer_->WentUp()) Direction = glm::vec3(0.0f);
}

}  // namespace airport
