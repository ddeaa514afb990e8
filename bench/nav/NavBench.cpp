// The walkable area of an airport-sized scene, and its crowd beside a bare Detour crowd of the
// same agents measured in the same run, so that what matters is the ratio.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavShapes.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/WalkableArea.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAgents = 300;
constexpr int kCrowdPlaces = 512;  // more than the game's crowd has: ours and the bare one alike

NavSettings CrowdSettings() {
  NavSettings settings;
  settings.maxAgents = kCrowdPlaces;
  return settings;
}
constexpr float kArrived = 0.3f;

// A 60 x 60 hall with 200 desks, walls and furniture of assorted sizes, some turned.
struct Airport {
  std::vector<NavBox> floors{NavBox{{0.0f, -0.1f, 0.0f}, {30.0f, 0.1f, 30.0f}}};
  std::vector<NavBox> obstacles;
  Airport() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-28.0f, 28.0f), length(0.5f, 4.0f), depth(0.3f, 1.5f),
        height(0.8f, 3.0f), turn(0.0f, 360.0f);
    for (int i = 0; i < 200; ++i) {
      const glm::vec3 half(length(random) / 2, height(random) / 2, depth(random) / 2);
      const float yaw = i % 3 == 0 ? turn(random) : (i % 3 == 1 ? 0.0f : 90.0f);
      obstacles.push_back(NavBox{{place(random), half.y, place(random)}, half, EulerToQuat({0.0f, yaw, 0.0f})});
    }
  }
  std::unique_ptr<WalkableArea> Build() const {
    std::string error;
    auto area = WalkableArea::Build(floors, obstacles, NavSettings{}, error);
    if (!area) std::abort();
    return area;
  }
  // Walkable points spread over the hall, the same for every run.
  std::vector<glm::vec3> Points(const WalkableArea& area, std::size_t count) const {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-29.0f, 29.0f);
    std::vector<glm::vec3> points;
    while (points.size() < count) {
      glm::vec3 nearest;
      if (area.NearestPoint({place(random), 0.0f, place(random)}, nearest)) points.push_back(nearest);
    }
    return points;
  }
};

void BM_BuildWalkableArea(benchmark::State& state) {
  const Airport airport;
  int polygons = 0;
  for (auto _ : state) {
    auto area = airport.Build();
    polygons = area->PolygonCount();
    benchmark::DoNotOptimize(area);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildWalkableArea)->Unit(benchmark::kMillisecond);

// Sends its agent to the next of the shared points whenever it has arrived.
class Wanderer final : public Component {
public:
  static constexpr const char* kTypeName = "Wanderer";
  const std::vector<glm::vec3>* points = nullptr;
  std::size_t next = 0;
  NavAgent* agent = nullptr;
  void OnFrame() override {
    if (agent->HasDestination() && agent->RemainingDistance() >= kArrived) return;
    agent->SetDestination((*points)[next]);
    next = (next + kAgents) % points->size();
  }
};

struct NavigationRun {
  World world;
  Navigation navigation{world, CrowdSettings()};
  explicit NavigationRun(const Airport& airport, const std::vector<glm::vec3>& points) {
    for (const NavBox& box : airport.floors) Add<NavFloor>(box);
    for (const NavBox& box : airport.obstacles) Add<NavObstacle>(box);
    for (int i = 0; i < kAgents; ++i) {
      Node& node = world.CreateNode("Agent");
      node.SetPosition(points[static_cast<std::size_t>(i)]);
      auto& wanderer = node.AddComponent<Wanderer>();
      wanderer.points = &points;
      wanderer.next = static_cast<std::size_t>(kAgents + i);
      wanderer.agent = &node.AddComponent<NavAgent>();
      world.Spawn(node);
    }
  }
  template <typename Shape>
  void Add(const NavBox& box) {
    Node& node = world.CreateNode("Box");
    node.SetPositionAndRotation(box.center, box.rotation);
    node.AddComponent<Shape>().size = box.halfSize * 2.0f;
    world.Spawn(node);
  }
  void Frame() { world.RunFrame(kFrame); }
};

// The same agents on a bare crowd: the same parameters, the same destinations, stepped at every
// frame as a crowd without a clock of its own is.
struct BareRun {
  std::unique_ptr<WalkableArea> area;
  dtCrowd* crowd = dtAllocCrowd();
  const std::vector<glm::vec3>& points;
  std::vector<std::size_t> next;
  BareRun(const Airport& airport, const std::vector<glm::vec3>& p) : area(airport.Build()), points(p) {
    const NavSettings s;
    crowd->init(kCrowdPlaces, s.agentRadius, &area->Mesh());
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtCrowdAgentParams params{};
    params.radius = s.agentRadius;
    params.height = s.agentHeight;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = s.agentRadius * 12.0f;
    params.pathOptimizationRange = s.agentRadius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    for (int i = 0; i < kAgents; ++i) {
      crowd->addAgent(glm::value_ptr(points[static_cast<std::size_t>(i)]), &params);
      next.push_back(static_cast<std::size_t>(kAgents + i));
    }
  }
  ~BareRun() { dtFreeCrowd(crowd); }
  void Frame() {
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    for (int i = 0; i < kAgents; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      if (ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
          std::hypot(ag->npos[0] - ag->corridor.getTarget()[0], ag->npos[2] - ag->corridor.getTarget()[2]) >= kArrived)
        continue;
      std::size_t& n = next[static_cast<std::size_t>(i)];
      dtPolyRef ref = 0;
      float nearest[3];
      crowd->getNavMeshQuery()->findNearestPoly(glm::value_ptr(points[n]), extents, crowd->getFilter(0), &ref, nearest);
      crowd->requestMoveTarget(i, ref, nearest);
      n = (n + kAgents) % points.size();
    }
    crowd->update(kFrame, nullptr);
  }
};

// Each iteration runs one frame of ours and one bare update, timed apart; the reported time is
// ours, the bare one and the ratio are counters.
void BM_WalkingCrowdBesideBareDetour(benchmark::State& state) {
  const Airport airport;
  const auto points = airport.Points(*airport.Build(), 4096);
  NavigationRun ours(airport, points);
  BareRun bare(airport, points);
  for (int i = 0; i < 120; ++i) {  // past the first plans
    ours.Frame();
    bare.Frame();
  }
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0.0, bareSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours.Frame();
    const auto t1 = Clock::now();
    bare.Frame();
    const auto t2 = Clock::now();
    const double o = std::chrono::duration<double>(t1 - t0).count();
    oursSeconds += o;
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(o);
  }
  state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1e3 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = oursSeconds / bareSeconds;
  state.counters["walking"] = ours.navigation.IsAnyoneWalking();
}
BENCHMARK(BM_WalkingCrowdBesideBareDetour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

// 300 agents standing at their destinations, as a line waits at its places: the frame beside the
// frame of an empty world.
void BM_RestingCrowdFrame(benchmark::State& state) {
  const Airport airport;
  const auto points = airport.Points(*airport.Build(), 4096);
  NavigationRun ours(airport, points);
  for (int i = 0; i < 120; ++i) ours.Frame();  // walking, so that they stand apart
  for (Node* root : ours.world.Roots()) {
    if (auto* wanderer = root->GetComponent<Wanderer>()) wanderer->SetEnabled(false);
    if (auto* agent = root->GetComponent<NavAgent>()) agent->SetDestination(root->Position());
  }
  for (int i = 0; i < 1200 && ours.navigation.IsAnyoneWalking(); ++i) ours.Frame();
  World empty;
  for (auto _ : state) ours.Frame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) empty.RunFrame(kFrame);
  const double emptyNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 1000;
  state.counters["empty_world_ns"] = emptyNs;
  state.counters["walking"] = ours.navigation.IsAnyoneWalking();
}
BENCHMARK(BM_RestingCrowdFrame)->Unit(benchmark::kNanosecond);

// One walker going back and forth beside a line of standing agents (queued at their places, as
// 60 passengers at a desk and in the gates stand): the frame with the line beside the frame
// without it, so that what the standing agents cost shows.
void BM_OneWalkerBesideStandingAgents(benchmark::State& state) {
  const int standing = static_cast<int>(state.range(0));
  World world;
  Navigation navigation{world};
  Node& floor = world.CreateNode("Floor");
  floor.SetPosition({0.0f, -0.1f, 0.0f});
  floor.AddComponent<NavFloor>().size = {60.0f, 0.2f, 60.0f};
  world.Spawn(floor);
  std::vector<NavAgent*> line;
  for (int i = 0; i < standing; ++i) {
    Node& node = world.CreateNode("Standing");
    node.SetPosition({-20.0f + 0.8f * static_cast<float>(i % 50), 0.0f, -10.0f + 1.3f * static_cast<float>(i / 50)});
    line.push_back(&node.AddComponent<NavAgent>());
    world.Spawn(node);
  }
  Node& walkerNode = world.CreateNode("Walker");
  walkerNode.SetPosition({-20.0f, 0.0f, 10.0f});
  NavAgent& walker = walkerNode.AddComponent<NavAgent>();
  world.Spawn(walkerNode);
  world.RunFrame(kFrame);
  for (NavAgent* agent : line) agent->SetDestination(agent->GetNode().Position());
  for (int i = 0; i < 600; ++i) world.RunFrame(kFrame);  // the line has arrived and stands
  const glm::vec3 ends[2] = {{20.0f, 0.0f, 10.0f}, {-20.0f, 0.0f, 10.0f}};
  int next = 0;
  for (auto _ : state) {
    if (walker.RemainingDistance() < kArrived) {
      walker.SetDestination(ends[next]);
      next = 1 - next;
    }
    world.RunFrame(kFrame);
  }
  state.counters["walking"] = navigation.IsAnyoneWalking();
}
BENCHMARK(BM_OneWalkerBesideStandingAgents)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
