#include "platform/render/Meshes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace airport::render {
namespace {

std::uint16_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
  const auto index = static_cast<std::uint16_t>(m.VertexCount());
  m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  return index;
}

// A flat four-cornered face; the corners go counter-clockwise around the normal.
void AddFace(MeshData& m, const glm::vec3& n, const glm::vec3 (&corners)[4]) {
  std::uint16_t i[4];
  for (int k = 0; k < 4; ++k) i[k] = AddVertex(m, corners[k], n);
  m.indices.insert(m.indices.end(), {i[0], i[1], i[2], i[0], i[2], i[3]});
}

}  // namespace

MeshData BuildBox() {
  MeshData m;
  // Each face from its normal and two axes u, v with u x v = n.
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * 0.5f;
    AddFace(m, n, {c + (-u - v) * 0.5f, c + (u - v) * 0.5f, c + (u + v) * 0.5f, c + (v - u) * 0.5f});
  }
  return m;
}

MeshData BuildTube(int segments) {
  MeshData m;
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  // Side: a ring of vertex pairs with outward normals.
  for (int s = 0; s <= segments; ++s) {
    const float a = step * static_cast<float>(s);
    const glm::vec3 n{std::cos(a), 0.0f, std::sin(a)};
    AddVertex(m, n * 0.5f + glm::vec3(0, -0.5f, 0), n);
    AddVertex(m, n * 0.5f + glm::vec3(0, 0.5f, 0), n);
  }
  for (int s = 0; s < segments; ++s) {
    const auto b = static_cast<std::uint16_t>(2 * s);
    // Angle grows from +x towards +z: counter-clockwise seen from outside is bottom, top, next top.
    m.indices.insert(m.indices.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 3),
                                       b, static_cast<std::uint16_t>(b + 3), static_cast<std::uint16_t>(b + 2)});
  }
  return m;
}

MeshData BuildCylinder(int segments) {
  MeshData m = BuildTube(segments);
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  for (float side : {1.0f, -1.0f}) {
    const glm::vec3 n{0.0f, side, 0.0f};
    const std::uint16_t centre = AddVertex(m, n * 0.5f, n);
    const std::uint16_t first = static_cast<std::uint16_t>(m.VertexCount());
    for (int s = 0; s <= segments; ++s) {
      const float a = step * static_cast<float>(s);
      AddVertex(m, glm::vec3(std::cos(a) * 0.5f, side * 0.5f, std::sin(a) * 0.5f), n);
    }
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(first + s), b = static_cast<std::uint16_t>(first + s + 1);
      if (side > 0)
        m.indices.insert(m.indices.end(), {centre, b, a});
      else
        m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
  return m;
}

namespace {

// Rings of a sphere of diameter 1 from its top pole down to `lowest` (radians from the top): the
// whole sphere at pi, the top half at pi / 2.
MeshData BuildSpherePart(int rings, int segments, float lowest) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float polar = lowest * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
      AddVertex(m, n * 0.5f, n);
    }
  }
  const bool reachesBottom = lowest >= glm::pi<float>() - 1e-4f;
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto top = static_cast<std::uint16_t>(r * row + s), bottom = static_cast<std::uint16_t>((r + 1) * row + s);
      // At the poles one of the two triangles has no area.
      if (r > 0) m.indices.insert(m.indices.end(), {top, static_cast<std::uint16_t>(top + 1), static_cast<std::uint16_t>(bottom + 1)});
      if (r < rings - 1 || !reachesBottom) m.indices.insert(m.indices.end(), {top, static_cast<std::uint16_t>(bottom + 1), bottom});
    }
  return m;
}

}  // namespace

MeshData BuildSphere(int rings, int segments) { return BuildSpherePart(rings, segments, glm::pi<float>()); }

MeshData BuildDome(int rings, int segments) { return BuildSpherePart(rings, segments, glm::half_pi<float>()); }

MeshData BuildQuad() {
  MeshData m;
  AddFace(m, {0, 1, 0}, {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
  return m;
}

}  // namespace airport::render
