// The cost of a frame of the shipped airport (target: under 20 us of logic per frame), headless
// at 60 frames a second: with the desk and both gates idle, and with the player at the desk and a
// batch of four check-ins for gate 1 running, passengers queued through the real queue. Counted
// too: what those frames allocate, apart from the frames in which a check-in begins or completes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/DeskManager.h"
#include "tests/airport/AirportRun.h"
#include "tests/airport/QueuedPassenger.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

using testing::AirportRun;
using testing::QueuedPassenger;

struct FrameCosts {
  std::vector<double> microseconds;
  long quietAllocations = 0;  // in frames without a begin or a completion
  long quietFrames = 0;

  void Report(benchmark::State& state) {
    std::sort(microseconds.begin(), microseconds.end());
    double total = 0.0;
    for (double t : microseconds) total += t;
    state.counters["frames"] = static_cast<double>(microseconds.size());
    state.counters["mean_frame_us"] = total / static_cast<double>(microseconds.size());
    state.counters["median_frame_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_frame_us"] = microseconds[microseconds.size() * 99 / 100];
    state.counters["quiet_frame_allocs"] = static_cast<double>(quietAllocations);
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  }
};

// One frame, timed; `eventful` says whether a check-in began or completed in it.
template <typename Eventful>
void TimedFrame(AirportRun& airport, FrameCosts& costs, Eventful&& eventful, benchmark::State& state) {
  const long allocationsBefore = AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  const std::string& problem = airport.RunFrame();
  const auto end = std::chrono::steady_clock::now();
  if (!problem.empty()) state.SkipWithError(problem.c_str());
  costs.microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  if (!eventful()) {
    costs.quietAllocations += AllocationCount() - allocationsBefore;
    ++costs.quietFrames;
  }
}

void BM_AirportIdle(benchmark::State& state) {
  AirportRun airport;
  if (const std::string problem = airport.Start(); !problem.empty()) state.SkipWithError(problem.c_str());
  airport.Run(1.0);  // every list of the frame loop at its size
  FrameCosts costs;
  costs.microseconds.reserve(1 << 20);
  for (auto _ : state) TimedFrame(airport, costs, [] { return false; }, state);
  costs.Report(state);
}
BENCHMARK(BM_AirportIdle)->Iterations(36000);

// Check-ins one batch after another: when gate 1's four are done, its flight is taken as back (the
// four leave the plane) and the same passengers queue again, outside the timing.
void BM_AirportCheckingIn(benchmark::State& state) {
  AirportRun airport;
  if (const std::string problem = airport.Start(); !problem.empty()) state.SkipWithError(problem.c_str());
  World& world = airport.GetWorld();
  auto& desk = *airport.Find("Airport/Desk")->GetComponent<DeskManager>();
  auto& rooms = *airport.Find("Airport/Desk")->GetComponent<RoomManager>();
  auto& gate = *airport.Find("Airport/Gate1")->GetComponent<Room>();
  std::vector<QueuedPassenger*> passengers;
  for (int i = 0; i < gate.roomCapacity; ++i) {
    Node& node = world.CreateNode("Passenger" + std::to_string(i));
    passengers.push_back(&node.AddComponent<QueuedPassenger>());
    world.Spawn(node);
  }
  int events = 0;
  Connection began = desk.BeforeCheckingEvent.Connect(&events, [](void* n) { ++*static_cast<int*>(n); });
  Connection completed = desk.AfterCheckingEvent.Connect(&events, [](void* n) { ++*static_cast<int*>(n); });
  airport.StandPlayerOn("Airport/Desk/Zone");
  auto queueAll = [&] {
    for (QueuedPassenger* p : passengers)
      if (!p->Join(desk)) state.SkipWithError("the desk queue is full");
  };
  auto batchDone = [&] {
    return std::all_of(passengers.begin(), passengers.end(), [](const QueuedPassenger* p) { return p->CheckedIn(); });
  };
  queueAll();
  airport.Run(1.0);

  FrameCosts costs;
  costs.microseconds.reserve(1 << 20);
  long batches = 0;
  for (auto _ : state) {
    if (batchDone()) {
      state.PauseTiming();
      for (int i = 0; i < gate.roomCapacity; ++i) gate.RemoveCustomer();
      rooms.LeaveRoom(gate);
      queueAll();
      ++batches;
      state.ResumeTiming();
    }
    const int eventsBefore = events;
    TimedFrame(airport, costs, [&] { return events != eventsBefore; }, state);
  }
  costs.Report(state);
  state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(BM_AirportCheckingIn)->Iterations(36000);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
