// The cost of a frame of the shipped airport (target: under 20 us of logic per frame), headless
// at 60 frames a second: with the desk and both gates idle, and with the player at the desk and a
// batch of four check-ins for gate 1 running, passengers queued through the real queue. Counted
// too: what those frames allocate, apart from the frames in which a check-in begins or completes.
// And the frames in which both gates' planes are away, full, with their effects playing (target:
// under 50 us), flight after flight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/cleaning/Cleanable.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/PlaneStates.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/DeskManager.h"
#include "game/upgrades/SkinManager.h"
#include "tests/airport/AirportRun.h"
#include "tests/airport/QueuedPassenger.h"
#include "tests/planes/TestCustomer.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

using testing::AirportRun;
using testing::QueuedPassenger;

struct FrameCosts {
  std::vector<double> microseconds;
  long quietAllocations = 0;  // in the frames that a benchmark counts as quiet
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

// Both planes full and flying at once, cycle after cycle: passengers of the bench's own board
// through the planes' operations; once both planes are back and unloaded their rooms are cleaned
// and the passengers go, outside the timing. Timed and counted as quiet: the frames in which both
// planes are away.
void BM_AirportPlanesInFlight(benchmark::State& state) {
  AirportRun airport;
  if (const std::string problem = airport.Start(); !problem.empty()) state.SkipWithError(problem.c_str());
  World& world = airport.GetWorld();
  std::vector<Plane*> planes;
  for (const char* gate : {"Airport/Gate1", "Airport/Gate2"})
    planes.push_back(airport.Find(gate)->GetComponent<Room>()->m_Plane);
  auto every = [&](auto condition) { return std::all_of(planes.begin(), planes.end(), condition); };
  auto away = [](const Plane* p) { return !p->planeMover->IsLand; };
  auto unloaded = [](const Plane* p) { return p->IsLand && p->CapacityCounter() == 0; };
  auto waiting = [](const Plane* p) {
    return !p->IsLand && p->GetNode().GetComponent<PlaneState_WaitForCustomer>()->HasRoutines();
  };
  std::vector<Node*> passengers;
  auto board = [&] {
    for (Plane* plane : planes)
      for (int i = 0; i < plane->m_MaxPlaneCapacity(); ++i) {
        Node& node = world.CreateNode("Passenger");
        auto& passenger = node.AddComponent<testing::TestCustomer>();
        passenger.room = plane->m_Room;
        world.Spawn(node);
        passenger.StartRoutine(passenger.OnPlane());
        passengers.push_back(&node);
      }
  };
  auto cleanUp = [&] {
    for (const Plane* plane : planes)
      for (Cleanable* spot : plane->m_Room->CurrentSkin()->CleanableList) spot->CleanableCleanEvent.Invoke();
    for (Node* passenger : passengers) world.Destroy(*passenger);
    passengers.clear();
  };
  airport.Run(1.0);

  FrameCosts costs;
  costs.microseconds.reserve(1 << 20);
  long flights = 0;
  bool flying = false;
  for (auto _ : state) {
    if (!flying && every(waiting)) {
      state.PauseTiming();
      board();
      flying = true;
      state.ResumeTiming();
    }
    const bool wasAway = every(away);
    const long allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    if (const std::string& problem = airport.RunFrame(); !problem.empty()) state.SkipWithError(problem.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (wasAway && every(away)) {  // a frame all in flight
      costs.microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      costs.quietAllocations += AllocationCount() - allocationsBefore;
      ++costs.quietFrames;
    }
    if (flying && every(unloaded)) {
      state.PauseTiming();
      cleanUp();
      flying = false;
      ++flights;
      state.ResumeTiming();
    }
  }
  if (costs.microseconds.empty())
    state.SkipWithError("the planes were never away together");
  else
    costs.Report(state);
  state.counters["flights"] = static_cast<double>(flights);
}
BENCHMARK(BM_AirportPlanesInFlight)->Iterations(36000);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
