/*
 * Turns the stored joystick deflection into motion at the physics step. OnPhysicsStep first sets
 * newDirection, then derives the velocity from it, and only then turns the visible body; IsRunning
 * reads the same newDirection, so other callers see the result of the last step. OnCreate must
 * have run before, since CameraHeading uses the camera node cached there.
 */
#include "game/player/PlayerMover.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "game/player/TouchInputManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"

namespace airport {
namespace {

constexpr float kMinSquaredDirection = 9.9999994e-11f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// `current` turned towards `target` by at most `maxRadians`, keeping its length.
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians) {
  // Neither vector may have zero length, as both get divided by their length; OnPhysicsStep calls
  // this only once IsRunning has ruled out a zero direction.
  const float length = glm::length(current);
  const glm::vec3 from = current / length;
  const glm::vec3 to = glm::normalize(target);
  const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
  if (angle <= maxRadians) return to * length;
  glm::vec3 axis = glm::cross(from, to);
  // The up axis cannot turn a vector that itself points up or down, so the x axis stands in there.
  if (glm::dot(axis, axis) < 1e-12f)  // straight behind: turn about the up axis
    axis = std::abs(from.y) < 0.999f ? kUp : glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::angleAxis(maxRadians, glm::normalize(axis)) * from * length;
}

}  // namespace

void PlayerMover::Describe(TypeBuilder<PlayerMover>& t) {
  t.Field<&PlayerMover::touchInputManager>("touchInputManager");
  t.Field<&PlayerMover::rotateBody>("rotateBody");
  t.Field<&PlayerMover::rb>("rb");
  t.Field<&PlayerMover::m_Camera>("m_Camera");
  t.Field<&PlayerMover::moveSpeed>("moveSpeed");
  t.Field<&PlayerMover::rotateSpeed>("rotateSpeed");
  t.Value<&PlayerMover::newDirection>("newDirection");
  t.Value<&PlayerMover::IsFreeze>("IsFreeze");
  t.Value<&PlayerMover::IsRunning>("IsRunning");
  t.Operation<&PlayerMover::Pause>("Pause");
  t.Operation<&PlayerMover::UnPause>("UnPause");
  t.Check(&PlayerMover::CheckData);
}

std::string PlayerMover::CheckData(const PlayerMover& mover) {
  if (!mover.touchInputManager) return "touchInputManager: must be set";
  if (!mover.rotateBody) return "rotateBody: must be set";
  if (!mover.rb) return "rb: must be set";
  if (!mover.m_Camera) return "m_Camera: must be set";
  return CheckRange("moveSpeed", mover.moveSpeed, 0.0f, designer_limits::kSpeed);
}

bool PlayerMover::IsRunning() const { return glm::dot(newDirection, newDirection) >= kMinSquaredDirection; }

void PlayerMover::OnCreate() { cameraNode_ = &m_Camera->GetNode(); }

// A camera facing (1, 0, 0) has flat.z 0, so acos gives 90 and the positive x keeps the sign: +90,
// which turns a joystick (0, 0, 1) into (1, 0, 0). One facing straight up or down has no flat part
// and counts as heading 0.
float PlayerMover::CameraHeading() const {
  const glm::vec3 forward = cameraNode_->Forward();
  const glm::vec3 flat(forward.x, 0.0f, forward.z);
  const float lengths = glm::length(flat);  // times the world forward axis' length, 1
  if (lengths < 1e-15f) return 0.0f;
  const float angle = glm::degrees(std::acos(std::clamp(flat.z / lengths, -1.0f, 1.0f)));
  // The up part of (0, 0, 1) x flat is flat.x.
  return flat.x >= 0.0f ? angle : -angle;
}

void PlayerMover::OnPhysicsStep() {
  if (IsFreeze)
    newDirection = glm::vec3(0.0f);
  else
    newDirection = glm::angleAxis(glm::radians(CameraHeading()), kUp) * touchInputManager->Direction;
  // The vertical speed passes through unchanged, so walking does not cancel a fall.
  rb->velocity = glm::vec3(newDirection.x * moveSpeed, rb->velocity.y, newDirection.z * moveSpeed);
  if (!IsRunning()) return;  // standing: the body keeps its facing
  const glm::vec3 facing = RotateTowards(rotateBody->Forward(), newDirection, rotateSpeed * GetWorld().DeltaTime());
  rotateBody->SetRotation(LookRotation(facing, kUp));
}

}  // namespace airport
