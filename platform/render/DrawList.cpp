#include "platform/render/DrawList.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Shape.h"

namespace airport::render {
namespace {

Mesh MeshOf(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box: return Mesh::Box;
    case ShapeKind::Cylinder: return Mesh::Cylinder;
    case ShapeKind::Sphere: return Mesh::Sphere;
    case ShapeKind::Quad: return Mesh::Quad;
    case ShapeKind::Capsule: break;
  }
  return Mesh::Cylinder;
}

glm::mat4 Place(const glm::mat4& nodeToWorld, const glm::vec3& centre, const glm::vec3& size) {
  return glm::scale(glm::translate(nodeToWorld, centre), size);
}

// A sphere around the unit mesh as `model` places it (its corners lie within half the summed axes).
float BoundingRadius(const glm::mat4& model) {
  return 0.5f * (glm::length(glm::vec3(model[0])) + glm::length(glm::vec3(model[1])) + glm::length(glm::vec3(model[2])));
}

}  // namespace

Mesh Coarse(Mesh mesh) {
  switch (mesh) {
    case Mesh::Cylinder: return Mesh::CoarseCylinder;
    case Mesh::Tube: return Mesh::CoarseTube;
    case Mesh::Sphere: return Mesh::CoarseSphere;
    case Mesh::Dome: return Mesh::CoarseDome;
    default: return mesh;
  }
}

Mesh ForShadow(Mesh mesh) {
  switch (mesh) {
    case Mesh::Cylinder: return Mesh::ShadowCylinder;
    case Mesh::Tube: return Mesh::ShadowTube;
    case Mesh::Sphere: return Mesh::ShadowSphere;
    case Mesh::Dome: return Mesh::ShadowDome;
    default: return mesh;
  }
}

Frustum::Frustum(const glm::mat4& m) {
  // Each plane is a sum or difference of the matrix's last row and one other (Gribb and Hartmann).
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  for (int i = 0; i < 3; ++i) {
    planes_[2 * i] = row[3] + row[i];
    planes_[2 * i + 1] = row[3] - row[i];
  }
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Sees(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

bool Frustum::SeesSwept(const glm::vec3& from, const glm::vec3& to, float radius) const {
  for (const glm::vec4& p : planes_)
    if (std::max(glm::dot(glm::vec3(p), from), glm::dot(glm::vec3(p), to)) + p.w < -radius) return false;
  return true;
}

bool HidesFocus(const glm::mat4& model, const glm::vec3& eye, const glm::vec3& focus) {
  // The segment from the eye to the focus against the box grown by the reach, one pair of faces
  // at a time, in the box's own axes.
  const glm::vec3 centre{model[3]};
  const glm::vec3 along = focus - eye;
  float enter = 0.0f, leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 axis{model[i]};
    const float extent = glm::length(axis);
    // A box of no thickness along this axis still stands across it: take the axis from the other two.
    if (extent < 1e-6f) axis = glm::cross(glm::vec3(model[(i + 1) % 3]), glm::vec3(model[(i + 2) % 3]));
    if (glm::length(axis) < 1e-12f) return false;
    axis = glm::normalize(axis);
    const float half = extent * 0.5f + kCutAwayReach;
    const float start = glm::dot(eye - centre, axis), step = glm::dot(along, axis);
    if (std::abs(step) < 1e-9f) {
      if (std::abs(start) > half) return false;
      continue;
    }
    float a = (-half - start) / step, b = (half - start) / step;
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  return true;
}

// What a gather measures instances against.
struct DrawList::Pass {
  const FrameViews& views;
  Frustum camera;
  Frustum sun;
};

void DrawList::Gather(const World& world, const FrameViews& views) {
  for (int m = 0; m < kMeshCount; ++m) {
    solids[m].clear();
    casters[m].clear();
    keyed_[m].clear();
  }
  seeThrough.clear();
  particles.clear();
  const Pass pass{views, Frustum(views.camera), Frustum(views.sun)};
  for (const Node* root : world.Roots())
    if (root->IsLive()) Visit(*root, pass);
  for (int m = 0; m < kMeshCount; ++m) {
    std::sort(keyed_[m].begin(), keyed_[m].end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (const Keyed& k : keyed_[m]) solids[m].push_back(k.instance);
  }
  std::sort(seeThrough.begin(), seeThrough.end(),
            [](const SeeThroughInstance& a, const SeeThroughInstance& b) { return a.depth > b.depth; });
}

void DrawList::Add(Mesh mesh, const Instance& instance, const Shape& shape, float pixelsWide, const Pass& pass) {
  const glm::vec3 centre{instance.model[3]};
  const float radius = BoundingRadius(instance.model);
  const float distance = glm::distance(centre, pass.views.eye);
  const Mesh seen = pixelsWide < kCoarseDetailPixels ? ForShadow(mesh) : pixelsWide < kFineDetailPixels ? Coarse(mesh) : mesh;
  if (instance.colour.a < 1.0f) {
    if (pass.camera.Sees(centre, radius)) seeThrough.push_back({seen, instance, distance});
    return;
  }
  // A flat quad has no shadow to cast. Shadows fall away from the sun down to the floor.
  if (shape.castsShadow && mesh != Mesh::Quad && pass.sun.Sees(centre, radius)) {
    const glm::vec3 onFloor = centre - pass.views.toSun * (std::max(centre.y, 0.0f) / std::max(pass.views.toSun.y, 0.05f));
    if (pass.camera.SeesSwept(centre, onFloor, radius)) casters[static_cast<int>(ForShadow(mesh))].push_back(instance);
  }
  // Floor coverings lie on top of each other: the top one first hides the ones below.
  if (pass.camera.Sees(centre, radius))
    keyed_[static_cast<int>(seen)].push_back({mesh == Mesh::Quad ? -centre.y : distance, instance});
}

void DrawList::AddShape(const Shape& shape, const glm::mat4& toWorld, const Pass& pass) {
  const Instance whole{Place(toWorld, shape.offset, shape.size), shape.colour};
  // Round shapes are round about their y axis: their corners show along the width across it. One
  // choice for the whole shape, so that the parts of a capsule meet.
  const float width = std::max(glm::length(glm::vec3(whole.model[0])), glm::length(glm::vec3(whole.model[2])));
  const float distance = std::max(glm::distance(glm::vec3(whole.model[3]), pass.views.eye), 1e-3f);
  const float pixels = width * pass.views.pixelsPerMetre / distance;
  if (shape.kind == ShapeKind::Capsule) {
    // A body between two round ends; the ends take the diameter from x.
    const glm::vec3 s = shape.size;
    const float end = std::min(s.x, s.y) * 0.5f;
    const glm::vec3 ball{s.x, std::min(s.x, s.y), s.z};
    const glm::vec3 toEnd{0, s.y * 0.5f - end, 0};
    Add(Mesh::Tube, {Place(toWorld, shape.offset, {s.x, s.y - 2.0f * end, s.z}), shape.colour}, shape, pixels, pass);
    Add(Mesh::Dome, {Place(toWorld, shape.offset + toEnd, ball), shape.colour}, shape, pixels, pass);
    const glm::mat4 bottom = glm::rotate(glm::translate(toWorld, shape.offset - toEnd), glm::pi<float>(), glm::vec3(0, 0, 1));
    Add(Mesh::Dome, {glm::scale(bottom, ball), shape.colour}, shape, pixels, pass);
  } else if (shape.cutAway && HidesFocus(whole.model, pass.views.eye, pass.views.focus)) {
    // Cut down to a kerb that keeps the wall's foot, however the node is scaled.
    const float nodeHeight = glm::length(glm::vec3(toWorld[1]));
    const float height = std::min(shape.size.y, nodeHeight > 0.0f ? kCutAwayHeight / nodeHeight : shape.size.y);
    const glm::vec3 centre = shape.offset - glm::vec3(0, (shape.size.y - height) * 0.5f, 0);
    Add(MeshOf(shape.kind), {Place(toWorld, centre, {shape.size.x, height, shape.size.z}), shape.colour}, shape, pixels, pass);
  } else {
    Add(MeshOf(shape.kind), whole, shape, pixels, pass);
  }
}

void DrawList::Visit(const Node& node, const Pass& pass) {
  if (!node.ActiveInHierarchy()) return;
  const ComponentType& shapeType = ComponentTypeOf<Shape>();
  const ComponentType& effectType = ComponentTypeOf<ParticleEffect>();
  for (const auto& component : node.Components()) {
    if (!component->Enabled()) continue;
    if (&component->Type() == &shapeType) {
      AddShape(static_cast<const Shape&>(*component), node.LocalToWorld(), pass);
    } else if (&component->Type() == &effectType) {
      const auto& effect = static_cast<const ParticleEffect&>(*component);
      for (const Particle& p : effect.Particles()) {
        const float t = p.age / p.lifetime;
        const float size = p.size * (1.0f + (effect.endSizeFactor - 1.0f) * t);
        particles.push_back({glm::vec4(p.position, size), glm::mix(effect.startColour, effect.endColour, t)});
      }
    }
  }
  for (const Node* child : node.Children()) Visit(*child, pass);
}

}  // namespace airport::render
