// Four gates of the designed plane (scenes/fragments/plane.json), each plane full and flying its
// whole cycle at once with its effects playing: the blades turning, the steam out, the lids and
// bounces. Measured: the logic of one frame while all four planes are off their gates (target:
// under 50 us), and that those frames allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/ComponentTypes.h"
#include "game/cleaning/Cleanable.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/PlaneStates.h"
#include "game/upgrades/SkinManager.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "tests/planes/GateScene.h"
#include "tests/planes/TestCustomer.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGates = 4;
constexpr int kPassengers = 4;

struct Airport {
  Store store;
  World world;
  std::vector<Room*> rooms;
  std::vector<Plane*> planes;
  std::vector<PlaneState_WaitForCustomer*> waits;

  Airport() {
    world.SetShared<Store>(&store);
    ComponentRegistry registry;
    RegisterComponentTypes(registry);
    const SceneLoadResult result =
        LoadScene(world, registry, testing::GateScene(testing::ReadJson(AIRPORT_PLANE_FRAGMENT), kGates), "gates.json");
    if (!result.error.empty()) {
      std::fprintf(stderr, "%s\n", result.error.c_str());
      std::abort();
    }
    SpawnScene(world, result.scene);
    for (int n = 1; n <= kGates; ++n) {
      Node& gate = *world.FindByPath("Airport/Gate" + std::to_string(n));
      rooms.push_back(gate.GetComponent<Room>());
      planes.push_back(rooms.back()->m_Plane);
      waits.push_back(planes.back()->GetNode().GetComponent<PlaneState_WaitForCustomer>());
    }
    world.RunFrame(kFrame);
  }

  void Board() {
    for (Room* room : rooms)
      for (int i = 0; i < kPassengers; ++i) {
        Node& node = world.CreateNode("Passenger");
        auto& passenger = node.AddComponent<testing::TestCustomer>();
        passenger.room = room;
        world.Spawn(node);
        passenger.StartRoutine(passenger.OnPlane());
      }
  }
  bool AllAway() const {
    return std::all_of(planes.begin(), planes.end(), [](const Plane* p) { return !p->planeMover->IsLand; });
  }
  bool AllBack() const {
    return std::all_of(planes.begin(), planes.end(), [](const Plane* p) { return p->IsLand; });
  }
  bool AllWaiting() const {
    return std::all_of(waits.begin(), waits.end(),
                       [](const PlaneState_WaitForCustomer* w) { return w->HasRoutines(); });
  }
  void CleanRooms() {
    for (Room* room : rooms)
      for (Cleanable* spot : room->CurrentSkin()->CleanableList) spot->CleanableCleanEvent.Invoke();
  }
};

struct FrameRecord {
  double microseconds;
  long allocations;
};

// One cycle of all four planes: boarding, the flights, landing, cleaning. Records the frames in
// which every plane is off its gate.
std::vector<FrameRecord> FlyOnce(Airport& airport) {
  std::vector<FrameRecord> away;
  away.reserve(4000);
  airport.Board();
  for (int guard = 0; guard < 60 * 120 && !airport.AllBack(); ++guard) {
    const bool wasAway = airport.AllAway();
    const long allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    airport.world.RunFrame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    if (wasAway && airport.AllAway())
      away.push_back(
          {std::chrono::duration<double, std::micro>(end - start).count(), AllocationCount() - allocationsBefore});
  }
  for (int guard = 0; guard < 600 && !airport.AllWaiting(); ++guard) {
    airport.CleanRooms();
    airport.world.RunFrame(kFrame);
  }
  return away;
}

void BM_FourPlanesInFlight(benchmark::State& state) {
  Airport airport;
  FlyOnce(airport);  // the first flight grows every list of the frame loop to its size
  std::vector<double> times;
  long allocations = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const std::vector<FrameRecord> away = FlyOnce(airport);
    for (const FrameRecord& f : away) {
      times.push_back(f.microseconds);
      allocations += f.allocations;
    }
    frames += away.size();
  }
  std::sort(times.begin(), times.end());
  double sum = 0.0;
  for (double t : times) sum += t;
  const auto at = [&times](double q) {
    return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * (times.size() - 1))];
  };
  state.counters["away_frames"] = static_cast<double>(frames);
  state.counters["mean_frame_us"] = times.empty() ? 0.0 : sum / static_cast<double>(times.size());
  state.counters["median_frame_us"] = at(0.5);
  state.counters["p99_frame_us"] = at(0.99);
  state.counters["worst_frame_us"] = at(1.0);
  state.counters["away_allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_FourPlanesInFlight)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
