#include "platform/render/InterfacePainter.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderView.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace airport::render {
namespace {

void PaintImage(const Image& image, float fill, const UiBox& box, float opacity, float scale, Overlay& overlay) {
  glm::vec4 colour = image.Colour();
  colour.a *= opacity;
  if (colour.a <= 0.0f || fill <= 0.0f) return;
  glm::vec2 max = box.max;
  max.x = box.min.x + (box.max.x - box.min.x) * fill;
  const std::string& sprite = image.Sprite();
  if (sprite == "circle")
    overlay.Quad(box.min, max, colour, Fill::Disc);
  else if (sprite == "ring")
    overlay.Quad(box.min, max, colour, Fill::Ring);
  else if (sprite == "rounded")
    overlay.RoundedBox(box.min, max, 14.0f * scale, colour);
  else
    overlay.Quad(box.min, max, colour, Fill::Solid);
}

void PaintLabel(const TextLabel& label, const UiBox& box, float opacity, float scale, const Font& font, Overlay& overlay) {
  glm::vec4 colour = label.Colour();
  colour.a *= opacity;
  if (colour.a <= 0.0f || label.Text().empty()) return;
  const float size = label.FontSize() * scale;
  const float height = static_cast<float>(font.LineCount(label.Text()) - 1) * font.LineHeight() + font.Ascent() + font.Descent();
  const glm::vec2 centre = (box.min + box.max) * 0.5f;
  // The first baseline, so that the block from the top line's cap to the last baseline is centred.
  const glm::vec2 pen{centre.x, centre.y + height * size * 0.5f - (font.Ascent() + font.Descent()) * size};
  overlay.Text(font, label.Text(), pen, size, 0.5f, colour);
}

}  // namespace

void InterfacePainter::Collect(const Node& node, const RenderView& view) {
  if (!node.ActiveInHierarchy()) return;
  const UiCanvas* canvas = node.GetComponent<UiCanvas>();
  if (!canvas || !canvas->Enabled()) {
    for (const Node* child : node.Children()) Collect(*child, view);
    return;
  }
  const glm::vec2 screen{static_cast<float>(view.width), static_cast<float>(view.height)};
  if (!canvas->worldSpace) {
    placed_.push_back({canvas, UiBox{{0.0f, 0.0f}, screen}, ui_layout::ScreenScale(*canvas, screen), 0.0f});
    return;
  }
  // A world canvas faces the screen, centred where its node appears, at the size its distance gives.
  const glm::vec4 clip = view.projection * view.view * glm::vec4(node.Position(), 1.0f);
  if (clip.w <= 0.01f) return;  // behind the eye
  const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
  const float pixelsPerMetre = view.projection[1][1] * 0.5f * screen.y / clip.w;
  const float scale = canvas->worldUnitSize * pixelsPerMetre;
  const glm::vec2 half = canvas->referenceSize * scale * 0.5f;
  const UiBox box{at - half, at + half};
  if (box.max.x < 0.0f || box.max.y < 0.0f || box.min.x > screen.x || box.min.y > screen.y) return;
  placed_.push_back({canvas, box, scale, clip.w});
}

void InterfacePainter::Paint(const World& world, const RenderView& view, const Font& font, Overlay& overlay) {
  placed_.clear();
  for (const Node* root : world.Roots())
    if (root->IsLive()) Collect(*root, view);
  std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
    if (a.canvas->worldSpace != b.canvas->worldSpace) return a.canvas->worldSpace;
    if (a.canvas->worldSpace) return a.depth > b.depth;
    return a.canvas->order < b.canvas->order;
  });
  const ComponentType& imageType = ComponentTypeOf<Image>();
  const ComponentType& fillType = ComponentTypeOf<FillImage>();
  const ComponentType& labelType = ComponentTypeOf<TextLabel>();
  for (const Placed& p : placed_) {
    // The canvas node's own box is the placed one; its rect, if any, sizes the children.
    ui_layout::Walk(p.canvas->GetNode(), p.box, p.scale, 1.0f,
                    [&](const Node& node, const UiBox& box, float scale, float opacity) {
      if (opacity <= 0.0f) return;
      for (const auto& c : node.Components()) {
        if (!c->Enabled()) continue;
        const ComponentType* type = &c->Type();
        if (type == &imageType)
          PaintImage(static_cast<const Image&>(*c), 1.0f, box, opacity, scale, overlay);
        else if (type == &fillType)
          PaintImage(static_cast<const FillImage&>(*c), static_cast<const FillImage&>(*c).FillAmount(), box, opacity, scale,
                     overlay);
        else if (type == &labelType)
          PaintLabel(static_cast<const TextLabel&>(*c), box, opacity, scale, font, overlay);
      }
    });
  }
}

}  // namespace airport::render
