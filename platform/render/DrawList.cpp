#include "platform/render/DrawList.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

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

}  // namespace

void DrawList::Gather(const World& world, const glm::vec3& eye) {
  for (int m = 0; m < kMeshCount; ++m) {
    solids[m].clear();
    nonCasters_[m].clear();
  }
  seeThrough.clear();
  particles.clear();
  for (const Node* root : world.Roots())
    if (root->IsLive()) Visit(*root, eye);
  for (int m = 0; m < kMeshCount; ++m) {
    casterCount[m] = solids[m].size();
    solids[m].insert(solids[m].end(), nonCasters_[m].begin(), nonCasters_[m].end());
  }
  std::sort(seeThrough.begin(), seeThrough.end(),
            [](const SeeThroughInstance& a, const SeeThroughInstance& b) { return a.depth > b.depth; });
}

void DrawList::Visit(const Node& node, const glm::vec3& eye) {
  if (!node.ActiveInHierarchy()) return;
  const ComponentType& shapeType = ComponentTypeOf<Shape>();
  const ComponentType& effectType = ComponentTypeOf<ParticleEffect>();
  for (const auto& component : node.Components()) {
    if (!component->Enabled()) continue;
    if (&component->Type() == &shapeType) {
      const auto& shape = static_cast<const Shape&>(*component);
      const glm::mat4& toWorld = node.LocalToWorld();
      auto add = [&](Mesh mesh, const glm::vec3& centre, const glm::vec3& size) {
        const Instance instance{Place(toWorld, centre, size), shape.colour};
        if (shape.colour.a < 1.0f) {
          const glm::vec3 at{instance.model[3]};
          seeThrough.push_back({mesh, instance, glm::distance(at, eye)});
        } else {
          const bool casts = shape.castsShadow && mesh != Mesh::Quad;  // a flat quad has no shadow to cast
          (casts ? solids : nonCasters_)[static_cast<int>(mesh)].push_back(instance);
        }
      };
      if (shape.kind == ShapeKind::Capsule) {
        // A body between two round ends; the ends take the diameter from x.
        const glm::vec3 s = shape.size;
        const float end = std::min(s.x, s.y) * 0.5f;
        const glm::vec3 ball{s.x, std::min(s.x, s.y), s.z};
        add(Mesh::Cylinder, shape.offset, {s.x, s.y - 2.0f * end, s.z});
        add(Mesh::Sphere, shape.offset + glm::vec3(0, s.y * 0.5f - end, 0), ball);
        add(Mesh::Sphere, shape.offset - glm::vec3(0, s.y * 0.5f - end, 0), ball);
      } else {
        add(MeshOf(shape.kind), shape.offset, shape.size);
      }
    } else if (&component->Type() == &effectType) {
      const auto& effect = static_cast<const ParticleEffect&>(*component);
      for (const Particle& p : effect.Particles()) {
        const float t = p.age / p.lifetime;
        const float size = p.size * (1.0f + (effect.endSizeFactor - 1.0f) * t);
        particles.push_back({glm::vec4(p.position, size), glm::mix(effect.startColour, effect.endColour, t)});
      }
    }
  }
  for (const Node* child : node.Children()) Visit(*child, eye);
}

}  // namespace airport::render
