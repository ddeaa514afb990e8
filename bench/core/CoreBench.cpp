// The routine scheduler, events and an idle frame, each beside a bare baseline measured in the
// same run, so that what matters is the ratio.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdlib>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

// A bare coroutine that suspends forever, resumed from a plain vector.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::abort(); }
  };
  std::coroutine_handle<promise_type> handle;
};

Bare BareLoop(long& counter) {
  while (true) {
    ++counter;
    co_await std::suspend_always{};
  }
}

void BM_BareCoroutineResume(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  long counter = 0;
  std::vector<std::coroutine_handle<>> handles;
  for (std::size_t i = 0; i < n; ++i) handles.push_back(BareLoop(counter).handle);
  for (auto _ : state)
    for (auto h : handles) h.resume();
  benchmark::DoNotOptimize(counter);
  for (auto h : handles) h.destroy();
  state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
}
BENCHMARK(BM_BareCoroutineResume)->Arg(10000);

struct Owner : Component {
  static constexpr const char* kTypeName = "Owner";
};

Routine EveryFrame(long& counter) {
  while (true) {
    ++counter;
    co_await NextFrame{};
  }
}

// The routine step of a frame in which every routine waits one frame.
void BM_RoutineResumeNextFrame(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  RoutineScheduler scheduler;
  RoutineOwner owner(scheduler);
  long counter = 0;
  for (std::size_t i = 0; i < n; ++i) owner.StartRoutine(EveryFrame(counter));
  std::uint64_t frame = 0;
  const long before = AllocationCount();
  for (auto _ : state) {
    scheduler.BeginFrame(++frame, 0.0);
    scheduler.ResumeFrameWaits();
  }
  state.counters["allocs_per_resume"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations() * static_cast<long>(n));
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
}
BENCHMARK(BM_RoutineResumeNextFrame)->Arg(10000);

// A whole frame of a world whose one component has 10,000 routines waiting one frame each.
void BM_FrameWith10000Routines(benchmark::State& state) {
  World world;
  Node& node = world.CreateNode("owner");
  auto& owner = node.AddComponent<Owner>();
  world.Spawn(node);
  long counter = 0;
  for (int i = 0; i < 10000; ++i) owner.StartRoutine(EveryFrame(counter));
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWith10000Routines)->Unit(benchmark::kMicrosecond);

// A frame with nothing to do: a few idle nodes, no routines.
void BM_IdleFrame(benchmark::State& state) {
  World world;
  for (int i = 0; i < 100; ++i) {
    Node& node = world.CreateNode("idle");
    node.AddComponent<Owner>();
    world.Spawn(node);
  }
  world.RunFrame(1.0f / 60.0f);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_IdleFrame);

struct Listener {
  long heard = 0;
  void Heard(int v) { heard += v; }
};

// Baseline: the same calls through a plain vector of function pointers.
void BM_BareCallbackList(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  using Fn = void (*)(void*, int);
  std::vector<std::pair<void*, Fn>> list;
  for (auto& l : listeners) list.emplace_back(&l, [](void* c, int v) { static_cast<Listener*>(c)->Heard(v); });
  for (auto _ : state)
    for (auto& [c, f] : list) f(c, 1);
  benchmark::DoNotOptimize(listeners.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareCallbackList)->Arg(8);

void BM_EventInvoke(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  Event<int> event;
  for (auto& l : listeners) event.Subscribe<&Listener::Heard>(&l);
  for (auto _ : state) event.Invoke(1);
  benchmark::DoNotOptimize(listeners.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventInvoke)->Arg(8);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
