#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera: it looks along its node's forward axis, with its node's up axis up.
// Points are told three ways:
//   world     scene coordinates;
//   screen    pixels from the bottom left corner of the screen (the world's MainCamera screen size);
//   viewport  fractions of the screen's width and height, (0, 0) bottom left to (1, 1) top right.
// In screen and viewport points z is the depth: the distance in front of the camera along its
// forward axis, in world units.
class Camera final : public Component {
public:
  static constexpr const char* kTypeName = "Camera";
  static void Describe(TypeBuilder<Camera>& t);

  // --- where it is ---
  glm::vec3 Position() const { return GetNode().Position(); }
  glm::quat Rotation() const { return GetNode().Rotation(); }
  glm::vec3 Forward() const { return GetNode().Forward(); }
  glm::vec3 Up() const { return GetNode().Up(); }

  // --- screen ---
  glm::vec2 ScreenSize() const;
  float Aspect() const;  // width over height

  // --- conversions ---
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  void OnEnabled() override;
  void OnDisabled() override;

  // --- designer data ---
  float fieldOfView = 40.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool isMain = false;  // the world's main camera (the one the game's view and input go through)

private:
  static std::string CheckData(const Camera& camera);
};

}  // namespace airport
