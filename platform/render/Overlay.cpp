#include "platform/render/Overlay.h"

#include <algorithm>

namespace airport::render {

void Overlay::Begin(Fill fill) {
  if (runs_.empty() || runs_.back().fill != fill) runs_.push_back({fill, vertices_.size(), 0});
  runs_.back().count += 6;
}

void Overlay::Corner(glm::vec2 p, glm::vec2 uv, const glm::vec4& colour, const glm::vec4& box) {
  vertices_.push_back({p, uv, colour, box});
}

void Overlay::Quad(glm::vec2 min, glm::vec2 max, const glm::vec4& colour, Fill fill) {
  Begin(fill);
  Corner(min, {0, 0}, colour);
  Corner({max.x, min.y}, {1, 0}, colour);
  Corner(max, {1, 1}, colour);
  Corner(min, {0, 0}, colour);
  Corner(max, {1, 1}, colour);
  Corner({min.x, max.y}, {0, 1}, colour);
}

void Overlay::RoundedBox(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& colour) {
  const glm::vec2 half = (max - min) * 0.5f, centre = min + half;
  const glm::vec4 box{half, std::clamp(radius, 0.0f, std::min(half.x, half.y)), 0.0f};
  // Only the rim needs the rounded fill; a software renderer pays several times more for it than
  // for the plain fill, which draws the same wherever the rounded one covers a pixel fully: at
  // least kRoundedRim inside a straight edge and clear of the corners.
  const float corner = std::max(box.z, kRoundedRim);
  if (half.x <= corner || half.y <= corner) {
    BoxPiece(min, max, centre, colour, box, Fill::Rounded);
    return;
  }
  const float x[6] = {min.x, min.x + kRoundedRim, min.x + corner, max.x - corner, max.x - kRoundedRim, max.x};
  const float y[6] = {min.y, min.y + kRoundedRim, min.y + corner, max.y - corner, max.y - kRoundedRim, max.y};
  // Rows from the bottom: the pieces share their edges exactly, so that every pixel is drawn once.
  // The plain ones first and the rounded ones after, so that a box costs two runs, not eleven.
  BoxPiece({x[2], y[1]}, {x[3], y[2]}, centre, colour, box, Fill::Solid);
  BoxPiece({x[1], y[2]}, {x[4], y[3]}, centre, colour, box, Fill::Solid);
  BoxPiece({x[2], y[3]}, {x[3], y[4]}, centre, colour, box, Fill::Solid);
  BoxPiece({x[0], y[0]}, {x[5], y[1]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[0], y[1]}, {x[2], y[2]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[3], y[1]}, {x[5], y[2]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[0], y[2]}, {x[1], y[3]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[4], y[2]}, {x[5], y[3]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[0], y[3]}, {x[2], y[4]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[3], y[3]}, {x[5], y[4]}, centre, colour, box, Fill::Rounded);
  BoxPiece({x[0], y[4]}, {x[5], y[5]}, centre, colour, box, Fill::Rounded);
}

void Overlay::BoxPiece(glm::vec2 min, glm::vec2 max, glm::vec2 centre, const glm::vec4& colour, const glm::vec4& box,
                       Fill fill) {
  if (max.x <= min.x || max.y <= min.y) return;  // a rim as wide as the corner leaves empty rows
  const glm::vec2 corners[6] = {min, {max.x, min.y}, max, min, max, {min.x, max.y}};
  Begin(fill);
  for (const glm::vec2& c : corners) Corner(c, c - centre, colour, box);
}

void Overlay::Text(const Font& font, std::string_view text, glm::vec2 pen, float size, float align,
                   const glm::vec4& colour) {
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    float x = pen.x - font.Measure(line) * size * align;
    for (std::size_t i = 0; i < line.size();) {
      const Font::Glyph& g = font.Find(Font::NextCodepoint(line, i));
      if (g.x1 > g.x0) {
        const glm::vec2 a{x + g.x0 * size, pen.y + g.y0 * size}, b{x + g.x1 * size, pen.y + g.y1 * size};
        // The atlas rows run downwards, the screen's upwards.
        Begin(Fill::Text);
        Corner(a, {g.u0, g.v1}, colour);
        Corner({b.x, a.y}, {g.u1, g.v1}, colour);
        Corner(b, {g.u1, g.v0}, colour);
        Corner(a, {g.u0, g.v1}, colour);
        Corner(b, {g.u1, g.v0}, colour);
        Corner({a.x, b.y}, {g.u0, g.v0}, colour);
      }
      x += g.advance * size;
    }
    pen.y -= font.LineHeight() * size;
    lineStart = lineEnd + 1;
  }
}

}  // namespace airport::render
