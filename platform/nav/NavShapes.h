#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

// A box in the world: a centre, half its size along its own axes, and its rotation.
struct NavBox {
  glm::vec3 center{0.0f};
  glm::vec3 halfSize{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What the walkable area is built from: boxes set in the scene. `center` and `size` are in the
// node's own space, so the box moves, turns and scales with its node.
class NavShape : public Component {
public:
  NavBox WorldBox() const;

  void OnEnabled() override;
  void OnDisabled() override;

  // --- designer data (read when the walkable area is built) ---
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

protected:
  template <typename T>
  static void DescribeBox(TypeBuilder<T>& t) {
    t.template Field<&T::center>("center");
    t.template Field<&T::size>("size");
    t.Check(+[](const T& shape) { return CheckBox(shape); });
  }
  static std::string CheckBox(const NavShape& shape);

private:
  virtual bool IsFloor() const = 0;
};

// Floor that agents and the player may walk on: the top face of the box.
class NavFloor final : public NavShape {
public:
  static constexpr const char* kTypeName = "NavFloor";
  static void Describe(TypeBuilder<NavFloor>& t) { DescribeBox(t); }

private:
  bool IsFloor() const override { return true; }
};

// Something nobody walks through: a wall, a desk, furniture. It cuts its footprint, widened by the
// agent radius, out of every floor that lies within its height (or an agent's height below it).
class NavObstacle final : public NavShape {
public:
  static constexpr const char* kTypeName = "NavObstacle";
  static void Describe(TypeBuilder<NavObstacle>& t) { DescribeBox(t); }

private:
  bool IsFloor() const override { return false; }
};

}  // namespace airport
