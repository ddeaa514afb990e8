/*
 * Places both arrows afresh in every late frame from the current positions of their nodes; only
 * the pointer's last heading carries over.
 */
#include "game/tutorial/TutorialArrows.h"

#include <glm/geometric.hpp>

#include "platform/core/Node.h"

namespace airport {

void TargetArrow::Describe(TypeBuilder<TargetArrow>& t) {
  t.Field<&TargetArrow::target>("target");
  t.Field<&TargetArrow::height>("height");
  t.Check(&TargetArrow::CheckData);
}

std::string TargetArrow::CheckData(const TargetArrow& arrow) {
  return arrow.target ? "" : "target: the node the arrow hovers over must be set";
}

void TargetArrow::OnLateFrame() { GetNode().SetPosition(target->Position() + glm::vec3(0.0f, height, 0.0f)); }

void PointerArrow::Describe(TypeBuilder<PointerArrow>& t) {
  t.Field<&PointerArrow::feet>("feet");
  t.Field<&PointerArrow::target>("target");
  t.Check(&PointerArrow::CheckData);
}

std::string PointerArrow::CheckData(const PointerArrow& arrow) {
  if (!arrow.feet) return "feet: the node the arrow lies at must be set";
  return arrow.target ? "" : "target: the node the arrow points at must be set";
}

void PointerArrow::OnLateFrame() {
  // Set before the early return below, so the arrow keeps up with the feet even when its heading
  // stays.
  GetNode().SetPosition(feet->Position());
  glm::vec3 towards = target->Position() - feet->Position();
  // Dropping the height keeps the arrow level: an offset of (3, 5, 4) becomes (3, 0, 4), heading
  // (0.6, 0, 0.8). The test below is on a squared length, so 1e-4 means 0.01 units.
  towards.y = 0.0f;
  // Standing on the target there is no way to point: keep the last heading.
  if (glm::dot(towards, towards) < 1e-4f) return;
  GetNode().SetRotation(LookRotation(glm::normalize(towards)));
}

}  // namespace airport
