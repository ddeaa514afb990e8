/*
 * Checks generated meshes by their geometry: positions and normals are read straight from the
 * interleaved vertex array, triangles through the index array. One test runs the same checks over
 * a table of meshes, comparing winding, normals and size; the other looks at the dome's vertices
 * alone. Both take the origin as the centre, so half sizes and directions from the origin serve as
 * expected values.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Meshes.h"

namespace airport::render {
namespace {

// A vertex is six floats, position first and normal after it: vertex 2 has its position at floats
// 12 to 14 and its normal at 15 to 17.
glm::vec3 Vertex(const MeshData& m, std::size_t i) { return {m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]}; }
glm::vec3 Normal(const MeshData& m, std::size_t i) {
  return {m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]};
}

// Every triangle faces outwards (so culling keeps the outside) and its vertex normals agree.
TEST(Meshes, TrianglesFaceOutwardsAndFitTheUnitSize) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 extent;
  } cases[] = {
      {"box", BuildBox(), {0.5f, 0.5f, 0.5f}},
      {"cylinder", BuildCylinder(20), {0.5f, 0.5f, 0.5f}},
      {"tube", BuildTube(8), {0.5f, 0.5f, 0.5f}},
      {"sphere", BuildSphere(10, 20), {0.5f, 0.5f, 0.5f}},
      {"dome", BuildDome(4, 12), {0.5f, 0.5f, 0.5f}},
      {"quad", BuildQuad(), {0.5f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    const MeshData& m = c.mesh;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    glm::vec3 reach(0.0f);
    for (std::size_t v = 0; v < m.VertexCount(); ++v) reach = glm::max(reach, glm::abs(Vertex(m, v)));
    EXPECT_NEAR(glm::distance(reach, c.extent), 0.0f, 1e-5f) << c.name;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const glm::vec3 a = Vertex(m, m.indices[t]), b = Vertex(m, m.indices[t + 1]), d = Vertex(m, m.indices[t + 2]);
      // The cross product's length is twice the triangle's area and its direction follows the
      // winding, so swapping two indices would flip its sign and fail the checks below.
      const glm::vec3 face = glm::cross(b - a, d - a);
      EXPECT_GT(glm::length(face), 1e-6f) << c.name << " triangle " << t / 3 << " has no area";
      EXPECT_GT(glm::dot(face, Normal(m, m.indices[t])), 0.0f) << c.name << " triangle " << t / 3;
      if (c.extent.y > 0.0f) {  // a closed solid: outwards is away from the centre
        EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << c.name << " triangle " << t / 3;
      }
    }
  }
}

TEST(Meshes, ADomeIsTheTopHalfOfTheSphere) {
  const MeshData dome = BuildDome(4, 12);
  float lowest = 1.0f;
  for (std::size_t v = 0; v < dome.VertexCount(); ++v) {
    lowest = std::min(lowest, Vertex(dome, v).y);
    EXPECT_NEAR(glm::length(Vertex(dome, v)), 0.5f, 1e-5f);
  }
  EXPECT_NEAR(lowest, 0.0f, 1e-6f) << "open at the equator, where a capsule's body ends";
}

}  // namespace
}  // namespace airport::render
