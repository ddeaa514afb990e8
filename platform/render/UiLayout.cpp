/*
 * Turns anchored interface rectangles into pixel boxes and finds the button that a press lands on.
 * ScreenScale gives the pixels per canvas unit and Place puts one node inside its parent's box.
 * ButtonAt gathers the canvases, sorts them by order and walks the screen ones, so that what is
 * visited later replaces what was found before. The CheckData functions return an empty text for
 * usable settings and a message otherwise.
 */
#include "platform/render/UiLayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace airport {

void UiCanvas::Describe(TypeBuilder<UiCanvas>& t) {
  t.Field<&UiCanvas::referenceSize>("referenceSize");
  t.Field<&UiCanvas::worldSpace>("worldSpace");
  t.Field<&UiCanvas::worldUnitSize>("worldUnitSize");
  t.Field<&UiCanvas::order>("order");
  t.Check(&UiCanvas::CheckData);
}

std::string UiCanvas::CheckData(const UiCanvas& canvas) {
  if (canvas.referenceSize.x < 1.0f || canvas.referenceSize.y < 1.0f) return "referenceSize: both sides must be 1 or more";
  if (canvas.worldUnitSize <= 0.0f) return "worldUnitSize: must be above 0";
  return "";
}

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field<&UiRect::anchorMin>("anchorMin");
  t.Field<&UiRect::anchorMax>("anchorMax");
  t.Field<&UiRect::offsetMin>("offsetMin");
  t.Field<&UiRect::offsetMax>("offsetMax");
  t.Check(&UiRect::CheckData);
}

std::string UiRect::CheckData(const UiRect& rect) {
  for (int i = 0; i < 2; ++i) {
    // The three tests together keep both anchors within 0..1 on this axis; i is 0 for x and 1 for
    // y.
    if (rect.anchorMin[i] < 0.0f || rect.anchorMax[i] > 1.0f || rect.anchorMin[i] > rect.anchorMax[i])
      return "anchorMin, anchorMax: each must lie in 0..1 with min <= max";
  }
  return "";
}

namespace ui_layout {

float ScreenScale(const UiCanvas& canvas, glm::vec2 screen) {
  // The smaller ratio wins so that neither side overflows: 540 x 960 in a 1920 x 1080 window gives
  // min(3.56, 1.125) = 1.125.
  return std::min(screen.x / canvas.referenceSize.x, screen.y / canvas.referenceSize.y);
}

UiBox Place(const UiRect* rect, const UiBox& parent, float scale) {
  if (!rect) return parent;
  const glm::vec2 size = parent.Size();
  // With a 1080 x 1920 parent at 0,0, scale 2 and the default rect, the anchors give 540,960 and
  // the offsets -100 and +100 pixels: a box from 440,860 to 640,1060.
  return UiBox{parent.min + rect->anchorMin * size + rect->offsetMin * scale,
               parent.min + rect->anchorMax * size + rect->offsetMax * scale};
}

namespace {

void CollectCanvases(const Node& node, std::vector<const UiCanvas*>& out) {
  if (!node.ActiveInHierarchy()) return;
  // A disabled canvas is looked through, so enabled canvases below it still count.
  if (const UiCanvas* canvas = node.GetComponent<UiCanvas>(); canvas && canvas->Enabled()) {
    out.push_back(canvas);
    return;  // a canvas inside a canvas is part of it
  }
  for (const Node* child : node.Children()) CollectCanvases(*child, out);
}

bool IsDrawnWidget(const Node& node) {
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    const ComponentType* type = &c->Type();
    if (type == &ComponentTypeOf<Image>() || type == &ComponentTypeOf<FillImage>() ||
        type == &ComponentTypeOf<TextLabel>() || type == &ComponentTypeOf<Button>())
      return true;
  }
  return false;
}

}  // namespace

Button* ButtonAt(const World& world, glm::vec2 screen, glm::vec2 screenSize) {
  std::vector<const UiCanvas*> canvases;
  for (const Node* root : world.Roots())
    if (root->IsLive()) CollectCanvases(*root, canvases);
  // Stable, so canvases of equal order keep their tree order.
  std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) { return a->order < b->order; });
  // The topmost thing drawn under the point takes the press, and gives it to its button: the
  // button's own node or the nearest one above it (a label on a button clicks the button).
  const Node* top = nullptr;
  const Node* topCanvas = nullptr;
  for (const UiCanvas* canvas : canvases) {
    if (canvas->worldSpace) continue;
    Walk(canvas->GetNode(), UiBox{{0.0f, 0.0f}, screenSize}, ScreenScale(*canvas, screenSize), 1.0f,
         [&](const Node& node, const UiBox& box, float, float opacity) {
           // A plain layout node draws nothing and so does not block what lies beneath it.
           if (opacity > 0.0f && IsDrawnWidget(node) && box.Contains(screen)) {
             top = &node;
             topCanvas = &canvas->GetNode();
           }
         });
  }
  // The climb includes the canvas node and stops there.
  for (const Node* n = top; n; n = n == topCanvas ? nullptr : n->Parent())
    if (Button* button = n->GetComponent<Button>(); button && button->IsActiveAndEnabled()) return button;
  return nullptr;
}

}  // namespace ui_layout
}  // namespace airport
