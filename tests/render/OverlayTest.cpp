#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/render/Overlay.h"

namespace airport::render {
namespace {

// The rounded fill's signed distance inside the box's edge, as its fragment shader works it out.
float InsideRounded(glm::vec2 fromCentre, const glm::vec4& box) {
  const glm::vec2 q = glm::abs(fromCentre) - glm::vec2(box) + box.z;
  return box.z - glm::length(glm::max(q, glm::vec2(0.0f))) - std::min(std::max(q.x, q.y), 0.0f);
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const auto side = [](glm::vec2 from, glm::vec2 to, glm::vec2 at) {
    return (to.x - from.x) * (at.y - from.y) - (to.y - from.y) * (at.x - from.x);
  };
  const float ab = side(a, b, p), bc = side(b, c, p), ca = side(c, a, p);
  return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// A rounded box is drawn as pieces: every pixel of it exactly once, the plain pieces only where the
// rounded fill would have covered the pixel fully, and each rounded piece with the whole box's
// place and size, so that its rim comes out as one box's would.
TEST(Overlay, ARoundedBoxIsAPlainMiddleInARoundedRim) {
  struct Case {
    const char* what;
    glm::vec2 min, max;
    float radius;
    int pieces;
  } cases[] = {
      {"a button", {10.3f, 20.6f}, {170.7f, 80.2f}, 14.0f, 11},
      {"square corners", {5.0f, 5.0f}, {60.0f, 30.0f}, 0.0f, 5},
      {"corners no wider than the rim", {5.0f, 5.0f}, {60.0f, 30.0f}, 1.5f, 5},
      {"a pill: the radius is half the height", {0.0f, 0.0f}, {100.0f, 20.0f}, 10.0f, 1},
      {"a radius past half the height", {0.0f, 0.0f}, {100.0f, 20.0f}, 40.0f, 1},
      {"narrower than two rims", {0.0f, 0.0f}, {3.5f, 50.0f}, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlay overlay;
    overlay.RoundedBox(c.min, c.max, c.radius, {0.2f, 0.4f, 0.6f, 0.8f});
    const auto& v = overlay.Vertices();
    ASSERT_EQ(v.size(), static_cast<std::size_t>(c.pieces) * 6);
    EXPECT_LE(overlay.Runs().size(), 2u) << "a box costs at most two calls";
    const glm::vec2 centre = (c.min + c.max) * 0.5f, half = (c.max - c.min) * 0.5f;
    const glm::vec4 box{half, std::min({c.radius, half.x, half.y}), 0.0f};
    for (const OverlayVertex& corner : v) {
      EXPECT_EQ(corner.box, box);
      EXPECT_NEAR(glm::distance(corner.uv, corner.position - centre), 0.0f, 1e-4f);
    }
    auto fillAt = [&](std::size_t vertex) {
      for (const OverlayRun& run : overlay.Runs())
        if (vertex >= run.first && vertex < run.first + run.count) return run.fill;
      return Fill::Text;  // in no run: the check below fails on it
    };
    // Points between pixel centres and piece edges, over the box and a little around it.
    int covered = 0;
    for (float y = c.min.y - 2.0f; y < c.max.y + 2.0f; y += 0.37f)
      for (float x = c.min.x - 2.0f; x < c.max.x + 2.0f; x += 0.37f) {
        const glm::vec2 p{x + 0.0113f, y + 0.0071f};
        int hits = 0;
        for (std::size_t t = 0; t < v.size(); t += 3) {
          if (!InTriangle(p, v[t].position, v[t + 1].position, v[t + 2].position)) continue;
          ++hits;
          const Fill fill = fillAt(t);
          EXPECT_TRUE(fill == Fill::Solid || fill == Fill::Rounded);
          if (fill == Fill::Solid) {
            EXPECT_GE(InsideRounded(p - centre, box), kRoundedRim - 1e-3f) << p.x << ", " << p.y;
          }
        }
        const bool inside = p.x > c.min.x && p.x < c.max.x && p.y > c.min.y && p.y < c.max.y;
        EXPECT_EQ(hits, inside ? 1 : 0) << p.x << ", " << p.y;
        covered += hits;
      }
    EXPECT_GT(covered, 0);
  }
}

}  // namespace
}  // namespace airport::render
