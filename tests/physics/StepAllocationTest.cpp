// A steady physics step, with bodies moving in and out of zones, allocates nothing.
#include <cstdlib>
#include <new>

#include "tests/physics/PhysicsFixture.h"

namespace {
int allocations = 0;
bool counting = false;
}  // namespace

// g++ cannot see that this pair replaces the global one and warns about the malloc/free pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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
  allocations = 0;
  counting = true;
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
  counting = false;
  EXPECT_GT(events - warmEvents, 100);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace airport::testing
