#pragma once

#include <vector>

#include "platform/render/UiLayout.h"

namespace airport {
class World;
}

namespace airport::render {

class Font;
class Overlay;
struct RenderView;

// Lays out every canvas of the world and adds what its widgets show to the overlay: world canvases
// first, the farthest first, then screen canvases by their order. Images draw their sprite
// ("circle", "ring", "rounded" or, for any other name, a plain rectangle) in their colour, tinted
// by a colour written after the name ("rounded#2F9E44": red, green, blue in hex); a fill
// image shows the left part given by its fill amount; labels centre their text in their box.
//
// World canvases (signs, price labels) stay whole on the screen and clear of the top bar (what
// the screen canvases pin to the screen's top edge): one that would run over an edge is moved
// back in, and shrunk if it is bigger than the room there. One that has to be moved by more than
// its own size (a small one: a tenth of the screen) fades out over as much again, so that a sign
// slides along the edge and then goes, never jumps.
class InterfacePainter {
public:
  void Paint(const World& world, const RenderView& view, const Font& font, Overlay& overlay);

private:
  struct Placed {
    const UiCanvas* canvas;
    UiBox box;
    float scale;  // pixels per canvas unit
    float depth;  // distance in front of the eye, for world canvases
    float opacity;
  };
  void Collect(const Node& node, const RenderView& view);
  // The room world canvases keep to, from the screen canvases collected.
  UiBox FreeArea(glm::vec2 screen) const;
  static void KeepInside(Placed& placed, const UiBox& room, glm::vec2 screen);
  std::vector<Placed> placed_;  // reused every frame
};

}  // namespace airport::render
