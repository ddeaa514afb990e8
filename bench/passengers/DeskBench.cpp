// A batch of six check-ins at the desk (the largest gate of the airport): the player works the
// desk, four check-ins run side by side on the one timer and two wait for the desk, with the
// progress bar following each. Measured: the frames from the first begin to the last completion
// (target: under 20 us of logic per frame), and that the frames in which no check-in begins or
// completes allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CashierProvider.h"
#include "game/passengers/CheckingCustomer.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/CheckingUI.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/StackingManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSeats = 6;

// Runs the check-in loop as the passenger's check-in state does, nested in a routine of its own.
struct BenchCustomer final : CheckingCustomer {
  static constexpr const char* kTypeName = "BenchCustomer";
  DeskManager* desk = nullptr;
  bool done = false;
  void SetCustomerRoom(Room&) override {}
  Routine Visit() {
    Routine checkIn = desk->CheckingLoop(this);
    co_await checkIn;
    done = true;
  }
};

struct Airport {
  Store store;
  World world;
  PhysicsWorld physics{world};
  DeskManager* desk = nullptr;
  RoomManager* rooms = nullptr;
  Room* gate = nullptr;
  std::vector<BenchCustomer*> passengers;
  int begun = 0, completed = 0;
  Connection began, completedConnection;

  Airport() {
    world.SetShared<Store>(&store);
    Node& roomsNode = world.CreateNode("Rooms");
    rooms = &roomsNode.AddComponent<RoomManager>();
    world.Spawn(roomsNode);

    Node& gateNode = world.CreateNode("Gate");
    gate = &gateNode.AddComponent<Room>();
    gate->roomCapacity = kSeats;
    gate->cashAreaTf = &world.CreateNode("CashArea", &gateNode);
    gate->ReachTransform = &world.CreateNode("Reach", &gateNode);
    Node& skinNode = world.CreateNode("Skin", &gateNode);
    auto& skin = skinNode.AddComponent<SkinManager>();
    skin.m_Room = gate;
    skin.CleanableList.push_back(&world.CreateNode("Seats", &skinNode).AddComponent<Cleanable>());
    gate->SetCurrentSkin(skin);
    world.Spawn(gateNode);
    rooms->AddRoomToList(*gate);

    Node& deskNode = world.CreateNode("Desk");
    desk = &deskNode.AddComponent<DeskManager>();
    desk->roomManager = rooms;
    auto& queue = world.CreateNode("Queue", &deskNode).AddComponent<CustomerWaitingQueue>();
    for (int i = 0; i < 8; ++i)
      queue.QueuePointList.push_back(&world.CreateNode("Place", &queue.GetNode()).AddComponent<QueuePoint>());
    desk->waitingQueue = &queue;
    Node& pile = world.CreateNode("CashPile", &deskNode);
    auto& area = pile.AddComponent<DeskCashAreaManager>();
    area.m_StackingManager = &pile.AddComponent<StackingManager>();
    desk->deskCashArea = &area;
    Node& zoneNode = world.CreateNode("Zone", &deskNode);
    auto& box = zoneNode.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    auto& zone = zoneNode.AddComponent<CheckingTrigger>();
    zone.m_DeskManager = desk;
    auto& ui = deskNode.AddComponent<CheckingUI>();
    ui._animationCurve = Curve({{0.0f, 0.2f}, {1.0f, 1.0f}});
    ui.m_DeskManager = desk;
    ui.m_ChekingTrigger = &zone;
    ui.progressBar = &world.CreateNode("Bar", &deskNode).AddComponent<FillImage>();
    ui.groundUIPanelTf = &world.CreateNode("GroundPanel", &zoneNode);
    world.Spawn(deskNode);

    Node& player = world.CreateNode("Player");
    player.AddComponent<Body>().isKinematic = true;
    player.AddComponent<SphereCollider>().radius = 0.4f;
    player.AddComponent<CashierProvider>().CashierDuration = 1.0f;
    world.Spawn(player);

    for (int i = 0; i < kSeats; ++i) {
      Node& node = world.CreateNode("Passenger" + std::to_string(i));
      auto& passenger = node.AddComponent<BenchCustomer>();
      passenger.desk = desk;
      world.Spawn(node);
      passengers.push_back(&passenger);
    }
    began = desk->BeforeCheckingEvent.Connect(this, [](void* self) { ++static_cast<Airport*>(self)->begun; });
    completedConnection =
        desk->AfterCheckingEvent.Connect(this, [](void* self) { ++static_cast<Airport*>(self)->completed; });
    world.RunFrame(kFrame);
  }

  // The gate's flight is back and its passengers are off: the desk may reserve it again.
  void FreeGate() {
    gate->RemoveCustomer();
    rooms->LeaveRoom(*gate);
  }
};

struct FrameRecord {
  double microseconds;
  long allocations;
  bool eventful;  // a check-in began or completed in it
};

// One batch, from its passengers entering the loop to the last completion; the frames from the
// first begin on are recorded.
std::vector<FrameRecord> RunBatch(Airport& airport) {
  airport.FreeGate();
  for (BenchCustomer* p : airport.passengers) {
    p->done = false;
    p->StartRoutine(p->Visit());
  }
  std::vector<FrameRecord> frames;
  frames.reserve(512);
  const int begunBefore = airport.begun;
  while (!std::all_of(airport.passengers.begin(), airport.passengers.end(), [](auto* p) { return p->done; })) {
    const int begun = airport.begun, completed = airport.completed;
    const long allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    airport.world.RunFrame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    if (airport.begun == begunBefore) continue;  // not yet begun
    frames.push_back({std::chrono::duration<double, std::micro>(end - start).count(),
                      AllocationCount() - allocationsBefore,
                      airport.begun != begun || airport.completed != completed});
  }
  return frames;
}

void BM_DeskBatchOfSix(benchmark::State& state) {
  Airport airport;
  RunBatch(airport);  // the first time round every list of the frame loop grows to its size
  std::vector<double> times;
  double worstQuiet = 0.0;
  long quietAllocations = 0;
  std::size_t quietFrames = 0;
  for (auto _ : state) {
    const std::vector<FrameRecord> frames = RunBatch(airport);
    state.PauseTiming();
    for (const FrameRecord& f : frames) {
      times.push_back(f.microseconds);
      if (!f.eventful) {
        worstQuiet = std::max(worstQuiet, f.microseconds);
        quietAllocations += f.allocations;
        ++quietFrames;
      }
    }
    state.ResumeTiming();
  }
  std::sort(times.begin(), times.end());
  double total = 0.0;
  for (double t : times) total += t;
  state.counters["frames_per_batch"] = static_cast<double>(times.size()) / static_cast<double>(state.iterations());
  state.counters["mean_frame_us"] = total / static_cast<double>(times.size());
  state.counters["p99_frame_us"] = times[times.size() * 99 / 100];
  state.counters["worst_frame_us"] = times.back();
  state.counters["worst_quiet_frame_us"] = worstQuiet;
  state.counters["quiet_frame_allocs"] = static_cast<double>(quietAllocations);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
}
BENCHMARK(BM_DeskBatchOfSix)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
