/*
 * Turns a node's box into world space and keeps it entered in the world's Navigation, as floor or
 * obstacle, while it is enabled.
 */
#include "platform/nav/NavShapes.h"

#include "platform/core/World.h"
#include "platform/nav/Navigation.h"

namespace airport {

NavBox NavShape::WorldBox() const {
  const Node& node = GetNode();
  // The absolute value keeps half sizes from going negative under mirroring: size 2 at scale -3
  // gives 3.
  return NavBox{node.TransformPoint(center), 0.5f * glm::abs(size * node.LossyScale()), node.Rotation()};
}

void NavShape::OnEnabled() {
  if (Navigation* navigation = GetWorld().Shared<Navigation>()) navigation->AddShape(*this, IsFloor());
}

void NavShape::OnDisabled() {
  if (Navigation* navigation = GetWorld().Shared<Navigation>()) navigation->RemoveShape(*this, IsFloor());
}

std::string NavShape::CheckBox(const NavShape& shape) {
  const glm::vec3& s = shape.size;
  if (!(s.x > 0.0f && s.z > 0.0f && s.y >= 0.0f)) return "size: the box needs a width and a depth above 0 and a height of 0 or more";
  return "";
}

}  // namespace airport
