/*
 * Checks how a world's shapes and particles are gathered into draw instances: solids and shadow
 * casters in one list per mesh, see-through shapes and particles in lists of their own. Apart from
 * the test that calls the wall check directly, each test spawns its nodes before gathering,
 * because unspawned ones are skipped. Results are read back from the instances' matrices, where
 * column 3 is the position and [1][1] the vertical scale. The views passed to the gathering decide
 * what is kept, in which order, how finely round shapes are drawn and which walls are cut down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/DrawList.h"
#include "platform/render/Shape.h"

namespace airport::render {
namespace {

// The world is declared before the root because the root's initialiser creates its node in it. The
// root starts unspawned, so a test adds its shapes first and then spawns them all through the
// root.
struct Scene {
  World world;
  Node& root = world.CreateNode("Scene");
  // The position is relative to the parent, or to the root when none is given. The shape is
  // returned so that a test can set its size, offset or flags before spawning.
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

// Views from `eye` that see everything within a kilometre, from the camera and from the sun.
FrameViews SeeingAll(glm::vec3 eye, glm::vec3 focus = {0, 0, 0}) {
  // The box is centred on the origin, not on the eye, so a test can move the eye to change
  // distances and order without cutting anything off.
  const glm::mat4 all = glm::ortho(-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f);
  return {eye, focus, all, all};
}

TEST(DrawList, GathersWhatIsShownAndSkipsWhatIsNot) {
  Scene s;
  s.Add("Desk", ShapeKind::Box, {0, 0, 0});
  Shape& hiddenParent = s.Add("Hidden", ShapeKind::Box, {0, 0, 0});
  s.Add("HiddenChild", ShapeKind::Sphere, {0, 0, 0}, {1, 1, 1, 1}, &hiddenParent.GetNode());
  s.Add("Off", ShapeKind::Box, {0, 0, 0}).SetEnabled(false);
  // Neither this node nor the template below is ever spawned, and neither hangs under the root, so
  // spawning the root does not bring them in.
  Node& unborn = s.world.CreateNode("Unborn");
  unborn.AddComponent<Shape>();
  Node& tmpl = s.world.CreateTemplate("Cash");
  tmpl.AddComponent<Shape>();
  s.world.Spawn(s.root);
  // Only the parent is switched off, and only after spawning. The child's own state is untouched,
  // so it must be left out on its parent's account.
  hiddenParent.GetNode().SetActive(false);

  DrawList d;
  d.Gather(s.world, SeeingAll({0, 10, 0}));
  EXPECT_EQ(s.Count(d, Mesh::Box), 1u);
  EXPECT_EQ(s.Count(d, Mesh::Sphere), 0u);
}

TEST(DrawList, ACapsuleIsABodyAndTwoEnds) {
  Scene s;
  Shape& player = s.Add("Player", ShapeKind::Capsule, {2, 0.9f, 0});
  // The ends are half as high as the capsule is wide, 0.3 each, which leaves 1.8 - 0.6 = 1.2 for
  // the body. Centred at 0.9, the body runs from 0.3 to 1.5, and the ends sit at those two
  // heights.
  player.size = {0.6f, 1.8f, 0.6f};
  s.world.Spawn(s.root);
  DrawList d;
  d.Gather(s.world, SeeingAll({0, 10, 0}));
  ASSERT_EQ(s.Count(d, Mesh::Tube), 1u);
  ASSERT_EQ(s.Count(d, Mesh::Dome), 2u);
  const auto& body = d.solids[static_cast<int>(Mesh::Tube)][0].model;
  EXPECT_NEAR(body[1][1], 1.2f, 1e-5f) << "the body is the height less the two half ends";
  glm::mat4 ends[2] = {d.solids[static_cast<int>(Mesh::Dome)][0].model, d.solids[static_cast<int>(Mesh::Dome)][1].model};
  // The order of the two ends in the list is not part of the rule, so they are sorted here with
  // the top one first.
  if (ends[0][3][1] < ends[1][3][1]) std::swap(ends[0], ends[1]);
  EXPECT_NEAR(ends[0][3][1], 0.9f + 0.6f, 1e-5f) << "the top end sits on the body";
  EXPECT_NEAR(ends[0][3][0], 2.0f, 1e-5f);
  EXPECT_GT(ends[0][1][1], 0.0f) << "and bulges up";
  EXPECT_NEAR(ends[1][3][1], 0.9f - 0.6f, 1e-5f) << "the bottom end under it";
  EXPECT_LT(ends[1][1][1], 0.0f) << "bulges down";
}

TEST(DrawList, SeeThroughShapesComeFarthestFirstAndSolidsNearestFirst) {
  Scene s;
  // An alpha of 0.5 is what sends these two quads to the see-through list. From the eye at (0, 10,
  // 0) they are about 10 and 31.6 metres away.
  s.Add("Near", ShapeKind::Quad, {0, 0, 1}, {0, 1, 0, 0.5f});
  s.Add("Far", ShapeKind::Quad, {0, 0, 30}, {0, 1, 0, 0.5f});
  s.Add("Crate", ShapeKind::Box, {0, 0, 20}).castsShadow = false;
  s.Add("Desk", ShapeKind::Box, {3, 0, 0});
  s.Add("Floor", ShapeKind::Quad, {0, 0, 0});
  // The rug's centre is about 31.6 metres from the eye and the floor's is 10, so sorting by
  // distance to the centre alone would put the floor first. The rug lies on top and has to come
  // before it.
  s.Add("Rug", ShapeKind::Quad, {0, 0.01f, 30});
  s.world.Spawn(s.root);
  DrawList d;
  d.Gather(s.world, SeeingAll({0, 10, 0}));
  ASSERT_EQ(d.seeThrough.size(), 2u);
  EXPECT_GT(d.seeThrough[0].depth, d.seeThrough[1].depth);
  ASSERT_EQ(s.Count(d, Mesh::Box), 2u);
  EXPECT_NEAR(d.solids[static_cast<int>(Mesh::Box)][0].model[3][0], 3.0f, 1e-5f) << "the nearer box first";
  ASSERT_EQ(d.casters[static_cast<int>(Mesh::Box)].size(), 1u) << "only what casts a shadow";
  EXPECT_NEAR(d.casters[static_cast<int>(Mesh::Box)][0].model[3][0], 3.0f, 1e-5f);
  ASSERT_EQ(s.Count(d, Mesh::Quad), 2u);
  EXPECT_NEAR(d.solids[static_cast<int>(Mesh::Quad)][0].model[3][1], 0.01f, 1e-6f) << "the rug before the floor under it";
  EXPECT_TRUE(d.casters[static_cast<int>(Mesh::Quad)].empty()) << "flat quads cast nothing";
}

TEST(DrawList, WhatNoViewSeesIsLeftOut) {
  Scene s;
  s.Add("InView", ShapeKind::Box, {0, 0, 0});
  // With the sun at 45 degrees, a shadow from 5 metres up lands 5 metres towards -z. This one
  // lands at z = 19, inside the camera's 20 metres, though the box itself is outside. The next one
  // lands at z = -29, farther out still.
  s.Add("ShadowInView", ShapeKind::Box, {0, 5, 24});
  s.Add("ShadowOutOfView", ShapeKind::Box, {0, 5, -24});
  // At x = 300 it is outside the camera's 10 metres and the sun's 100, so it belongs in neither
  // list.
  s.Add("FarAway", ShapeKind::Sphere, {300, 0, 0});
  s.world.Spawn(s.root);
  // The camera sees 20 metres around the origin along z; the sun, low behind +z, sees out to 100
  // metres all round and throws shadows towards -z.
  FrameViews views = SeeingAll({0, 10, -10});
  views.camera = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -20.0f, 20.0f);
  views.sun = glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -100.0f, 100.0f);
  views.toSun = glm::normalize(glm::vec3(0, 1, 1));
  DrawList d;
  d.Gather(s.world, views);
  ASSERT_EQ(s.Count(d, Mesh::Box), 1u);
  EXPECT_NEAR(d.solids[static_cast<int>(Mesh::Box)][0].model[3][2], 0.0f, 1e-5f);
  const auto& casters = d.casters[static_cast<int>(Mesh::Box)];
  ASSERT_EQ(casters.size(), 2u) << "off the screen, a shadow may still fall in view";
  EXPECT_NEAR(casters[1].model[3][2], 24.0f, 1e-5f);
  EXPECT_EQ(s.Count(d, Mesh::Sphere), 0u);
  EXPECT_TRUE(d.casters[static_cast<int>(Mesh::ShadowSphere)].empty());
}

TEST(DrawList, RoundShapesThatLookSmallAreCoarseAndShadowsCoarserStill) {
  Scene s;
  // Half a metre wide at 500 pixels to the metre a metre away: 25 pixels 10 m away, 16 at 15 m, 8 at 30 m.
  s.Add("Near", ShapeKind::Sphere, {0, 0, 0}).size = glm::vec3(0.5f);
  // The eye is 10 metres up, so the distance is the root of 10² + 11.2², about 15 metres. The far
  // sphere's 28.3 gives about 30 in the same way.
  s.Add("Middle", ShapeKind::Sphere, {0, 0, 11.2f}).size = glm::vec3(0.5f);
  s.Add("Far", ShapeKind::Sphere, {0, 0, 28.3f}).size = glm::vec3(0.5f);
  s.Add("Crate", ShapeKind::Box, {0, 0, 28.3f}).size = glm::vec3(0.5f);
  s.world.Spawn(s.root);
  FrameViews views = SeeingAll({0, 10, 0});
  views.pixelsPerMetre = 500.0f;
  DrawList d;
  d.Gather(s.world, views);
  EXPECT_EQ(s.Count(d, Mesh::Sphere), 1u);
  EXPECT_EQ(s.Count(d, Mesh::CoarseSphere), 1u);
  EXPECT_EQ(s.Count(d, Mesh::ShadowSphere), 1u) << "tiny on the screen, the shadow map's make will do";
  EXPECT_EQ(s.Count(d, Mesh::Box), 1u) << "a box has no coarser make";
  // All three spheres cast with the coarsest mesh, even the near one that is drawn finely on the
  // screen.
  EXPECT_EQ(d.casters[static_cast<int>(Mesh::ShadowSphere)].size(), 3u);
  EXPECT_EQ(d.casters[static_cast<int>(Mesh::Box)].size(), 1u);
}

// The game's camera: 19 metres up and 13 behind the player, looking at the player's chest; walls
// 2.2 high and half a metre thick along x, like the hall's front wall at z = -10.
TEST(DrawList, AWallHidesTheFocusWhenTheLineOfSightComesWithinReach) {
  const glm::mat4 wall = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1.1f, -10}), {11, 2.2f, 0.5f});
  const auto viewOf = [](glm::vec3 player) {
    const glm::vec3 eye = player + glm::vec3(0, 19, -13), chest = player + glm::vec3(0, 0.8f, 0);
    // Carries the line from the eye through the chest on to y = 0. The factor is 19 / 18.2, so the
    // focus lies about 0.57 metres past the player along z.
    return std::pair{eye, eye + (chest - eye) * (eye.y / (eye.y - chest.y))};  // the ground behind the chest
  };
  struct Case {
    const char* what;
    glm::vec3 player;
    bool hidden;
  } cases[] = {
      {"right behind the wall", {0, 0, -9.3f}, true},
      {"a metre and a half behind: the wall covers the feet", {0, 0, -8.5f}, true},
      {"four metres behind: seen over the wall", {0, 0, -6}, false},
      {"behind the wall's end, within reach", {6.2f, 0, -9.3f}, true},
      {"well beside the wall's end", {8, 0, -9.3f}, false},
      {"in front of the wall, nearer the camera", {0, 0, -12}, false},
  };
  // For the player at z = -8.5 the line passes the wall's back edge at about 2.55 metres, above
  // its 2.2, and still counts as hidden because it is within reach. Sideways, 0.7 metres past the
  // wall's end at x = 5.5 is within reach and 2.5 metres is not.
  for (const Case& c : cases) {
    const auto [eye, focus] = viewOf(c.player);
    EXPECT_EQ(HidesFocus(wall, eye, focus), c.hidden) << c.what;
  }
  // The scale is applied last in the chain, so it acts first: the 11 metres lie along the wall's
  // own x, which the quarter turn lays along z. The line of sight then runs 3 metres beside it.
  const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 1.1f, -10}), glm::radians(90.0f), {0, 1, 0});
  const auto [eye, focus] = viewOf({0, 0, -9.3f});
  EXPECT_FALSE(HidesFocus(glm::scale(turned, {11, 2.2f, 0.5f}), eye + glm::vec3(3, 0, 0), focus + glm::vec3(3, 0, 0)))
      << "turned to run along the view, beside it";
  // The shift by half a unit happens before the scaling, so the wall spans heights 0 to 2.2 at z =
  // 0. The line crosses there at 19 / 14, about 1.36 metres. A zero scale leaves the matrix
  // without an inverse, so the check must cope without one.
  EXPECT_TRUE(HidesFocus(glm::scale(glm::mat4(1.0f), {11, 2.2f, 0.0f}) * glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}),
                         glm::vec3(0, 19, -13), glm::vec3(0, 0, 1)))
      << "a wall of no thickness still stands across the view";
}

TEST(DrawList, AWallMarkedToCutAwayComesDownWhileItHidesTheFocusAndKeepsItsFoot) {
  Scene s;
  Shape& front = s.Add("Front", ShapeKind::Box, {0, 1.1f, -10});
  front.size = {11, 2.2f, 0.5f};
  front.cutAway = true;
  // This wall also stands in the line of sight, which passes its back face at about 2.04 metres,
  // so only the missing mark keeps it whole.
  Shape& plain = s.Add("Plain", ShapeKind::Box, {0, 1.1f, -10.5f});
  plain.size = {11, 2.2f, 0.5f};
  Shape& scaled = s.Add("Scaled", ShapeKind::Box, {0, 0, -9.8f});
  // The node doubles heights: 1.1 becomes 2.2 metres and the offset of 0.55 becomes 1.1, so this
  // wall also stands on the floor. A cut made in the node's own units would come out twice too
  // high.
  scaled.GetNode().SetLocalScale({1, 2, 1});
  scaled.size = {11, 1.1f, 0.2f};
  scaled.offset = {0, 0.55f, 0};
  scaled.cutAway = true;
  s.world.Spawn(s.root);
  const auto heights = [&](glm::vec3 focus) {
    DrawList d;
    d.Gather(s.world, SeeingAll(focus + glm::vec3(0, 19, -13.5f), focus));
    std::vector<std::pair<float, float>> footAndTop;  // by the walls' z, front to back
    // A copy, sorted by z because the gathered order depends on the eye. The result is always
    // plain, front, scaled.
    auto boxes = d.solids[static_cast<int>(Mesh::Box)];
    std::sort(boxes.begin(), boxes.end(), [](const Instance& a, const Instance& b) { return a.model[3][2] < b.model[3][2]; });
    for (const Instance& b : boxes) footAndTop.emplace_back(b.model[3][1] - b.model[1][1] * 0.5f, b.model[3][1] + b.model[1][1] * 0.5f);
    return footAndTop;
  };
  const auto hidden = heights({0, 0, -8.8f});
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_NEAR(hidden[0].second, 2.2f, 1e-5f) << "a wall not marked stays whole";
  EXPECT_NEAR(hidden[1].first, 0.0f, 1e-5f) << "the foot stays on the floor";
  EXPECT_NEAR(hidden[1].second, kCutAwayHeight, 1e-5f);
  EXPECT_NEAR(hidden[2].first, 0.0f, 1e-5f);
  EXPECT_NEAR(hidden[2].second, kCutAwayHeight, 1e-5f) << "in metres, whatever the node's scale";
  const auto seen = heights({0, 0, 0});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[1].second, 2.2f, 1e-5f) << "far enough behind, the wall stands";
  EXPECT_NEAR(seen[2].second, 2.2f, 1e-5f);
}

TEST(DrawList, ParticlesFadeAndGrowOverTheirLives) {
  World world;
  Node& n = world.CreateNode("Smoke");
  auto& e = n.AddComponent<ParticleEffect>();
  // Nothing is emitted by itself, and equal ends in each range leave no spread, so the single
  // particle below has exact values.
  e.emissionRate = {0, 0};
  e.startLifetime = {1, 1};
  e.startSize = {0.2f, 0.2f};
  e.endSizeFactor = 3.0f;
  e.startColour = {1, 1, 1, 1};
  e.endColour = {1, 1, 1, 0};
  world.Spawn(n);
  e.Emit(1);
  // Five frames of 0.1 seconds are half of the one-second life. The size factor is then halfway
  // from 1 to 3, giving 0.4, and the alpha halfway from 1 to 0.
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1f);
  DrawList d;
  d.Gather(world, SeeingAll({0, 10, 0}));
  ASSERT_EQ(d.particles.size(), 1u);
  EXPECT_NEAR(d.particles[0].positionSize.w, 0.2f * 2.0f, 1e-4f) << "half way: half way to three times";
  EXPECT_NEAR(d.particles[0].colour.a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace airport::render
