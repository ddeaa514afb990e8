// A steady physics step, with bodies moving in and out of zones, allocates nothing.
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

struct Counter : Component {
  static constexpr const char* kTypeName = "Counter";
  int* events = nullptr;
  void OnZoneEnter(Node&) override { ++*events; }
  void OnZoneExit(Node&) override { ++*events; }
};

TEST_F(PhysicsTest, SteadyStepsAllocateNothing) {
  int events = 0;
  for (int i = 0; i < 20; ++i) {
    Node& zone = world.CreateNode("Zone");
    zone.SetPosition({static_cast<float>(i) * 3.0f, 0, 0});
    zone.AddComponent<BoxCollider>().isTrigger = true;
    zone.AddComponent<Counter>().events = &events;
    world.Spawn(zone);
  }
  for (int i = 0; i < 200; ++i) {
    Node& ball = world.CreateNode("Ball");
    ball.SetPosition({static_cast<float>(i % 60), 0, static_cast<float>(i / 60) - 2.0f});
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    // Back and forth along x, in and out of the zones.
    ball.AddComponent<Body>().velocity = {i % 2 ? 3.0f : -3.0f, 0, 0};
    world.Spawn(ball);
  }
  for (int i = 0; i < 120; ++i) world.RunFrame(kFrame);  // every list at its steady size
  const int warmEvents = events;
  const long before = AllocationCount();
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
  const long allocations = AllocationCount() - before;
  EXPECT_GT(events - warmEvents, 100);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace airport::testing
