#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

#include "platform/render/Font.h"

namespace airport::render {

// How the overlay's fragment shader fills a quad.
enum class Fill : int { Solid = 0, Text = 1, Disc = 2, Ring = 3, Rounded = 4 };
inline constexpr int kFillCount = 5;

struct OverlayVertex {
  glm::vec2 position;  // framebuffer pixels, origin bottom left
  glm::vec2 uv;        // atlas coordinates for text; pixels from the centre for a rounded box; else 0..1
  glm::vec4 colour;
  glm::vec4 box;       // rounded box: half width, half height, corner radius (pixels)
};

// How far inside a rounded box's straight edges, in pixels, its fill surely covers whole pixels:
// the rounded fill blurs its edge over about one pixel, two near a corner.
inline constexpr float kRoundedRim = 2.0f;

// Vertices in a row that share one fill, drawn in one call.
struct OverlayRun {
  Fill fill;
  std::size_t first, count;
};

// The 2D batch drawn over the scene: world labels first, then the interface, in the order added.
// Rebuilt every frame into the same storage.
class Overlay {
public:
  void Clear() {
    vertices_.clear();
    runs_.clear();
  }
  // A filled rectangle, or the disc or ring inscribed in it.
  void Quad(glm::vec2 min, glm::vec2 max, const glm::vec4& colour, Fill fill = Fill::Solid);
  // A rectangle with round corners of `radius` pixels (at most half the shorter side): a plain
  // filled middle inside a rim drawn with the rounded fill.
  void RoundedBox(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& colour);
  // One or more lines of text whose first baseline starts at `pen`; `size` is the font size in
  // pixels. `align` 0 starts each line at pen.x, 0.5 centres it on pen.x, 1 ends it there.
  void Text(const Font& font, std::string_view text, glm::vec2 pen, float size, float align, const glm::vec4& colour);

  const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
  // The vertices in the order added, cut where the fill changes.
  const std::vector<OverlayRun>& Runs() const { return runs_; }

private:
  void Begin(Fill fill);  // before the corners of a quad
  void Corner(glm::vec2 p, glm::vec2 uv, const glm::vec4& colour, const glm::vec4& box = glm::vec4(0.0f));
  // A part of the rounded box `box` about `centre`: its corners carry their place from the centre.
  void BoxPiece(glm::vec2 min, glm::vec2 max, glm::vec2 centre, const glm::vec4& colour, const glm::vec4& box, Fill fill);
  std::vector<OverlayVertex> vertices_;  // six per quad
  std::vector<OverlayRun> runs_;
};

}  // namespace airport::render
