#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Quad };

template <>
struct EnumNames<ShapeKind> {
  static constexpr const char* names[] = {"box", "cylinder", "sphere", "capsule", "quad"};
};

// What a node looks like: one simple solid in one colour, placed in the node's own space. Pure
// designer data, so that headless runs load the same scenes; only the window draws it.
//
// Sizes are full extents along the node's x, y and z: a box of size (1, 2, 1) is 2 tall; a
// cylinder or capsule stands along y with diameter size.x; a sphere fits in the size; a quad lies
// flat in the node's x-z plane, facing up, with size.x by size.z.
//
// A box marked `cutAway` is a wall that comes down to a kerb while it stands between the camera
// and what the camera looks at, so that walking up to it never hides the player.
class Shape final : public Component {
public:
  static constexpr const char* kTypeName = "Shape";
  static void Describe(TypeBuilder<Shape>& t);

  ShapeKind kind = ShapeKind::Box;
  Color colour{1.0f, 1.0f, 1.0f, 1.0f};  // alpha below 1 draws see-through, after the solids
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};  // centre in the node's space
  bool castsShadow = true;
  bool cutAway = false;

private:
  static std::string CheckData(const Shape& shape);
};

// The render layer's designer types: shapes, interface canvases and their layout (for scenes
// loaded with or without a window).
void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace airport
