// The autopilot plays as a person would, through the pointer only: where it goes and in what
// order, its way round a wall under a turned camera, and the same run again for the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/autopilot/Autopilot.h"
#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/cleaning/Cleanable.h"
#include "game/cleaning/Cleanable_Trigger.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/Plane.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/StackingManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/ui/PointerInput.h"
#include "tests/airport/QueuedPassenger.h"
#include "tests/store/TempDir.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A hall of 30 x 30 m cut across by a wall from its left side to x = 6, the player on the near side
// at (0, -5), a pile of four cash items (5 each) behind the wall at (-1, 5), and a pile of two on
// a floor of its own, out of reach. The camera looks down from 120 degrees round to the right.
const fs::path kHall = fs::path(AIRPORT_AUTOPILOT_FIXTURES) / "hall.json";
const fs::path kFloorOnly = fs::path(AIRPORT_AUTOPILOT_FIXTURES) / "floor_only.json";
const fs::path kShippedScene = Options{}.scene;

const ComponentRegistry& Registry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry types;
    RegisterComponentTypes(types);
    return types;
  }();
  return registry;
}

Options RunOptions(const fs::path& scene, const fs::path& saveDir, std::uint32_t seed, bool autopilot) {
  Options options;
  options.headless = true;
  options.scene = scene;
  options.saveDir = saveDir;
  options.seed = seed;
  options.autopilot = autopilot;
  return options;
}

// A headless run of a scene with a save folder of its own, begun; the test runs its frames.
class HeadlessRun {
public:
  explicit HeadlessRun(const fs::path& scene, std::uint32_t seed = 1, bool autopilot = false)
      : options_(RunOptions(scene, save_.Path(), seed, autopilot)), session_(options_, Registry()) {
    EXPECT_EQ(session_.Start(), "");
  }
  ~HeadlessRun() {
    World& world = session_.GetWorld();
    if (bot_) world.RemoveSystem(*bot_);
    world.RemoveSystem(strayPointer_);
  }

  World& GetWorld() { return session_.GetWorld(); }
  GameSession& Session() { return session_; }
  const PointerInput& Pointer() { return session_.Pointer(); }
  const PointerInput& StrayPointer() const { return strayPointer_; }

  // A bot of the test's own, on the game's pointer or on a stray one that the world samples but
  // nothing of the game reads. It sees the scene as it is now.
  void AddBot(bool onStrayPointer = false) {
    World& world = GetWorld();
    if (onStrayPointer) world.AddSystem(strayPointer_, SystemOrder::Pointer);
    bot_ = std::make_unique<Autopilot>(world, onStrayPointer ? strayPointer_ : session_.Pointer(), options_.seed);
    world.AddSystem(*bot_, SystemOrder::PointerScript);
  }

  // Runs frames until `done` holds, for `seconds` of game time at most; whether it held. `each` is
  // called after every frame.
  template <typename Done, typename Each>
  bool RunUntil(Done done, double seconds, Each each) {
    const double end = GetWorld().Time() + seconds;
    while (!done()) {
      if (GetWorld().Time() >= end) return false;
      EXPECT_EQ(session_.RunFrame(), "");
      each();
    }
    return true;
  }
  template <typename Done>
  bool RunUntil(Done done, double seconds) {
    return RunUntil(done, seconds, [] {});
  }
  template <typename Each>
  void RunFor(double seconds, Each each) {
    RunUntil([] { return false; }, seconds, each);
  }
  void RunFor(double seconds) { RunFor(seconds, [] {}); }

  template <typename T>
  T& Find(std::string_view path) {
    Node* node = GetWorld().FindByPath(path);
    EXPECT_NE(node, nullptr) << path;
    return *node->GetComponent<T>();
  }
  Node& Player() { return *GetWorld().FindByPath(playerPath_); }
  void SetPlayerPath(std::string path) { playerPath_ = std::move(path); }

private:
  testing::TempDir save_;
  Options options_;
  GameSession session_;
  PointerInput strayPointer_;
  std::unique_ptr<Autopilot> bot_;
  std::string playerPath_ = "Player";
};

float HallCash(HeadlessRun& run) { return run.Find<ResourceDataScriptable>("Game/Cash").Value(); }

// Somebody waiting in a queue, as far as the queue sees: a place and a callback.
struct Waiting {
  CustomerWaitingQueue* queue = nullptr;
  QueuePoint* place = nullptr;
  Connection membership;

  void Refresh() { queue->CanGetWaitingQueue(place); }
  RefreshCallback Callback() { return RefreshCallback::Of<&Waiting::Refresh>(this, membership); }
  void Join() { EXPECT_TRUE(queue->CanGetWaitingQueue(place, Callback())); }
  void Leave() { queue->LeaveWaitingQueue(Callback()); }
};

// A desk in the hall's near left corner, its zone at (-8, -8) and a queue of four places, and the
// one room it fills: three seats, its skin's one spot with its zone (off while the spot is clean)
// in the near right corner at (9, -9). Built as the scene would have it, then started.
struct HallDesk {
  explicit HallDesk(World& world) {
    Node& rooms = world.CreateNode("Rooms");
    RoomManager& roomManager = rooms.AddComponent<RoomManager>();
    world.Spawn(rooms);

    Node& roomNode = world.CreateNode("Room");
    room = &roomNode.AddComponent<Room>();
    room->RoomNumber = 1;
    room->RoomKey = "Gate1";
    room->roomCapacity = 3;
    room->cashAreaTf = &world.CreateNode("CashArea", &roomNode);
    room->ReachTransform = &world.CreateNode("Reach", &roomNode);
    Node& skinNode = world.CreateNode("Skin", &roomNode);
    SkinManager& skin = skinNode.AddComponent<SkinManager>();
    skin.m_Room = room;
    Node& spotNode = world.CreateNode("Spot", &skinNode);
    spotNode.SetPosition({9, 0, -9});
    spot = &spotNode.AddComponent<Cleanable>();
    BoxCollider& spotZone = spotNode.AddComponent<BoxCollider>();
    spotZone.isTrigger = true;
    spotZone.size = {1.5f, 2.0f, 1.5f};
    spotZone.SetEnabled(false);
    Cleanable_Trigger& spotTrigger = spotNode.AddComponent<Cleanable_Trigger>();
    spotTrigger.m_Cleanable = spot;
    spotTrigger.m_Collider = &spotZone;
    skin.CleanableList.push_back(spot);
    room->SetCurrentSkin(skin);
    world.Spawn(roomNode);
    roomManager.AddRoomToList(*room);

    Node& deskNode = world.CreateNode("Desk");
    desk = &deskNode.AddComponent<DeskManager>();
    desk->roomManager = &roomManager;
    Node& queueNode = world.CreateNode("Queue", &deskNode);
    queue = &queueNode.AddComponent<CustomerWaitingQueue>();
    for (int i = 0; i < 4; ++i) {
      Node& place = world.CreateNode("Place", &queueNode);
      place.SetPosition({-8.0f, 0.0f, -10.0f - static_cast<float>(i)});
      queue->QueuePointList.push_back(&place.AddComponent<QueuePoint>());
    }
    desk->waitingQueue = queue;
    Node& pileNode = world.CreateNode("DeskCash", &deskNode);
    DeskCashAreaManager& area = pileNode.AddComponent<DeskCashAreaManager>();
    area.m_StackingManager = &pileNode.AddComponent<StackingManager>();
    desk->deskCashArea = &area;
    Node& zoneNode = world.CreateNode("Zone", &deskNode);
    zoneNode.SetPosition({-8, 0, -8});
    BoxCollider& deskZone = zoneNode.AddComponent<BoxCollider>();
    deskZone.isTrigger = true;
    deskZone.size = {2, 2, 2};
    zoneNode.AddComponent<CheckingTrigger>().m_DeskManager = desk;
    world.Spawn(deskNode);
    waiting.queue = queue;
  }

  DeskManager* desk = nullptr;
  CustomerWaitingQueue* queue = nullptr;
  Room* room = nullptr;
  Cleanable* spot = nullptr;
  Waiting waiting;
};

// The shipped scene with passengers of the test's own in the desk's queue (the scene's own spawner
// kept from starting): the bot works the desk until gate 1's four seats are taken, and leaves the
// desk to clean gate 1 once it has landed, all through the pointer.
TEST(Autopilot, OnTheShippedSceneWorksTheDeskWhilePassengersWaitAndCleansALandedGate) {
  HeadlessRun run(kShippedScene, 1, true);
  run.GetWorld().FindByPath("Airport/Passengers")->SetActive(false);
  run.SetPlayerPath("Airport/Player");
  DeskManager& desk = run.Find<DeskManager>("Airport/Desk");
  Room& gate1 = run.Find<Room>("Airport/Gate1");
  for (int i = 0; i < 6; ++i) {
    Node& node = run.GetWorld().CreateNode("Passenger");
    auto& passenger = node.AddComponent<testing::QueuedPassenger>();
    run.GetWorld().Spawn(node);
    ASSERT_TRUE(passenger.Join(desk));
  }
  int checkedIn = 0;
  const Connection counting = desk.AfterCheckingEvent.Connect(&checkedIn, [](void* count) { ++*static_cast<int*>(count); });
  bool pressed = false;

  ASSERT_TRUE(run.RunUntil([&] { return checkedIn == 4; }, 15.0, [&] { pressed |= run.Pointer().IsHeld(); }));
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(desk.HasCashier);

  // Gate 1 is full and no other room is free, so the two still waiting do not hold the bot.
  gate1.DirtyRoomEvent.Invoke();  // as its plane's landing does
  ASSERT_FALSE(gate1.IsClean());
  EXPECT_TRUE(run.RunUntil([&] { return gate1.IsClean(); }, 30.0));
  EXPECT_FALSE(desk.HasCashier);

  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_EQ(summary["passengers_checked_in"], 4);
}

// What a run of the shipped scene did, frame by frame.
struct Recording {
  std::vector<glm::vec3> playerPath;
  std::vector<glm::vec2> fingerPath;  // where the pointer was while held
  Json summary;
};

Recording Record(std::uint32_t seed) {
  HeadlessRun run(kShippedScene, seed, true);
  run.SetPlayerPath("Airport/Player");
  Recording recording;
  run.RunFor(4.0, [&] {
    recording.playerPath.push_back(run.Player().Position());
    if (run.Pointer().IsHeld()) recording.fingerPath.push_back(run.Pointer().Position());
  });
  recording.summary = Json::parse(run.Session().SummaryLine(1.0));
  for (const char* clock : {"wall_seconds", "frames_per_wall_second", "load_seconds"}) recording.summary.erase(clock);
  return recording;
}

TEST(Autopilot, TheSameSeedPlaysTheSameRunAndAnotherSeedPutsTheFingerElsewhere) {
  const Recording first = Record(7), again = Record(7), other = Record(8);
  ASSERT_FALSE(first.fingerPath.empty());
  EXPECT_EQ(first.playerPath, again.playerPath);
  EXPECT_EQ(first.fingerPath, again.fingerPath);
  EXPECT_EQ(first.summary, again.summary);
  EXPECT_GT(first.summary["passengers_checked_in"], 0);
  // The seed picks where the thumb comes down; the desk is worked all the same.
  EXPECT_NE(first.fingerPath, other.fingerPath);
  EXPECT_GT(other.summary["passengers_checked_in"], 0);
}

// The whole game on the shipped scene, left to the bot for ten game minutes: passengers are made
// and checked in, every open gate flies full planes, and their cash reaches the counter.
TEST(Autopilot, TenMinutesOnTheShippedSceneCheckInFlyEveryOpenGateAndCollectCash) {
  HeadlessRun run(kShippedScene, 1, true);
  const auto& rooms = run.Find<RoomManager>("Airport/Desk");
  std::vector<std::pair<Plane*, int>> flights;
  std::vector<Connection> counting;
  for (Room* room : rooms.FreeRoomList) {
    ASSERT_NE(room->m_Plane, nullptr) << room->GetNode().Path();
    flights.emplace_back(room->m_Plane, 0);
  }
  ASSERT_FALSE(flights.empty());
  for (auto& flight : flights)
    counting.push_back(flight.first->PlaneTakeOffEvent.Connect(&flight.second, [](void* count) { ++*static_cast<int*>(count); }));
  run.RunFor(600.0);
  for (const auto& [plane, count] : flights) EXPECT_GE(count, 1) << plane->GetNode().Path();

  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_GE(summary["passengers_spawned"], summary["passengers_checked_in"]);
  EXPECT_GE(summary["passengers_checked_in"], 4 * static_cast<int>(flights.size()));
  EXPECT_GE(summary["flights"], static_cast<int>(flights.size()));
  EXPECT_GT(summary["cash_collected"], 0);
  EXPECT_EQ(summary["interrupted"], false);
}

TEST(Autopilot, GoesRoundAWallUnderATurnedCameraAndLeavesAPileItCannotReach) {
  HeadlessRun run(kHall);
  run.AddBot();
  float farthestRight = -100.0f;
  ASSERT_TRUE(run.RunUntil([&] { return HallCash(run) == 70.0f; }, 8.0,
                           [&] { farthestRight = std::max(farthestRight, run.Player().Position().x); }));
  EXPECT_GT(farthestRight, 6.0f);  // through the gap at the wall's end

  // Only the pile on the floor of its own is left: the bot plans no way there and never presses.
  bool pressed = false;
  run.RunFor(12.0, [&] { pressed |= run.Pointer().IsHeld(); });
  EXPECT_FALSE(pressed);
  EXPECT_EQ(run.Find<StackingManager>("IslandPile").ItemCount(), 2);
  EXPECT_EQ(HallCash(run), 70.0f);
}

TEST(Autopilot, ActsOnlyThroughThePointer) {
  // On a pointer that nothing of the game reads, the bot presses and drags to no effect.
  HeadlessRun run(kHall);
  run.AddBot(true);
  bool pressed = false;
  run.RunFor(8.0, [&] { pressed |= run.StrayPointer().IsHeld(); });
  EXPECT_TRUE(pressed);
  EXPECT_EQ(run.Player().Position(), glm::vec3(0, 0, -5));
  EXPECT_EQ(HallCash(run), 50.0f);
}

TEST(Autopilot, TurnsToTheDeskWhenPassengersWaitAndLeavesItWhenTheQueueEmpties) {
  HeadlessRun run(kHall);
  HallDesk hall(run.GetWorld());
  run.AddBot();
  run.RunFor(0.5);  // on its way to the pile behind the wall
  EXPECT_FALSE(hall.desk->HasCashier);
  hall.waiting.Join();

  ASSERT_TRUE(run.RunUntil([&] { return hall.desk->HasCashier; }, 8.0));
  EXPECT_EQ(HallCash(run), 50.0f);
  run.RunFor(1.0);
  EXPECT_TRUE(hall.desk->HasCashier);  // it stays while somebody waits
  EXPECT_EQ(hall.desk->CurrentRoom, hall.room);  // a worker was there: the desk took its room
  EXPECT_EQ(hall.desk->checkingCount, 3);

  hall.waiting.Leave();
  ASSERT_TRUE(run.RunUntil([&] { return HallCash(run) == 70.0f; }, 10.0));
  EXPECT_FALSE(hall.desk->HasCashier);
}

TEST(Autopilot, CleansTheDirtySpotThatKeepsTheDeskFromARoomThenWorksTheDesk) {
  HeadlessRun run(kHall);
  HallDesk hall(run.GetWorld());
  hall.waiting.Join();
  hall.spot->CleanableDirtEvent.Invoke();  // as the landing does
  ASSERT_FALSE(hall.room->IsClean());
  run.AddBot();

  bool workedTheDesk = false;
  ASSERT_TRUE(run.RunUntil([&] { return !hall.spot->IsDirty; }, 10.0, [&] { workedTheDesk |= hall.desk->HasCashier; }));
  EXPECT_FALSE(workedTheDesk);  // with no clean room the desk could do nothing
  ASSERT_TRUE(run.RunUntil([&] { return hall.desk->HasCashier; }, 10.0));
  EXPECT_EQ(HallCash(run), 50.0f);  // the pile waits while the desk draws it
}

// Once it knows its way, a frame of walking, looking round or waiting allocates nothing.
TEST(Autopilot, AllocatesNothingWhileItWalksOrLooksRound) {
  HeadlessRun run(kHall);
  run.AddBot();
  run.RunFor(0.3);  // it has chosen the pile and is on its way
  long before = AllocationCount();
  run.RunFor(1.0);
  EXPECT_EQ(AllocationCount() - before, 0) << "walking";

  ASSERT_TRUE(run.RunUntil([&] { return HallCash(run) == 70.0f; }, 8.0));
  run.RunFor(1.0);  // the collected cash has flown
  before = AllocationCount();
  run.RunFor(12.0);  // past the time it leaves the unreachable pile alone, and looking again
  EXPECT_EQ(AllocationCount() - before, 0) << "looking round";
}

TEST(Autopilot, WithoutAPlayerInTheSceneSaysSoOnceAndNeverPresses) {
  HeadlessRun run(kFloorOnly);
  RecordingLogSink log;
  run.GetWorld().Log().Attach(log);
  run.AddBot();
  bool pressed = false;
  run.RunFor(1.0, [&] { pressed |= run.Pointer().IsHeld(); });
  EXPECT_FALSE(pressed);
  EXPECT_EQ(log.lines, std::vector<std::string>{"autopilot: the scene has no player (PlayerMover) to steer"});
  run.GetWorld().Log().Detach(log);
}

}  // namespace
}  // namespace airport
