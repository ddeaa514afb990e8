/*
 * Converts points between world, viewport and screen space for a perspective lens, and claims or
 * gives up the world's main camera slot as the component goes on and off. The world and viewport
 * conversions carry the projection; the screen ones just scale by the pixel size, and world to
 * screen chains the two. Screen size and field of view are read at every call, so a change to
 * either shows at once.
 */
#include "platform/camera/Camera.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"

namespace airport {
namespace {
constexpr float kMinDepth = 1e-6f;  // points on the camera's own plane are taken as just in front
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field<&Camera::fieldOfView>("fieldOfView");
  t.Field<&Camera::nearClipPlane>("nearClipPlane");
  t.Field<&Camera::farClipPlane>("farClipPlane");
  t.Field<&Camera::isMain>("isMain");
  t.Check(&Camera::CheckData);
}

std::string Camera::CheckData(const Camera& camera) {
  // The tests are negated so that a NaN, which fails every comparison, is refused too.
  if (!(camera.fieldOfView > 1.0f && camera.fieldOfView < 179.0f)) return "fieldOfView: must lie between 1 and 179 degrees";
  if (!(camera.nearClipPlane > 0.0f)) return "nearClipPlane: must be above 0";
  if (!(camera.farClipPlane > camera.nearClipPlane)) return "farClipPlane: must lie beyond nearClipPlane";
  return "";
}

glm::vec2 Camera::ScreenSize() const {
  const MainCamera* screen = GetWorld().Shared<MainCamera>();
  return screen ? screen->ScreenSize() : MainCamera::kDefaultScreenSize;
}

float Camera::Aspect() const {
  const glm::vec2 size = ScreenSize();
  return size.x / size.y;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  // The conjugate of a unit quaternion is its inverse, so this turns the offset into camera axes
  // with z forward.
  const glm::vec3 local = glm::conjugate(Rotation()) * (world - Position());
  // Just the divisor is clamped; the returned z stays the true depth. It is negative behind the
  // camera, where x and y come out mirrored, so callers need its sign.
  const float depth = std::abs(local.z) < kMinDepth ? kMinDepth : local.z;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // With a 90 degree field of view tanHalf is 1: a point 5 up and 10 ahead gives y = 0.5 + 0.5 * 5
  // / 10 = 0.75.
  return {0.5f + 0.5f * local.x / (depth * tanHalf * Aspect()), 0.5f + 0.5f * local.y / (depth * tanHalf), local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float depth = viewport.z;
  const glm::vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * depth, (viewport.y * 2.0f - 1.0f) * tanHalf * depth,
                        depth);
  return Position() + Rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::vec2 size = ScreenSize();
  return {screen.x / size.x, screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::vec2 size = ScreenSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 viewport = ScreenToViewportPoint(glm::vec3(screen, 1.0f));
  const glm::vec3 onePast = ViewportToWorldPoint(viewport);  // the point at depth 1
  const glm::vec3 direction = glm::normalize(onePast - Position());
  // Dividing by the cosine to the forward axis puts the origin on the near plane itself: 60
  // degrees off axis with a near distance of 0.3, the step is 0.6.
  return Ray{Position() + direction * (nearClipPlane / glm::dot(direction, Forward())), direction};
}

void Camera::OnEnabled() {
  if (!isMain) return;
  MainCamera* main = GetWorld().Shared<MainCamera>();
  if (!main) return;
  if (main->camera_ && main->camera_ != this)
    GetWorld().Log().Write("Camera on '" + GetNode().Path() + "': '" + main->camera_->GetNode().Path() +
                           "' is the main camera already; this one takes its place");
  main->camera_ = this;
}

void Camera::OnDisabled() {
  MainCamera* main = GetWorld().Shared<MainCamera>();
  // The slot is cleared just by its holder, so a camera that was replaced does not remove its
  // successor.
  if (main && main->camera_ == this) main->camera_ = nullptr;
}

}  // namespace airport
