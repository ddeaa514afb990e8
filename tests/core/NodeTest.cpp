/*
 * Checks the node tree through the public calls of World and Node: the rotation helpers,
 * transforms carried from parent to child, the hooks of components, copies made from templates,
 * and removal. Each test of nodes builds its own World, so no state passes from one to the next.
 * Counter and Holder are probe components: the tests change the tree, spawn it or run a frame,
 * then read what the probes recorded. The order matters, since Spawn and SetActive bring hooks at
 * once while others wait for RunFrame.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace airport {
namespace {

// The tolerance is absolute and applies to each axis on its own. It absorbs float rounding, such
// as a cosine of 90 degrees that comes out near -4e-8 instead of 0.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, PositiveTurnAboutYTakesForwardTowardsRight) {
  // A turn by a about y takes (0, 0, 1) to (sin a, 0, cos a), so 90 degrees gives (1, 0, 0).
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitch down
  ExpectNear(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

// Euler angles apply z, then x, then y: the product of the three turns about the axes.
TEST(Rotation, EulerAnglesAreTheTurnsAboutZThenXThenY) {
  const glm::vec3 cases[] = {{0, 0, 0}, {0, 0, 360}, {0, -30, 12}, {35, 0, 0}, {10, 200, 30}, {-75, 125, -340}};
  for (const glm::vec3& e : cases) {
    // EulerToQuat takes degrees, while glm::angleAxis takes radians.
    const glm::vec3 r = glm::radians(e);
    const glm::quat turns = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                            glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The sign counts here: q and -q are the same rotation, but their dot product is -1. For a z
    // of 360 the half angle is 180 degrees, so w is -1, and EulerToQuat must give that too rather
    // than the identity.
    EXPECT_NEAR(glm::dot(EulerToQuat(e), turns), 1.0f, 1e-6f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Rotation, EulerRoundTripsAndLookRotationFacesTheTarget) {
  const glm::vec3 cases[] = {{0, 0, 0}, {55, 0, 0}, {10, 200, 30}, {0, 270, 0}, {300, 45, 0}};
  for (const glm::vec3& e : cases) {
    const glm::quat q = EulerToQuat(e);
    const glm::quat back = EulerToQuat(QuatToEuler(q));
    // The absolute value accepts q and -q, because an angle may come back in another range. A turn
    // of 300 has w = cos 150 = -0.87, while the equal turn of -60 has w = cos -30 = 0.87.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
  ExpectNear(QuatToEuler(EulerToQuat({55, 0, 0})), {55, 0, 0});
  ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  // Facing -x must read as a yaw of 270, not -90, which the round trip above would let through.
  ExpectNear(QuatToEuler(LookRotation({-1, 0, 0})), {0, 270, 0});
  // Halfway to a yaw of 90 is 45, which points forward equally along x and z.
  ExpectNear(Slerp(EulerToQuat({0, 0, 0}), EulerToQuat({0, 90, 0}), 0.5f) * glm::vec3(0, 0, 1),
             glm::normalize(glm::vec3(1, 0, 1)));
}

TEST(NodeTransform, ChildFollowsParentAndReparentingKeepsTheWorldPlace) {
  World world;
  Node& parent = world.CreateNode("parent");
  Node& child = world.CreateNode("child", &parent);
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // The parent's scale makes the offset (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position adds 10 on x.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});

  parent.SetLocalPosition({0, 0, 0});  // a cached child follows
  ExpectNear(child.Position(), {2, 0, 0});

  Node& other = world.CreateNode("other");
  other.SetPosition({5, 5, 5});
  child.SetParent(&other);
  ExpectNear(child.Position(), {2, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  // With no turn or scale on the new parent, the local position is the difference (2, 0, 0) - (5,
  // 5, 5).
  ExpectNear(child.LocalPosition(), {-3, -5, -5});
  EXPECT_EQ(child.Path(), "other/child");
  EXPECT_EQ(world.FindByPath("other/child"), &child);
  EXPECT_TRUE(parent.Children().empty());

  child.SetParent(nullptr);
  ExpectNear(child.LocalPosition(), {2, 0, 0});
  EXPECT_EQ(world.FindByPath("child"), &child);
}

struct Counter : Component {
  static constexpr const char* kTypeName = "Counter";
  int created = 0, enabled = 0, disabled = 0, firstFrames = 0, frames = 0;
  void OnCreate() override { ++created; }
  void OnEnabled() override { ++enabled; }
  void OnDisabled() override { ++disabled; }
  void OnFirstFrame() override { ++firstFrames; }
  void OnFrame() override { ++frames; }
};

// A world matrix is its parent's times translate * rotate * scale of its own local values.
TEST(NodeTransform, TheWorldMatrixIsTheParentsTimesTheLocalTranslateRotateScale) {
  World world;
  Node& root = world.CreateNode("root");
  Node& arm = world.CreateNode("arm", &root);
  Node& hand = world.CreateNode("hand", &arm);
  root.SetLocalPosition({10, -2, 3.5f});
  root.SetLocalEulerAngles({10, 200, 30});
  // An uneven scale above a turned child gives shear, which a matrix product keeps but a separate
  // position, rotation and scale cannot hold.
  root.SetLocalScale({2, 0.5f, 1.5f});
  arm.SetLocalPosition({0.3f, 1.7f, -4});
  arm.SetLocalEulerAngles({-75, 125, -340});
  hand.SetLocalPosition({1, 0, 0.25f});
  hand.SetLocalScale({0.7f, 0.7f, 3});
  glm::mat4 expected(1.0f);
  // Goes from the root down, so at the start of each pass `expected` holds the parent's world
  // matrix.
  for (const Node* n : {&root, &arm, &hand}) {
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), n->LocalPosition()) *
                                           glm::mat4_cast(n->LocalRotation()),
                                       n->LocalScale());
    expected = expected * local;
    // Compared without a tolerance, so even a different grouping of the products could fail by a
    // last bit.
    EXPECT_EQ(n->LocalToWorld(), expected) << n->Name();
  }
}

// Setting a local value to what it is already moves nothing, so the world transform and what is
// worked out from it (a trigger zone's shape) are not worked out again.
TEST(NodeTransform, AValueSetUnchangedLeavesTheTransformAsItWas) {
  struct Case {
    const char* name;
    void (*set)(Node&, float);
  };
  const Case cases[] = {
      {"position", [](Node& n, float v) { n.SetLocalPosition({v, 2, 3}); }},
      {"rotation", [](Node& n, float v) { n.SetLocalEulerAngles({0, v, 0}); }},
      {"scale", [](Node& n, float v) { n.SetLocalScale({1, 1, v}); }},
  };
  for (const Case& c : cases) {
    World world;
    Node& parent = world.CreateNode("parent");
    Node& child = world.CreateNode("child", &parent);
    // At the parent's origin the child would not move when the parent turns or scales. One unit
    // along z, it goes from z 30 to z 40 when the scale does.
    child.SetLocalPosition({0, 0, 1});
    c.set(parent, 30);
    const glm::vec3 before = child.Position();
    const std::uint32_t version = child.TransformVersion();
    c.set(parent, 30);
    EXPECT_EQ(child.TransformVersion(), version) << c.name;
    c.set(parent, 40);
    EXPECT_NE(child.TransformVersion(), version) << c.name;
    EXPECT_NE(child.Position(), before) << c.name;
  }
}

TEST(NodeActivity, InactiveNodesWaitForActivationAndDisabledComponentsGetNoFrames) {
  World world;
  Node& root = world.CreateNode("root");
  Node& child = world.CreateNode("child", &root);
  child.SetActive(false);
  auto& onRoot = root.AddComponent<Counter>();
  auto& onChild = child.AddComponent<Counter>();
  world.Spawn(root);
  EXPECT_EQ(onRoot.created, 1);
  EXPECT_EQ(onRoot.enabled, 1);
  EXPECT_EQ(onChild.created, 0);  // created when it first becomes active

  world.RunFrame(1 / 60.f);
  EXPECT_EQ(onRoot.firstFrames, 1);
  EXPECT_EQ(onRoot.frames, 1);

  child.SetActive(true);
  // SetActive itself creates and enables the component, but its first frame waits for the next
  // RunFrame.
  EXPECT_EQ(onChild.created, 1);
  EXPECT_EQ(onChild.enabled, 1);
  EXPECT_EQ(onChild.firstFrames, 0);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(onChild.firstFrames, 1);
  EXPECT_EQ(onChild.frames, 1);

  root.SetActive(false);  // a parent takes its children with it
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(onChild.disabled, 1);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(onChild.frames, 1);

  root.SetActive(true);
  // Reactivating the root has just enabled the child's component a second time, without creating
  // it again. This call disables it a second time, hence the two pairs of 2 below.
  onChild.SetEnabled(false);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(onChild.frames, 1);
  EXPECT_EQ(onRoot.frames, 3);  // none while it was inactive
  EXPECT_EQ(onChild.created, 1);
  EXPECT_EQ(onChild.firstFrames, 1);
  EXPECT_EQ(onChild.enabled, 2);
  EXPECT_EQ(onChild.disabled, 2);
}

// Holds one of each kind of field a copy has to deal with: a node, a component, a plain value and
// a list of nodes.
struct Holder : Component {
  static constexpr const char* kTypeName = "Holder";
  Node* m_Target = nullptr;
  Holder* m_Peer = nullptr;
  float _speed = 0.0f;
  std::vector<Node*> _marks;
  int created = 0;
  void OnCreate() override { ++created; }
  static void Describe(TypeBuilder<Holder>& t) {
    t.Field<&Holder::m_Target>("m_Target");
    t.Field<&Holder::m_Peer>("m_Peer");
    t.Field<&Holder::_speed>("_speed");
    t.Field<&Holder::_marks>("_marks");
  }
};

TEST(Templates, CopiesPointIntoThemselvesAndKeepOutsideReferences) {
  World world;
  Node& outside = world.CreateNode("outside");
  world.Spawn(outside);

  Node& tmpl = world.CreateTemplate("Passenger");
  Node& hand = world.CreateTemplate("Hand", &tmpl);
  hand.SetLocalPosition({0, 1, 0});
  auto& body = tmpl.AddComponent<Holder>();
  auto& handHolder = hand.AddComponent<Holder>();
  body.m_Target = &hand;
  body.m_Peer = &handHolder;
  body._speed = 3.5f;
  // One entry inside the template and one outside it, so a copy must redirect the first and keep
  // the second within the same list.
  body._marks = {&hand, &outside};
  handHolder.m_Target = &outside;
  EXPECT_EQ(body.created, 0);  // templates are never born

  Node& copy = world.Instantiate(tmpl, {4, 0, 2}, EulerToQuat({0, 90, 0}));
  auto* copyBody = copy.GetComponent<Holder>();
  Node* copyHand = copy.FindChild("Hand");
  ASSERT_TRUE(copyBody && copyHand);
  EXPECT_EQ(copyBody->created, 1);
  EXPECT_EQ(copyBody->m_Target, copyHand);
  EXPECT_EQ(copyBody->m_Peer, copyHand->GetComponent<Holder>());
  EXPECT_EQ(copyBody->_speed, 3.5f);
  EXPECT_EQ(copyBody->_marks, (std::vector<Node*>{copyHand, &outside}));
  EXPECT_EQ(copyHand->GetComponent<Holder>()->m_Target, &outside);
  // The hand's offset (0, 1, 0) lies on the axis of the turn, so the yaw leaves it alone and only
  // the position (4, 0, 2) is added.
  ExpectNear(copyHand->Position(), {4, 1, 2});
  // The two are `outside` and the copy; templates do not count as roots.
  EXPECT_EQ(world.Roots().size(), 2u);
  EXPECT_EQ(world.FindTemplate("Passenger/Hand"), &hand);
}

TEST(Destroy, RemovesTheTreeAtTheEndOfTheFrameAndSkipsItsCallsMeanwhile) {
  World world;
  Node& root = world.CreateNode("root");
  Node& child = world.CreateNode("child", &root);
  auto& counter = child.AddComponent<Counter>();
  world.Spawn(root);
  world.RunFrame(1 / 60.f);
  world.Destroy(root);
  EXPECT_TRUE(child.IsDestroyed());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Destroy marks the whole tree at once, yet OnDisabled has not been called by the time it
  // returns.
  EXPECT_EQ(counter.disabled, 0);
  world.Destroy(root);  // twice is harmless
  world.RunFrame(1 / 60.f);
  EXPECT_TRUE(world.Roots().empty());
}

}  // namespace
}  // namespace airport
