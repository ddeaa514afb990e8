#include "platform/render/InterfacePainter.h"

#include <glm/common.hpp>

#include <algorithm>
#include <string_view>

#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderView.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace airport::render {
namespace {

// "rounded#2F9E44": the shape before the '#', tinted by the six hex digits after it. A tint that is
// not six hex digits leaves the colour as it is.
struct SpriteLook {
  std::string_view shape;
  glm::vec3 tint{1.0f};
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

SpriteLook ReadSprite(std::string_view sprite) {
  const std::size_t hash = sprite.find('#');
  SpriteLook look{sprite.substr(0, hash)};
  if (hash == std::string_view::npos) return look;
  const std::string_view hex = sprite.substr(hash + 1);
  if (hex.size() != 6) return look;
  glm::vec3 tint;
  for (int channel = 0; channel < 3; ++channel) {
    const int high = HexDigit(hex[2 * channel]), low = HexDigit(hex[2 * channel + 1]);
    if (high < 0 || low < 0) return look;
    tint[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  look.tint = tint;
  return look;
}

void PaintImage(const Image& image, float fill, const UiBox& box, float opacity, float scale, Overlay& overlay) {
  const SpriteLook sprite = ReadSprite(image.Sprite());
  glm::vec4 colour = image.Colour() * glm::vec4(sprite.tint, 1.0f);
  colour.a *= opacity;
  if (colour.a <= 0.0f || fill <= 0.0f) return;
  glm::vec2 max = box.max;
  max.x = box.min.x + (box.max.x - box.min.x) * fill;
  if (sprite.shape == "circle")
    overlay.Quad(box.min, max, colour, Fill::Disc);
  else if (sprite.shape == "ring")
    overlay.Quad(box.min, max, colour, Fill::Ring);
  else if (sprite.shape == "rounded")
    overlay.RoundedBox(box.min, max, 14.0f * scale, colour);
  else
    overlay.Quad(box.min, max, colour, Fill::Solid);
}

// How far inside the screen's edges world canvases keep, and how far at least one is moved before
// it fades, as parts of the screen's shorter side.
constexpr float kEdgeMargin = 0.012f;
constexpr float kHoldOnScreen = 0.1f;

// Whether a rect hangs from the top edge of its parent and nowhere else.
bool PinnedToTop(const UiRect& rect) { return rect.anchorMin.y >= 1.0f && rect.anchorMax.y >= 1.0f; }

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
    placed_.push_back({canvas, UiBox{{0.0f, 0.0f}, screen}, ui_layout::ScreenScale(*canvas, screen), 0.0f, 1.0f});
    return;
  }
  // A world canvas faces the screen, centred where its node appears, at the size its distance gives.
  const glm::vec4 clip = view.projection * view.view * glm::vec4(node.Position(), 1.0f);
  if (clip.w <= 0.01f) return;  // behind the eye
  const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
  const float pixelsPerMetre = view.projection[1][1] * 0.5f * screen.y / clip.w;
  const float scale = canvas->worldUnitSize * pixelsPerMetre;
  const glm::vec2 half = canvas->referenceSize * scale * 0.5f;
  placed_.push_back({canvas, UiBox{at - half, at + half}, scale, clip.w, 1.0f});
}

UiBox InterfacePainter::FreeArea(glm::vec2 screen) const {
  const float margin = kEdgeMargin * std::min(screen.x, screen.y);
  UiBox room{glm::vec2(margin), screen - margin};
  for (const Placed& p : placed_) {
    if (p.canvas->worldSpace) continue;
    for (const Node* child : p.canvas->GetNode().Children()) {
      const UiRect* rect = child->GetComponent<UiRect>();
      if (!child->ActiveInHierarchy() || !rect || !PinnedToTop(*rect)) continue;
      room.max.y = std::min(room.max.y, ui_layout::Place(rect, p.box, p.scale).min.y - margin);
    }
  }
  return room;
}

void InterfacePainter::KeepInside(Placed& placed, const UiBox& room, glm::vec2 screen) {
  const glm::vec2 size = placed.box.Size(), roomSize = glm::max(room.Size(), glm::vec2(1.0f));
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const float shrink = std::min({1.0f, roomSize.x / size.x, roomSize.y / size.y});
  const glm::vec2 centre = (placed.box.min + placed.box.max) * 0.5f, half = size * shrink * 0.5f;
  const glm::vec2 moved = glm::clamp(centre, room.min + half, glm::max(room.max - half, room.min + half));
  placed.box = UiBox{moved - half, moved + half};
  placed.scale *= shrink;
  // Moved by up to its size (a small one: a tenth of the screen) it shows whole; from there it fades
  // out by the time it has moved twice that.
  const glm::vec2 hold = glm::max(half * 2.0f, glm::vec2(kHoldOnScreen * std::min(screen.x, screen.y)));
  const glm::vec2 push = glm::abs(moved - centre) / hold;
  placed.opacity = std::clamp(2.0f - std::max(push.x, push.y), 0.0f, 1.0f);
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
  const glm::vec2 screen{static_cast<float>(view.width), static_cast<float>(view.height)};
  const UiBox room = FreeArea(screen);
  for (Placed& p : placed_)
    if (p.canvas->worldSpace) KeepInside(p, room, screen);
  const ComponentType& imageType = ComponentTypeOf<Image>();
  const ComponentType& fillType = ComponentTypeOf<FillImage>();
  const ComponentType& labelType = ComponentTypeOf<TextLabel>();
  for (const Placed& p : placed_) {
    if (p.opacity <= 0.0f) continue;
    // The canvas node's own box is the placed one; its rect, if any, sizes the children.
    ui_layout::Walk(p.canvas->GetNode(), p.box, p.scale, p.opacity,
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
