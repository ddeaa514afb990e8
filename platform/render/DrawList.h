#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace airport {
class Node;
class Shape;
class World;
}  // namespace airport

namespace airport::render {

// The unit meshes every shape is drawn with (a capsule is a tube and two domes). Round ones come
// in three makes: fine, coarse where they look small, and coarser still for the shadow map and
// where they look tiny, since a software renderer spends most of a busy frame on the corners of
// shapes. Flat quads come last: the floor they make is drawn after whatever stands on it.
enum class Mesh {
  Box, Cylinder, Tube, Sphere, Dome,
  CoarseCylinder, CoarseTube, CoarseSphere, CoarseDome,
  ShadowCylinder, ShadowTube, ShadowSphere, ShadowDome,
  Quad
};
inline constexpr int kMeshCount = 14;

// The coarse make of a fine round mesh, and the shadow map's; any other mesh as it is.
Mesh Coarse(Mesh mesh);
Mesh ForShadow(Mesh mesh);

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

// The space a view-projection matrix sees, as six planes, for throwing out what lies outside.
class Frustum {
public:
  explicit Frustum(const glm::mat4& viewProjection);
  bool Sees(const glm::vec3& centre, float radius) const;
  // Whether any of the ball of `radius` swept from `from` to `to` may be in sight.
  bool SeesSwept(const glm::vec3& from, const glm::vec3& to, float radius) const;

private:
  glm::vec4 planes_[6];
};

// How one frame is seen: from the camera, and from the sun for the shadows.
struct FrameViews {
  glm::vec3 eye{0.0f};
  glm::vec3 focus{0.0f};  // the point the camera looks at (the player, in the game)
  glm::mat4 camera{1.0f};  // view-projection of the camera
  glm::mat4 sun{1.0f};     // view-projection of the shadow map
  glm::vec3 toSun{0, 1, 0};  // unit
  float pixelsPerMetre = 1000.0f;  // how tall on the screen a metre looks a metre from the eye
};

// Round shapes narrower than this on the screen, in pixels, are drawn coarse, and narrower than
// the second with the shadow map's make.
inline constexpr float kFineDetailPixels = 24.0f;
inline constexpr float kCoarseDetailPixels = 12.0f;

// Walls marked to cut away stand no higher than this while they hide the camera's focus.
inline constexpr float kCutAwayHeight = 0.3f;
// How close, in metres, a wall may come to the line from the eye to the focus before it is cut:
// the focus is a point, what must be seen around it (the player) is a body.
inline constexpr float kCutAwayReach = 1.0f;

// What one frame draws of the 3D scene, gathered from the live, active nodes. Reused from frame to
// frame, so that gathering allocates only when the scene grows.
struct DrawList {
  // Per mesh, the solid instances the camera sees, nearest first (flat quads: the highest first),
  // so that the depth test spares the pixels of what lies behind or beneath them.
  std::array<std::vector<Instance>, kMeshCount> solids;
  // Per mesh, the instances whose shadow may fall where the camera sees it.
  std::array<std::vector<Instance>, kMeshCount> casters;
  std::vector<SeeThroughInstance> seeThrough;  // that the camera sees, farthest first
  std::vector<ParticleInstance> particles;

  void Gather(const World& world, const FrameViews& views);

private:
  struct Keyed {
    float key;
    Instance instance;
  };
  struct Pass;
  std::array<std::vector<Keyed>, kMeshCount> keyed_;
  void Visit(const Node& node, const Pass& pass);
  void AddShape(const Shape& shape, const glm::mat4& toWorld, const Pass& pass);
  // One part of a shape, drawn with `mesh` or a coarser make of it for a shape `pixelsWide` on the screen.
  void Add(Mesh mesh, const Instance& instance, const Shape& shape, float pixelsWide, const Pass& pass);
};

// Whether a box shape marked to cut away, placed by `model` (the unit box to the world), stands
// between `eye` and `focus` closely enough to hide what is around the focus.
bool HidesFocus(const glm::mat4& model, const glm::vec3& eye, const glm::vec3& focus);

}  // namespace airport::render
