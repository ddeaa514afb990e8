/*
 * Names a shape's fields for designer data, attaches a check on their values, and registers the
 * shape, canvas and rectangle types with the component registry.
 */
#include "platform/render/Shape.h"

#include "platform/render/UiLayout.h"

namespace airport {

void Shape::Describe(TypeBuilder<Shape>& t) {
  t.Field<&Shape::kind>("kind");
  t.Field<&Shape::colour>("colour");
  t.Field<&Shape::size>("size");
  t.Field<&Shape::offset>("offset");
  t.Field<&Shape::castsShadow>("castsShadow");
  t.Field<&Shape::cutAway>("cutAway");
  t.Check(&Shape::CheckData);
}

// The first broken rule decides the message. An extent of zero passes, so flat shapes are allowed.
std::string Shape::CheckData(const Shape& shape) {
  if (shape.size.x < 0.0f || shape.size.y < 0.0f || shape.size.z < 0.0f) return "size: no extent may be negative";
  for (int i = 0; i < 4; ++i)
    if (shape.colour[i] < 0.0f || shape.colour[i] > 1.0f) return "colour: each channel lies in 0..1";
  if (shape.cutAway && shape.kind != ShapeKind::Box) return "cutAway: only a box is cut down";
  return "";
}

void RegisterRenderTypes(ComponentRegistry& registry) {
  registry.Register<Shape>();
  registry.Register<UiCanvas>();
  registry.Register<UiRect>();
}

}  // namespace airport
