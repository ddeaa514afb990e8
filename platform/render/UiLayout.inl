#pragma once

#include "platform/ui/PanelGroup.h"

namespace airport::ui_layout {

template <typename Visit>
void Walk(const Node& node, const UiBox& parent, float scale, float opacity, Visit&& visit) {
  if (!node.ActiveInHierarchy()) return;
  const UiRect* rect = nullptr;
  for (const auto& c : node.Components()) {
    if (&c->Type() == &ComponentTypeOf<UiRect>())
      rect = static_cast<const UiRect*>(c.get());
    else if (&c->Type() == &ComponentTypeOf<PanelGroup>() && c->Enabled())
      opacity *= static_cast<const PanelGroup&>(*c).Opacity();
  }
  UiBox box = Place(rect, parent, scale);
  // A node's scale grows its box about the centre, and everything in it (a pulse, a bounce).
  const glm::vec2 grow{node.LocalScale()};
  if (grow != glm::vec2(1.0f)) {
    const glm::vec2 centre = (box.min + box.max) * 0.5f, half = box.Size() * 0.5f * grow;
    box = UiBox{centre - half, centre + half};
    scale *= grow.y;
  }
  visit(node, box, scale, opacity);
  for (const Node* child : node.Children()) Walk(*child, box, scale, opacity, visit);
}

}  // namespace airport::ui_layout
