#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace airport {
class Node;
class World;
}  // namespace airport

namespace airport::render {

// The unit meshes every shape is drawn with (a capsule is a cylinder and two spheres).
enum class Mesh { Box, Cylinder, Sphere, Quad };
inline constexpr int kMeshCount = 4;

struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
};

struct SeeThroughInstance {
  Mesh mesh;
  Instance instance;
  float depth;  // distance from the eye, to draw the farthest first
};

struct ParticleInstance {
  glm::vec4 positionSize;  // x y z, size
  glm::vec4 colour;
};

// What one frame draws of the 3D scene, gathered from the live, active nodes. Reused from frame to
// frame, so that gathering allocates only when the scene grows.
struct DrawList {
  // Per mesh, the solid instances that cast shadows first, then those that do not.
  std::array<std::vector<Instance>, kMeshCount> solids;
  std::array<std::size_t, kMeshCount> casterCount{};
  std::vector<SeeThroughInstance> seeThrough;  // sorted farthest first
  std::vector<ParticleInstance> particles;

  void Gather(const World& world, const glm::vec3& eye);

private:
  std::array<std::vector<Instance>, kMeshCount> nonCasters_;
  void Visit(const Node& node, const glm::vec3& eye);
};

}  // namespace airport::render
