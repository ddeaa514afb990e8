// The grid finds exactly the overlaps that testing every pair finds, for a crowd of moving
// spheres and unturned boxes of all sizes, huge zones and negative coordinates included; a pair
// counts when one of the two is a zone and one of the two belongs to a body.
#include <random>
#include <set>
#include <utility>

#include "tests/physics/PhysicsFixture.h"

namespace airport::testing {
namespace {

using Pair = std::pair<std::string, std::string>;  // who hears, of whom

// Keeps the overlaps its node is in, as told by the enters and exits.
struct PairTracker : Component {
  static constexpr const char* kTypeName = "PairTracker";
  std::set<Pair>* pairs = nullptr;
  void OnZoneEnter(Node& other) override { EXPECT_TRUE(pairs->insert({GetNode().Name(), other.Name()}).second); }
  void OnZoneExit(Node& other) override { EXPECT_EQ(pairs->erase({GetNode().Name(), other.Name()}), 1u); }
};

struct Thing {
  Node* node;
  bool sphere;
  bool trigger;
  bool body;
  glm::vec3 size;  // box size, or x as the radius
};

bool Touch(const Thing& a, const Thing& b) {
  const glm::vec3 pa = a.node->Position(), pb = b.node->Position();
  if (a.sphere && b.sphere) {
    const float reach = a.size.x + b.size.x;
    return glm::dot(pa - pb, pa - pb) <= reach * reach;
  }
  if (!a.sphere && !b.sphere) {
    const glm::vec3 gap = glm::abs(pa - pb) - (a.size + b.size) * 0.5f;
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
  }
  const Thing& ball = a.sphere ? a : b;
  const Thing& box = a.sphere ? b : a;
  const glm::vec3 c = ball.node->Position(), p = box.node->Position(), half = box.size * 0.5f;
  const glm::vec3 nearest = glm::clamp(c, p - half, p + half);
  return glm::dot(c - nearest, c - nearest) <= ball.size.x * ball.size.x;
}

TEST_F(PhysicsTest, TheBroadPhaseMissesNoOverlapAndInventsNone) {
  std::mt19937 random(7);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::set<Pair> told;
  std::vector<Thing> things;
  for (int i = 0; i < 400; ++i) {
    Thing t;
    t.trigger = i % 5 == 0;
    t.sphere = i % 3 != 0;
    t.body = i % 4 != 0;  // some zones ride on bodies, some solids stand bare
    const bool huge = i == 5 || i == 6;  // far past the grid's per-collider limit
    const float scale = huge ? 300.0f : (i % 7 == 0 ? 8.0f : 1.5f);
    t.size = t.sphere ? glm::vec3(uniform(0.1f, 0.5f) * scale) : glm::vec3(uniform(0.2f, 1.0f), uniform(0.2f, 1.0f), uniform(0.2f, 1.0f)) * scale;
    Node& node = world.CreateNode("n" + std::to_string(i));
    node.SetPosition({uniform(-30, 30), uniform(-1, 1), uniform(-30, 30)});
    if (t.sphere) {
      auto& s = node.AddComponent<SphereCollider>();
      s.radius = t.size.x;
      s.isTrigger = t.trigger;
    } else {
      auto& b = node.AddComponent<BoxCollider>();
      b.size = t.size;
      b.isTrigger = t.trigger;
    }
    if (t.body) node.AddComponent<Body>().isKinematic = true;
    node.AddComponent<PairTracker>().pairs = &told;
    world.Spawn(node);
    t.node = &node;
    things.push_back(t);
  }
  for (int frame = 0; frame < 30; ++frame) {
    world.RunFrame(kFrame);
    std::set<Pair> expected;
    for (const Thing& a : things)
      for (const Thing& b : things)
        if (&a != &b && (a.trigger || b.trigger) && (a.body || b.body) && Touch(a, b)) expected.insert({a.node->Name(), b.node->Name()});
    ASSERT_EQ(told, expected) << "at frame " << frame;
    ASSERT_GT(expected.size(), 100u);
    for (Thing& t : things)
      if (uniform(0, 1) < 0.3f) t.node->SetPosition(t.node->Position() + glm::vec3(uniform(-2, 2), 0, uniform(-2, 2)));
  }
}

}  // namespace
}  // namespace airport::testing
