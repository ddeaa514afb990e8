#pragma once

#include <cstdint>
#include <vector>

namespace airport::render {

// A triangle mesh of unit size, centred at the origin: position and normal per vertex, and
// triangles wound counter-clockwise seen from outside in right-handed terms (so they appear
// clockwise through a camera of the scene's left-handed axes).
struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz
  std::vector<std::uint16_t> indices;

  std::size_t VertexCount() const { return vertices.size() / 6; }
};

MeshData BuildBox();                     // 1 x 1 x 1
MeshData BuildCylinder(int segments);    // diameter 1, height 1, along y
MeshData BuildTube(int segments);        // that cylinder's side, open at both ends
MeshData BuildSphere(int rings, int segments);  // diameter 1
MeshData BuildDome(int rings, int segments);    // the top half of that sphere, open below
MeshData BuildQuad();                    // 1 x 1 in the x-z plane, facing +y

}  // namespace airport::render
