// The player walks onto a desk pile of 1,000 cash items: the grabber lifts them off in growing
// bunches and every item's flight runs at once, up and then into the player. Measured: the frame
// with the most flights (target: under 1 ms), and that flight steps allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/UIManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableCashGrabber_Physics.h"
#include "game/stacking/StackingLayout_3DGrid.h"
#include "game/stacking/StackingLayout_Cash.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"
#include "tests/support/AllocationCounter.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPileSize = 1000;
constexpr float kShortestUpFlight = 1.0f;  // seconds

// An eased curve like the designers': slow in and out.
Curve Smooth() { return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); }

struct Airport {
  World world;
  PhysicsWorld physics{world};
  Node& note = world.CreateTemplate("Cash");
  StackingManager* pile = nullptr;
  Node* player = nullptr;

  Airport() {
    auto& item = note.AddComponent<Stackable>();
    item.StackableType = "Cash";
    item.Height = 0.05f;
    item.Value = 5.0f;
    note.AddComponent<SphereCollider>().radius = 0.15f;

    Node& assets = world.CreateNode("Assets");
    auto& cash = assets.AddComponent<ResourceDataScriptable>();
    cash._cashKey = "Main";
    world.Spawn(assets);
    Node& hud = world.CreateNode("Hud");
    hud.AddComponent<UIManager>().CashResourceData = &cash;
    world.Spawn(hud);

    Node& desk = world.CreateNode("DeskCash");
    desk.AddComponent<BoxCollider>().size = {3, 1, 3};
    pile = &desk.AddComponent<StackingManager>();
    pile->_capacity = 50;
    auto& grid = desk.AddComponent<StackingLayout_3DGrid>();
    grid.animationCurve = Smooth();
    grid.m_StackingManager = pile;
    grid.stackTf = &desk;
    grid._cellSize = {0.3f, 0.05f, 0.3f};
    grid._colCount = 10;
    grid._rowCount = 10;
    world.Spawn(desk);

    player = &world.CreateNode("Player");
    player->SetPosition({30, 0, 0});
    player->AddComponent<Body>().isKinematic = true;
    auto& wallet = player->AddComponent<StackingManager>();
    auto& layout = player->AddComponent<StackingLayout_Cash>();
    layout.animationCurveUp = Smooth();
    layout.animationCurveCollect = Smooth();
    layout.animationScale = Smooth();
    layout.m_StackingManager = &wallet;
    layout.stackTf = player;
    layout.RandomFloatList = {kShortestUpFlight, 1.2f, 1.5f};
    Node& reach = world.CreateNode("Reach", player);
    auto& zone = reach.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 3.0f;
    auto& grabber = reach.AddComponent<StackableCashGrabber_Physics>();
    grabber.stackingCashLayout = &layout;
    grabber.RequiredItems = {TemplateRef{&note}};
    world.Spawn(*player);
  }

  // Passengers pay onto the pile; their items fly into their cells.
  void FillPile() {
    for (int i = 0; i < kPileSize; ++i) {
      Node& item = world.Instantiate(note, {2, 0, static_cast<float>(i % 7)}, glm::quat(1, 0, 0, 0));
      pile->AddStackable(*item.GetComponent<Stackable>());
    }
    for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
  }
};

struct FrameRecord {
  std::size_t flights;
  double microseconds;
  long allocations;
  int piled;  // items still on the pile after the frame
};

// Empties the pile, one record per frame until the last flight has landed.
std::vector<FrameRecord> EmptyPile(Airport& airport) {
  RoutineScheduler& routines = airport.world.Routines();
  const std::size_t idle = routines.RunningCount();
  airport.player->SetPosition({0, 0, 0});
  std::vector<FrameRecord> frames;
  frames.reserve(400);
  do {
    const long allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    airport.world.RunFrame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    const long allocations = AllocationCount() - allocationsBefore;
    // Every routine but the grabber's own is a flight.
    const std::size_t flights = routines.RunningCount() - idle - 1;
    frames.push_back({flights, std::chrono::duration<double, std::micro>(end - start).count(), allocations,
                      airport.pile->ItemCount()});
  } while (frames.back().flights > 0 || airport.pile->HasItem());
  airport.player->SetPosition({30, 0, 0});
  airport.world.RunFrame(kFrame);
  return frames;
}

void BM_EmptyAPileOf1000(benchmark::State& state) {
  Airport airport;
  // The first time round every list of the frame loop grows to its size.
  airport.FillPile();
  EmptyPile(airport);
  FrameRecord peak{}, worst{};
  long flightStepAllocations = 0;
  int flightOnlyFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    airport.FillPile();
    state.ResumeTiming();
    const std::vector<FrameRecord> frames = EmptyPile(airport);
    state.PauseTiming();
    const std::size_t most = std::max_element(frames.begin(), frames.end(), [](auto& a, auto& b) {
                               return a.flights < b.flights;
                             })->flights;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const FrameRecord& f = frames[i];
      if (f.flights == most && f.microseconds > peak.microseconds) peak = f;
      if (f.microseconds > worst.microseconds) worst = f;
      // Frames after the pile is empty and before the first upward flight can end: nothing starts
      // or ends in them, every routine resumed is a flight step.
      const bool beforeFirstLanding = static_cast<float>(i + 1) * kFrame < kShortestUpFlight - kFrame;
      if (i > 0 && frames[i - 1].piled == 0 && beforeFirstLanding) {
        flightStepAllocations += f.allocations;
        ++flightOnlyFrames;
      }
    }
    state.ResumeTiming();
  }
  state.counters["peak_flights"] = static_cast<double>(peak.flights);
  state.counters["peak_frame_us"] = peak.microseconds;
  state.counters["peak_frame_allocs"] = static_cast<double>(peak.allocations);
  state.counters["worst_frame_us"] = worst.microseconds;
  state.counters["flight_only_frames"] = flightOnlyFrames;
  state.counters["flight_step_allocs"] = static_cast<double>(flightStepAllocations);
}
BENCHMARK(BM_EmptyAPileOf1000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
