#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/DrawList.h"
#include "platform/render/Shape.h"

namespace airport::render {
namespace {

struct Scene {
  World world;
  Node& root = world.CreateNode("Scene");
  Shape& Add(const char* name, ShapeKind kind, glm::vec3 at, Color colour = {1, 1, 1, 1}, Node* parent = nullptr) {
    Node& n = world.CreateNode(name, parent ? parent : &root);
    n.SetLocalPosition(at);
    Shape& s = n.AddComponent<Shape>();
    s.kind = kind;
    s.colour = colour;
    return s;
  }
  std::size_t Count(const DrawList& d, Mesh m) const { return d.solids[static_cast<int>(m)].size(); }
};

TEST(DrawList, GathersWhatIsShownAndSkipsWhatIsNot) {
  Scene s;
  s.Add("Desk", ShapeKind::Box, {0, 0, 0});
  Shape& hiddenParent = s.Add("Hidden", ShapeKind::Box, {0, 0, 0});
  s.Add("HiddenChild", ShapeKind::Sphere, {0, 0, 0}, {1, 1, 1, 1}, &hiddenParent.GetNode());
  s.Add("Off", ShapeKind::Box, {0, 0, 0}).SetEnabled(false);
  Node& unborn = s.world.CreateNode("Unborn");
  unborn.AddComponent<Shape>();
  Node& tmpl = s.world.CreateTemplate("Cash");
  tmpl.AddComponent<Shape>();
  s.world.Spawn(s.root);
  hiddenParent.GetNode().SetActive(false);

  DrawList d;
  d.Gather(s.world, {0, 10, 0});
  EXPECT_EQ(s.Count(d, Mesh::Box), 1u);
  EXPECT_EQ(s.Count(d, Mesh::Sphere), 0u);
}

TEST(DrawList, ACapsuleIsABodyAndTwoEnds) {
  Scene s;
  Shape& player = s.Add("Player", ShapeKind::Capsule, {2, 0.9f, 0});
  player.size = {0.6f, 1.8f, 0.6f};
  s.world.Spawn(s.root);
  DrawList d;
  d.Gather(s.world, {0, 10, 0});
  ASSERT_EQ(s.Count(d, Mesh::Cylinder), 1u);
  ASSERT_EQ(s.Count(d, Mesh::Sphere), 2u);
  const auto& body = d.solids[static_cast<int>(Mesh::Cylinder)][0].model;
  EXPECT_NEAR(body[1][1], 1.2f, 1e-5f) << "the body is the height less the two half ends";
  const auto& top = d.solids[static_cast<int>(Mesh::Sphere)][0].model;
  EXPECT_NEAR(top[3][1], 0.9f + 0.6f, 1e-5f);
  EXPECT_NEAR(top[3][0], 2.0f, 1e-5f);
}

TEST(DrawList, SeeThroughShapesComeFarthestFirstAndCastersLead) {
  Scene s;
  s.Add("Near", ShapeKind::Quad, {0, 0, 1}, {0, 1, 0, 0.5f});
  s.Add("Far", ShapeKind::Quad, {0, 0, 30}, {0, 1, 0, 0.5f});
  s.Add("Floor", ShapeKind::Box, {0, 0, 0}).castsShadow = false;
  s.Add("Desk", ShapeKind::Box, {3, 0, 0});
  s.world.Spawn(s.root);
  DrawList d;
  d.Gather(s.world, {0, 10, 0});
  ASSERT_EQ(d.seeThrough.size(), 2u);
  EXPECT_GT(d.seeThrough[0].depth, d.seeThrough[1].depth);
  ASSERT_EQ(s.Count(d, Mesh::Box), 2u);
  EXPECT_EQ(d.casterCount[static_cast<int>(Mesh::Box)], 1u);
  EXPECT_NEAR(d.solids[static_cast<int>(Mesh::Box)][0].model[3][0], 3.0f, 1e-5f) << "the caster comes first";
}

TEST(DrawList, ParticlesFadeAndGrowOverTheirLives) {
  World world;
  Node& n = world.CreateNode("Smoke");
  auto& e = n.AddComponent<ParticleEffect>();
  e.emissionRate = {0, 0};
  e.startLifetime = {1, 1};
  e.startSize = {0.2f, 0.2f};
  e.endSizeFactor = 3.0f;
  e.startColour = {1, 1, 1, 1};
  e.endColour = {1, 1, 1, 0};
  world.Spawn(n);
  e.Emit(1);
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1f);
  DrawList d;
  d.Gather(world, {0, 10, 0});
  ASSERT_EQ(d.particles.size(), 1u);
  EXPECT_NEAR(d.particles[0].positionSize.w, 0.2f * 2.0f, 1e-4f) << "half way: half way to three times";
  EXPECT_NEAR(d.particles[0].colour.a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace airport::render
