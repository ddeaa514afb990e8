// One physics step of a crowded airport: 2,000 bodies walking about and 200 trigger zones, every
// node listening to the zones. Target: under 0.3 ms a step.
//
// The airport case is laid out like the designed one: a 40 x 60 m hall, zones of 1 to 3 m on the
// building's axes (unlock spots, piles, stalls, desks) and the two camera zones over the gate rows.
// The crowded case packs the zones into a hall of the same size, turned every way and up to 4 m
// wide, as a harder test of the broad phase.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace airport {
namespace {

constexpr float kHalfWidth = 20.0f;  // the airport's hall, x -20..20 and z -10..50
constexpr float kNear = -10.0f, kFar = 50.0f;
constexpr float kStep = 1.0f / 60.0f;

// Keeps the walkers in the hall: one leaving at a side comes back at the other.
struct WrapAround final : BodyConstraint {
  glm::vec3 Constrain(const glm::vec3&, const glm::vec3& to) override {
    glm::vec3 p = to;
    if (p.x > kHalfWidth) p.x -= 2 * kHalfWidth;
    if (p.x < -kHalfWidth) p.x += 2 * kHalfWidth;
    if (p.z > kFar) p.z -= kFar - kNear;
    if (p.z < kNear) p.z += kFar - kNear;
    return p;
  }
};

struct Listener : Component {
  static constexpr const char* kTypeName = "Listener";
  long* heard = nullptr;
  void OnZoneEnter(Node&) override { ++*heard; }
  void OnZoneExit(Node&) override { ++*heard; }
};

enum class Layout { Airport, Crowded };

void MakeZone(World& world, long& heard, glm::vec3 position, float turn, glm::vec3 size) {
  Node& zone = world.CreateNode("Zone");
  zone.SetPosition(position);
  zone.SetEulerAngles({0, turn, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  zone.AddComponent<Listener>().heard = &heard;
  world.Spawn(zone);
}

void PhysicsStep(benchmark::State& state, Layout layout) {
  const int bodies = static_cast<int>(state.range(0));
  const int zones = static_cast<int>(state.range(1));
  World world;
  PhysicsWorld physics(world);
  WrapAround wrap;
  long heard = 0;
  std::mt19937 random(3);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto anywhere = [&] { return glm::vec3(uniform(-kHalfWidth, kHalfWidth), 0, uniform(kNear, kFar)); };
  if (layout == Layout::Airport) {
    MakeZone(world, heard, {0, 0, 20}, 0, {40, 2, 16});  // the camera zones over the gate rows
    MakeZone(world, heard, {0, 0, 36}, 0, {40, 2, 16});
    for (int i = 2; i < zones; ++i)
      MakeZone(world, heard, anywhere(), i % 4 == 0 ? 90.0f : 0.0f, {uniform(1, 3), 2, uniform(1, 3)});
  } else {
    for (int i = 0; i < zones; ++i) MakeZone(world, heard, anywhere(), uniform(0, 90), {uniform(1, 4), 2, uniform(1, 4)});
  }
  for (int i = 0; i < bodies; ++i) {
    Node& walker = world.CreateNode("Walker");
    walker.SetPosition(anywhere());
    walker.AddComponent<SphereCollider>().radius = 0.3f;
    auto& body = walker.AddComponent<Body>();
    const float heading = uniform(0, 6.2832f), speed = uniform(1, 4);
    body.velocity = {speed * std::cos(heading), 0, speed * std::sin(heading)};
    body.SetConstraint(&wrap);
    walker.AddComponent<Listener>().heard = &heard;
    world.Spawn(walker);
  }
  for (int i = 0; i < 60; ++i) physics.OnPhysicsStep(kStep);  // warm: every list at its size
  heard = 0;
  std::size_t overlaps = 0;
  for (auto _ : state) {
    physics.OnPhysicsStep(kStep);
    overlaps += physics.OverlapCount();
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["overlaps"] = static_cast<double>(overlaps) / steps;
  state.counters["reports"] = static_cast<double>(heard) / steps;
}

void BM_PhysicsStepAirport(benchmark::State& state) { PhysicsStep(state, Layout::Airport); }
void BM_PhysicsStepCrowded(benchmark::State& state) { PhysicsStep(state, Layout::Crowded); }
BENCHMARK(BM_PhysicsStepAirport)->Args({2000, 200})->Args({500, 50})->Args({8000, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCrowded)->Args({2000, 200})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
