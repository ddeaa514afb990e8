// The cost of a frame of the shipped airport while the player pays an unlock spot, headless at 60
// frames a second: gate 4's spot, given a price and cash that last the whole run, its steps and
// pauses at the ends of their ramps, several notes in the air at every frame. Counted too: the
// notes in the air and what the frames allocate. A step makes a note (a node and its flight); the
// frames between steps are counted apart (what they allocate is the removal of the notes that
// landed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/frame/ResourceDataScriptable.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/core/World.h"
#include "tests/airport/AirportRun.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

using testing::AirportRun;

constexpr float kLasting = 10000000.0f;

int NotesInTheAir(const World& world) {
  int notes = 0;
  for (const Node* root : world.Roots()) notes += root->Name() == "Cash";
  return notes;
}

void BM_AirportPayingASpot(benchmark::State& state) {
  AirportRun airport;
  if (const std::string problem = airport.Start(); !problem.empty()) state.SkipWithError(problem.c_str());
  World& world = airport.GetWorld();
  auto& spot = *airport.Find("Airport/Unlockers/Gate4")->GetComponent<PlaceUnlocker>();
  spot.m_MaxUnlockingPrice = kLasting;  // nothing stored yet: the price reads as this
  airport.Find("Assets/Cash")->GetComponent<ResourceDataScriptable>()->IncreaseValue(kLasting);
  airport.Run(3.0);  // past the start-of-run view
  airport.StandPlayerOn("Airport/Unlockers/Gate4");
  airport.Run(60.0);  // the steps and the pauses at the ends of their ramps

  std::vector<double> microseconds;
  microseconds.reserve(1 << 20);
  long allocations = 0, quietAllocations = 0, quietFrames = 0, notes = 0;
  const float priceBefore = spot.CurrentUnlockingPrice();
  for (auto _ : state) {
    const float price = spot.CurrentUnlockingPrice();
    const long allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    const std::string& problem = airport.RunFrame();
    const auto end = std::chrono::steady_clock::now();
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    const long allocated = AllocationCount() - allocationsBefore;
    allocations += allocated;
    if (spot.CurrentUnlockingPrice() == price) {
      quietAllocations += allocated;
      ++quietFrames;
    }
    state.PauseTiming();
    notes += NotesInTheAir(world);
    state.ResumeTiming();
  }
  std::sort(microseconds.begin(), microseconds.end());
  double total = 0.0;
  for (double t : microseconds) total += t;
  const double frames = static_cast<double>(microseconds.size());
  state.counters["frames"] = frames;
  state.counters["mean_frame_us"] = total / frames;
  state.counters["median_frame_us"] = microseconds[microseconds.size() / 2];
  state.counters["p99_frame_us"] = microseconds[microseconds.size() * 99 / 100];
  state.counters["paid_per_second"] = static_cast<double>(priceBefore - spot.CurrentUnlockingPrice()) / (frames / 60.0);
  state.counters["notes_in_air"] = static_cast<double>(notes) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["quiet_frame_allocs"] = static_cast<double>(quietAllocations);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
}
BENCHMARK(BM_AirportPayingASpot)->Iterations(36000);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
