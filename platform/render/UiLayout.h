#pragma once

#include <glm/vec2.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

class Button;
class World;

// The top of a tree of interface nodes. A screen canvas covers the window and scales its units so
// that `referenceSize` fits the window whatever its shape (a 540 x 960 design shows at twice the
// size in a 1080 x 1920 window, and whole in a wide one). A world canvas hangs at its node in the
// scene and always faces the camera (price labels over spots); one of its units is `worldUnitSize`
// metres there. Canvases draw in `order`, lowest first; the interface draws over the scene.
class UiCanvas final : public Component {
public:
  static constexpr const char* kTypeName = "UiCanvas";
  static void Describe(TypeBuilder<UiCanvas>& t);

  glm::vec2 referenceSize{540.0f, 960.0f};
  bool worldSpace = false;
  float worldUnitSize = 0.01f;
  int order = 0;

private:
  static std::string CheckData(const UiCanvas& canvas);
};

// Where an interface node sits inside its parent's rectangle: its corners hang from anchor points
// (fractions of the parent's width and height, from the bottom left) and stand `offsetMin` and
// `offsetMax` canvas units away from them. Equal anchors give a fixed-size element pinned to a
// point of the parent (a corner, an edge, the centre); spread anchors stretch it with the parent.
// A node without one fills its parent.
class UiRect final : public Component {
public:
  static constexpr const char* kTypeName = "UiRect";
  static void Describe(TypeBuilder<UiRect>& t);

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 offsetMin{-50.0f, -50.0f};
  glm::vec2 offsetMax{50.0f, 50.0f};

private:
  static std::string CheckData(const UiRect& rect);
};

// A rectangle in pixels, origin bottom left.
struct UiBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 Size() const { return max - min; }
};

namespace ui_layout {

// Pixels per canvas unit of a screen canvas in a window of `screen` pixels.
float ScreenScale(const UiCanvas& canvas, glm::vec2 screen);
// The box of a node with `rect` (or none) inside `parent`, with `scale` pixels per canvas unit.
UiBox Place(const UiRect* rect, const UiBox& parent, float scale);

// Calls visit(node, box, scale, opacity) for `node` and every active node below it, parents
// before children and siblings in order (the order they are drawn in, later ones on top). `scale`
// is the pixels per canvas unit there (nodes' scales multiply it); `opacity` is the product of
// the panel groups from the canvas down.
template <typename Visit>
void Walk(const Node& node, const UiBox& parent, float scale, float opacity, Visit&& visit);

// The button a press at `screen` lands on: the last drawn active, enabled one of every screen
// canvas whose box holds the point and that is not faded out; null when none.
Button* ButtonAt(const World& world, glm::vec2 screen, glm::vec2 screenSize);

}  // namespace ui_layout
}  // namespace airport

#include "platform/render/UiLayout.inl"
