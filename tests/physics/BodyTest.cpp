// How bodies move at the physics steps.
#include "tests/physics/PhysicsFixture.h"

namespace airport::testing {
namespace {

class BodyTest : public PhysicsTest {
protected:
  // The node carries no collider, so these bodies meet no zone and only their motion is tested.
  // Velocity and the kinematic flag are set before the spawn, so they hold from the first step.
  Body& MakeBody(glm::vec3 position, glm::vec3 velocity, bool kinematic = false) {
    Node& node = world.CreateNode("Mover");
    node.SetPosition(position);
    auto& body = node.AddComponent<Body>();
    body.velocity = velocity;
    body.isKinematic = kinematic;
    world.Spawn(node);
    return body;
  }
};

TEST_F(BodyTest, AMovingBodyGoesItsVelocityTimesTheStepAtEveryStep) {
  Body& body = MakeBody({1, 0, 0}, {6, 0, -3});
  Run(10);
  // Ten steps of 1/60 s: x gains 6 / 60 * 10 = 1 from its start at 1, z gains -3 / 60 * 10 = -0.5.
  EXPECT_NEAR(body.GetNode().Position().x, 1.0f + 1.0f, 1e-4f);
  EXPECT_NEAR(body.GetNode().Position().z, -0.5f, 1e-4f);
}

TEST_F(BodyTest, TheGameSpeedScalesTheDistanceThroughMoreSteps) {
  Body& body = MakeBody({0, 0, 0}, {6, 0, 0});
  world.SetTimeScale(2.0f);
  Run(10);
  EXPECT_NEAR(body.GetNode().Position().x, 2.0f, 1e-4f);
}

TEST_F(BodyTest, AKinematicBodyStaysWhereItsNodeIsPut) {
  // The velocity is not zero, so only the kinematic flag can keep the body in place.
  Body& body = MakeBody({0, 0, 0}, {6, 0, 0}, true);
  Run(5);
  EXPECT_EQ(body.GetNode().Position(), glm::vec3(0, 0, 0));
}

TEST_F(BodyTest, ADisabledBodyDoesNotMove) {
  Body& body = MakeBody({0, 0, 0}, {6, 0, 0});
  body.SetEnabled(false);
  Run(5);
  EXPECT_EQ(body.GetNode().Position(), glm::vec3(0, 0, 0));
}

// Keeps bodies at x <= 1, as the walkable area would.
struct Fence final : BodyConstraint {
  int calls = 0;
  glm::vec3 Constrain(const glm::vec3& from, const glm::vec3& to) override {
    ++calls;
    EXPECT_NEAR(to.x - from.x, 0.1f, 1e-5f);  // one step of 6 units a second
    return {std::min(to.x, 1.0f), to.y, to.z};
  }
};

TEST_F(BodyTest, AConstraintDecidesWhereTheStepEnds) {
  Fence fence;
  Body& body = MakeBody({0, 0, 0}, {6, 0, 0});
  body.SetConstraint(&fence);
  // The fence is reached after 10 steps of 0.1; the velocity stays, so each of the other 20 still
  // proposes x = 1.1 and is cut back to 1.
  Run(30);
  EXPECT_EQ(fence.calls, 30);
  EXPECT_NEAR(body.GetNode().Position().x, 1.0f, 1e-6f);
}

TEST_F(BodyTest, ABodyThatMovesIntoAZoneIsReportedInTheSameStep) {
  Zone("Zone", {1, 0, 0}, {1, 1, 1});
  Node& ball = Ball("Ball", {0, 0, 0}, 0.15f, false, false);
  Moving(ball, {6, 0, 0});  // the ball's edge passes x = 0.5 at the 4th step
  world.Spawn(ball);
  // After 3 steps the edge is at 0.3 + 0.15 = 0.45, after the 4th at 0.55.
  EXPECT_EQ(Run(3), Lines{});
  EXPECT_EQ(Run(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

}  // namespace
}  // namespace airport::testing
