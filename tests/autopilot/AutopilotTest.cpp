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

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/SceneSearch.h"
#include "app/autopilot/Autopilot.h"
#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cleaning/Cleanable.h"
#include "game/cleaning/Cleanable_Trigger.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/Customer.h"
#include "game/passengers/DeskManager.h"
#include "game/player/PlayerMover.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "game/tutorial/TutorialArrows.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialBase.h"
#include "game/tutorial/TutorialSteps.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockerCashProvider.h"
#include "game/unlocking/UnlockerCashProviderManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/DebugLog.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/ui/PointerInput.h"
#include "tests/airport/QueuedPassenger.h"
#include "tests/store/TempDir.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameRegistry.h"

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

Options RunOptions(const fs::path& scene, const fs::path& saveDir, std::uint32_t seed, bool autopilot,
                   std::vector<StoreSeed> stores) {
  Options options;
  options.stores = std::move(stores);
  options.headless = true;
  options.scene = scene;
  options.saveDir = saveDir;
  options.seed = seed;
  options.autopilot = autopilot;
  return options;
}

// Progress in which every tutorial is done, for runs set up round one thing, where a tutorial
// waiting for a passenger that never comes would hold the bot at its arrow.
std::vector<StoreSeed> TutorialsDone(std::vector<StoreSeed> stores = {}) {
  for (const char* key : {"Tutorial_Checking", "Tutorial_Cleaning", "Tutorial_Unlocker", "Tutorial_WC"})
    stores.push_back({key, 1});
  return stores;
}

// A headless run of a scene with a save folder of its own, begun; the test runs its frames.
class HeadlessRun {
public:
  // `stores` is the saved progress the run starts from.
  explicit HeadlessRun(const fs::path& scene, std::uint32_t seed = 1, bool autopilot = false,
                       std::vector<StoreSeed> stores = {})
      : options_(RunOptions(scene, save_.Path(), seed, autopilot, std::move(stores))),
        session_(options_, testing::GameRegistry()) {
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

float HallCash(HeadlessRun& run) {
  return run.Find<ResourceDataScriptable>("Assets/Cash").Value();
}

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

// The shipped scene's car desk opened (its spot given its last step) and no passengers: the bot serves
// each car that comes, walks over the notes it leaves, and leaves the desk while no car waits.
TEST(Autopilot, OnTheShippedSceneServesTheCarDeskWhileCarsWaitAndCollectsTheirCash) {
  HeadlessRun run(kShippedScene, 1, true, TutorialsDone());
  run.GetWorld().FindByPath("Airport/Passengers")->SetActive(false);
  run.Find<PlaceUnlocker>("Airport/Unlockers/CarDesk").PayForUnlocking(600.0f);
  const CarCheckingDesk& desk = run.Find<CarCheckingDesk>("Airport/CarDesk");
  bool served = false;
  ASSERT_TRUE(run.RunUntil([&] { return desk.carWaitingQueue->lastIndex == 0 && served; }, 25.0,
                           [&] { served |= desk.HasCashier; }));
  run.RunFor(4.0);  // the first car is gone and the next comes at 30 s: nothing waits meanwhile
  EXPECT_FALSE(desk.HasCashier);
  run.RunFor(60.0);

  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_GE(summary["cars_checked_in"], 3);
  EXPECT_GE(summary["cash_collected"], 2 * 20) << "the notes of the cars before the last";
  EXPECT_EQ(summary["passengers_checked_in"], 0);
}

// An unlock spot in the hall, on the near side of its wall, and how often the player entered it.
struct HallSpot {
  HallSpot(World& world, const std::string& name, glm::vec3 position, float price) {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    BoxCollider& zone = node.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.center = {0, 1, 0};
    zone.size = {2, 2, 2};
    spot = &node.AddComponent<PlaceUnlocker>();
    spot->m_UnlockerID = name;
    spot->m_MaxUnlockingPrice = price;
    auto& payment = node.AddComponent<UnlockerCashProviderManager>();
    payment.animationCurve = Curve::Linear();
    payment.m_PlaceUnlocker = spot;
    payment.cashPoint_1 = &node;
    payment.cashValue = 5;
    payment.MaxCashValue = 5;
    payment.spawnRate = 0.1f;
    world.Spawn(node);
    counting = payment.EnterEvent.Connect(&entered, [](void* count) { ++*static_cast<int*>(count); });
  }
  PlaceUnlocker* spot = nullptr;
  int entered = 0;
  Connection counting;
};

// The hall's player pays unlock spots from the hall's cash counter (50).
void GiveThePlayerAPurse(World& world) {
  Node& player = *world.FindByPath("Player");
  auto& payer = player.AddComponent<UnlockerCashProvider>();
  payer.m_PlayerMover = player.GetComponent<PlayerMover>();
  payer.animationCurve = Curve::Linear();
  payer.animationCurveScale = Curve::Linear();
  payer.CashResourceData = world.FindByPath("Assets/Cash")->GetComponent<ResourceDataScriptable>();
  payer.cashTemplate = TemplateRef{world.FindTemplate("Cash")};
  payer.CashSpawnPointTf = &player;
  payer.CashTargetPointTf = &player;
}

TEST(Autopilot, PaysTheNearestSpotItCanAffordFirstAndLeavesOneItCannotAlone) {
  HeadlessRun run(kHall);
  GiveThePlayerAPurse(run.GetWorld());
  HallSpot near(run.GetWorld(), "Near", {3, 0, -8}, 20.0f);
  HallSpot far(run.GetWorld(), "Far", {-9, 0, -3}, 20.0f);
  HallSpot dear(run.GetWorld(), "Dear", {9, 0, -3}, 500.0f);
  run.AddBot();
  double nearAt = -1.0, farAt = -1.0;
  ASSERT_TRUE(run.RunUntil([&] { return near.spot->IsUnlocked() && far.spot->IsUnlocked(); }, 30.0, [&] {
    if (nearAt < 0.0 && near.spot->IsUnlocked()) nearAt = run.GetWorld().Time();
    if (farAt < 0.0 && far.spot->IsUnlocked()) farAt = run.GetWorld().Time();
  }));
  EXPECT_LT(nearAt, farAt) << "the nearer one first";
  EXPECT_EQ(near.entered, 1);
  EXPECT_EQ(far.entered, 1);
  EXPECT_EQ(HallCash(run), 10.0f);
  run.RunFor(20.0);
  EXPECT_EQ(dear.spot->CurrentUnlockingPrice(), 500.0f);
  EXPECT_EQ(dear.entered, 0) << "never walked to";
  EXPECT_EQ(HallCash(run), 30.0f) << "then off to the pile behind the wall";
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
  run.RunFor(6.5, [&] {  // the start-of-run view of a spot holds the player from 0.5 s to 2.5 s
    recording.playerPath.push_back(run.Player().Position());
    if (run.Pointer().IsHeld()) recording.fingerPath.push_back(run.Pointer().Position());
  });
  recording.summary = Json::parse(run.Session().SummaryLine(1.0));
  for (const char* clock : {"wall_seconds", "frames_per_wall_second", "load_seconds", "slowest_frame_seconds", "max_rss_kb",
                            "first_frame_seconds", "game_scene_seconds"})
    recording.summary.erase(clock);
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
// and checked in, every open gate flies full planes, their cash reaches the counter, and the bot
// pays gate 2's spot with it.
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
  const PlaceUnlocker& gate2 = run.Find<PlaceUnlocker>("Airport/Unlockers/Gate2");
  double gate2OpenedAt = -1.0;
  run.RunFor(600.0, [&] {
    if (gate2OpenedAt < 0.0 && gate2.IsUnlocked()) gate2OpenedAt = run.GetWorld().Time();
  });
  for (const auto& [plane, count] : flights) EXPECT_GE(count, 1) << plane->GetNode().Path();
  EXPECT_GT(gate2OpenedAt, 0.0) << "gate 2's spot paid within the first ten minutes";
  const Room& room2 = run.Find<Room>("Airport/Gate2");
  EXPECT_EQ(std::ranges::count(rooms.FreeRoomList, &room2) + std::ranges::count(rooms.BusyRoomList, &room2), 1)
      << "gate 2 listed once, free or busy";

  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_GE(summary["passengers_spawned"], summary["passengers_checked_in"]);
  EXPECT_GE(summary["passengers_checked_in"], 4 * static_cast<int>(flights.size()));
  EXPECT_GE(summary["flights"], static_cast<int>(flights.size()));
  EXPECT_GT(summary["cash_collected"], 0);
  EXPECT_GE(summary["spots_unlocked"], 1);
  EXPECT_GE(summary["cash_spent"], 100);
  EXPECT_EQ(summary["interrupted"], false);
}

// A first run from an empty save: the bot goes where each tutorial arrow shows over a place, and
// the four tutorials are done one after the other, in scene order.
TEST(Autopilot, AFirstRunFollowsTheTutorialArrowsUntilAllFourAreDone) {
  HeadlessRun run(kShippedScene, 1, true);
  const std::vector<TargetArrow*> arrows = EverywhereInScene<TargetArrow>(run.GetWorld());
  ASSERT_FALSE(arrows.empty());
  const Node& player = *run.GetWorld().FindByPath("Airport/Player");
  std::vector<bool> shown(arrows.size()), reached(arrows.size());
  const TutorialManager& manager = run.Find<TutorialManager>("Airport/Tutorials");
  std::vector<std::string> doneInOrder;
  // The first flight, watched by the check-in tutorial's cameras with the player frozen, flies fast.
  const Node& passengerCamera = *run.GetWorld().FindByPath("Airport/Tutorials/Tutorial_Checking/PassengerCamera");
  const Node& roomCamera = *run.GetWorld().FindByPath("Airport/Tutorials/Tutorial_Checking/RoomCamera");
  const PlaneMover& plane1 = run.Find<PlaneMover>("Airport/Gate1/Plane");
  const PlayerMover& mover = run.Find<PlayerMover>("Airport/Player");
  float fastestWatched = 0.0f;
  bool thawedWhileWatched = false;
  const auto watch = [&] {
    if (roomCamera.ActiveSelf()) fastestWatched = std::max(fastestWatched, plane1.moveSpeed);
    thawedWhileWatched |= (passengerCamera.ActiveSelf() || roomCamera.ActiveSelf()) && !mover.IsFreeze;
    for (std::size_t i = 0; i < arrows.size(); ++i) {
      if (!arrows[i]->GetNode().ActiveInHierarchy()) continue;
      shown[i] = true;
      glm::vec3 apart = arrows[i]->target->Position() - player.Position();
      apart.y = 0.0f;
      reached[i] = reached[i] || glm::length(apart) < 2.5f;
    }
    for (const TutorialBase* tutorial : manager.tutorials)
      if (tutorial->IsDone() && std::ranges::count(doneInOrder, tutorial->PrefsKey) == 0) doneInOrder.push_back(tutorial->PrefsKey);
  };
  ASSERT_TRUE(run.RunUntil([&] { return doneInOrder.size() == 4; }, 600.0, watch));
  EXPECT_EQ(doneInOrder, (std::vector<std::string>{"Tutorial_Checking", "Tutorial_Cleaning", "Tutorial_Unlocker", "Tutorial_WC"}));
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    EXPECT_TRUE(shown[i]) << arrows[i]->GetNode().Path();
    EXPECT_TRUE(reached[i]) << arrows[i]->GetNode().Path();
  }
  EXPECT_EQ(fastestWatched, 130.0f);
  EXPECT_FALSE(thawedWhileWatched);
  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_EQ(summary["tutorials_done"], 4);
}

// The cleaning tutorial on the shipped scene, the check-in one done and nobody at the joystick: a
// dirty first gate is shown for 2 s with the player frozen, then each spot's arrow shows while that
// spot is dirty, and the tutorial ends in the frame in which the last one is cleaned.
TEST(Autopilot, TheCleaningTutorialPointsAtEachDirtySpotOfTheFirstGateUntilAllAreClean) {
  HeadlessRun run(kShippedScene, 1, false, {{"Tutorial_Checking", 1}});
  run.RunFor(3.0);  // past the start-of-run look at a spot to buy
  Room& gate1 = run.Find<Room>("Airport/Gate1");
  const std::vector<Cleanable*>& spots = gate1.CurrentSkin()->CleanableList;
  ASSERT_EQ(spots.size(), 3u);
  const Node& camera = *run.GetWorld().FindByPath("Airport/Tutorials/Tutorial_Cleaning/RoomCamera");
  const auto& step = run.Find<Tutorial_Cleaning>("Airport/Tutorials/Tutorial_Cleaning");
  const PlayerMover& mover = run.Find<PlayerMover>("Airport/Player");
  const auto arrowsShown = [&step] {
    std::vector<bool> shown;
    for (const Node* arrow : step.ArrowList) shown.push_back(arrow->ActiveSelf());
    return shown;
  };
  EXPECT_EQ(arrowsShown(), (std::vector<bool>{false, false, false}));
  gate1.DirtyRoomEvent.Invoke();  // as its plane's landing does
  run.RunFor(1.0);
  EXPECT_TRUE(camera.ActiveSelf());
  EXPECT_TRUE(mover.IsFreeze);
  EXPECT_EQ(arrowsShown(), (std::vector<bool>{true, true, true}));
  run.RunFor(1.5);
  EXPECT_FALSE(camera.ActiveSelf());
  EXPECT_FALSE(mover.IsFreeze);

  spots[1]->CleanableCleanEvent.Invoke();
  run.RunFor(0.1);
  EXPECT_EQ(arrowsShown(), (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(step.IsDone());
  spots[0]->CleanableCleanEvent.Invoke();
  spots[2]->CleanableCleanEvent.Invoke();
  EXPECT_EQ(run.Session().RunFrame(), "");
  EXPECT_TRUE(step.IsDone());
  EXPECT_EQ(arrowsShown(), (std::vector<bool>{false, false, false}));
}

std::vector<WCRoomService*> StallsOf(HeadlessRun& run, std::string_view room) {
  return run.Find<WCRoom>(room).WCRoomServicesList;
}

// The left WC room open, the right one still closed, and nobody about: the bot fetches paper from
// the supply and hands one item to each stall of the open room, and none to the closed one.
TEST(Autopilot, CarriesPaperFromTheSupplyToTheStallsOfAnOpenWCRoom) {
  HeadlessRun run(kShippedScene, 1, true, TutorialsDone({{"UnlockWCRoomLeft", 1}}));
  run.GetWorld().FindByPath("Airport/Passengers")->SetActive(false);
  const std::vector<WCRoomService*> left = StallsOf(run, "Airport/WCLeft");
  const std::vector<WCRoomService*> right = StallsOf(run, "Airport/WCRight");
  const auto allServe = [&left] {
    return std::all_of(left.begin(), left.end(), [](const WCRoomService* stall) { return stall->IsServiceAvailable(); });
  };
  ASSERT_TRUE(run.RunUntil(allServe, 120.0));
  for (const WCRoomService* stall : left) EXPECT_EQ(stall->WCCharge(), stall->WCChargeAmountNeeded);
  for (const WCRoomService* stall : right) EXPECT_FALSE(stall->IsServiceAvailable()) << "its room is closed";
  run.RunFor(20.0);
  const StackingManager& carried = run.Find<StackingManager>("Airport/Player");
  EXPECT_EQ(carried.ItemCount(), 0) << "it fetched no more than the stalls asked for";
}

// The whole game for an hour: the bot opens the WC rooms on their spots and keeps their stalls in
// paper, visitors pay there, and passengers leave as fast as they come.
TEST(Autopilot, AnHourOnTheShippedSceneTakesWCPaymentsAndKeepsThePassengersFew) {
  HeadlessRun run(kShippedScene, 1, true);
  float wcCash = 0.0f;
  std::vector<Connection> paying;
  for (const char* room : {"Airport/WCLeft", "Airport/WCRight"})
    paying.push_back(run.Find<WCRoom>(room).m_StackingManager->StackableAddEvent.Connect(
        &wcCash, [](void* total, Stackable& item) { *static_cast<float*>(total) += item.Value; }));
  int mostAlive = 0;
  int frame = 0;
  run.RunFor(3600.0, [&] {
    if (++frame % 300) return;
    int alive = 0;
    for (const Customer* passenger : EverywhereInScene<Customer>(run.GetWorld())) alive += !passenger->GetNode().IsDestroyed();
    mostAlive = std::max(mostAlive, alive);
  });
  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_GT(summary["wc_visits"], 20);
  EXPECT_GE(wcCash, 6.0f * summary["wc_visits"].get<float>()) << "two items of 3 a visit";
  EXPECT_GT(summary["passengers_exited"], 60);
  // The desk line, four full gates, the WC lines and stalls hold some 60; a passenger kept past
  // its exit would add up over the hour's two hundred.
  EXPECT_LT(mostAlive, 60);
  EXPECT_LT(summary["passengers_alive"], 60);
  EXPECT_EQ(summary["passengers_spawned"].get<int>(),
            summary["passengers_exited"].get<int>() + summary["passengers_alive"].get<int>());
}

// The cash items lying loose in the scene, zone on, as a flight's passengers throw them at the gate.
std::vector<const Stackable*> LooseCash(const World& world) {
  std::vector<const Stackable*> loose;
  for (const Node* root : world.Roots()) {
    const auto* item = root->GetComponent<Stackable>();
    const auto* zone = root->GetComponent<SphereCollider>();
    if (item && zone && zone->IsActiveAndEnabled()) loose.push_back(item);
  }
  return loose;
}

// Gate 1's first flight comes back and its passengers throw cash at the gate: the bot walks over
// it once nothing more pressing calls, and every item goes into the cash counter.
TEST(Autopilot, CollectsTheCashThrownAtAGateOnTheShippedScene) {
  HeadlessRun run(kShippedScene, 1, true);
  float thrown = 0.0f;
  ASSERT_TRUE(run.RunUntil([&] { return !LooseCash(run.GetWorld()).empty(); }, 300.0)) << "no cash thrown";
  run.RunFor(0.1);  // every thrower has thrown
  for (const Stackable* item : LooseCash(run.GetWorld())) thrown += item->Value;
  const float cashBefore = HallCash(run);
  EXPECT_TRUE(run.RunUntil([&] { return LooseCash(run.GetWorld()).empty(); }, 60.0));
  run.RunFor(1.0);  // the last item's flight into the counter
  EXPECT_GE(HallCash(run) - cashBefore, thrown);
  EXPECT_GT(thrown, 0.0f);
}

// The highest counts of a stretch of play: nodes, running routines and agents the crowd steps.
struct Peaks {
  std::size_t nodes = 0, routines = 0, crowd = 0;
  void Take(const World& world) {
    nodes = std::max(nodes, world.NodeCount());
    routines = std::max(routines, world.Routines().RunningCount());
    crowd = std::max(crowd, static_cast<std::size_t>(world.Shared<Navigation>()->CrowdCount()));
  }
};

// Passengers come and go for good: the last ten of thirty game minutes of the bot's play hold no
// more nodes, routines or walkers at their busiest than ten minutes early on did, however many
// flew in between (cash left lying at a gate, a passenger that never reaches its exit, a routine
// that outlives its owner would all show). The bot starts rich, so that every spot is open within
// the first five minutes and the airport is as busy early on as late. How busy ten minutes are
// varies by two passengers or so with four gates open (seven nodes and a few routines each), hence
// the slack of three (of walkers too: the WC lines and the staff add their own).
TEST(Autopilot, HalfAnHourOnTheShippedSceneKeepsItsCountsAsTheyWere) {
  HeadlessRun run(kShippedScene, 1, true, {{"Cash_Main", 20000.0f}});
  World& world = run.GetWorld();
  run.RunFor(300.0);  // every spot is open, and the first flights have flown and left
  Peaks early, late;
  run.RunFor(600.0, [&] { early.Take(world); });
  const Json before = Json::parse(run.Session().SummaryLine(1.0));
  run.RunFor(300.0);
  run.RunFor(600.0, [&] { late.Take(world); });
  const Json after = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_GE(after["flights"].get<int>() - before["flights"].get<int>(), 8) << "they kept flying";
  EXPECT_LE(late.nodes, early.nodes + 21);
  EXPECT_LE(late.routines, early.routines + 4);
  EXPECT_LE(late.crowd, early.crowd + 3);
}

// One run of the shipped scene, long enough for the first hires and gate 1's upgrade.
TEST(Autopilot, HiresTheStaffWhenItCanAffordThemAndTakesASkinWhenAGatesChoiceHoldsThePlayer) {
  HeadlessRun run(kShippedScene, 1, true);
  DeskManager& desk = run.Find<DeskManager>("Airport/Desk");
  Node& cashier = *run.GetWorld().FindByPath("Airport/Staff/Cashier");
  Node& porter = *run.GetWorld().FindByPath("Airport/Staff/Porter");
  ASSERT_FALSE(cashier.ActiveSelf());
  ASSERT_FALSE(porter.ActiveSelf());
  ASSERT_TRUE(run.RunUntil([&] { return cashier.ActiveSelf(); }, 600.0)) << "the cashier's 250 within ten minutes";
  EXPECT_FALSE(desk.HasCashierAI);  // still on its way to the post
  // From now on the desk works at the cashier's pace, and also while the bot is elsewhere.
  struct Alone {
    const DeskManager* desk;
    int checkIns = 0;  // completed with the player away from the desk
  } alone{&desk};
  Connection counting = desk.AfterCheckingEvent.Connect(&alone, [](void* a) {
    auto& counts = *static_cast<Alone*>(a);
    counts.checkIns += !counts.desk->HasCashier;
  });
  bool cashiersPace = true;
  ASSERT_TRUE(run.RunUntil([&] { return porter.ActiveSelf(); }, 1200.0,
                           [&] { cashiersPace = cashiersPace && (!desk.HasCashierAI || desk.duration == 1.2f); }))
      << "the porter's 400 next";
  EXPECT_TRUE(desk.HasCashierAI);
  EXPECT_TRUE(cashiersPace);
  // Before the hire only a check-in that the bot walked away from ended without it, 11 in those
  // five minutes; in the ten minutes from the hire to the porter's the cashier does some 68, and
  // at least twice that earlier rate.
  EXPECT_GE(alone.checkIns, 44);
  // The cleaner's 300 came between the two.
  EXPECT_TRUE(run.GetWorld().FindByPath("Airport/Staff/Cleaner")->ActiveSelf());
  EXPECT_EQ(Json::parse(run.Session().SummaryLine(1.0))["staff_hired"], 3);

  // Gate 1's upgrade, paid now, opens its skin choice, which holds the player until the bot
  // takes a skin.
  auto& upgradeSpot = run.Find<PlaceUnlocker>("Airport/Unlockers/Gate1Upgrade");
  const auto& upgrade = run.Find<RoomUpgradeManager>("Airport/Gate1/Upgrade");
  const Room& gate = run.Find<Room>("Airport/Gate1");
  const auto& mover = run.Find<PlayerMover>("Airport/Player");
  upgradeSpot.PayForUnlocking(upgradeSpot.CurrentUnlockingPrice());
  ASSERT_EQ(upgrade.Level(), 1);
  EXPECT_TRUE(mover.IsFreeze);
  EXPECT_TRUE(gate.IsUpgrade);
  ASSERT_TRUE(run.RunUntil([&] { return !gate.IsUpgrade; }, 3.0)) << "a skin taken";
  EXPECT_FALSE(mover.IsFreeze);
}

// Every worker hired and the car desk open, from saved progress, and nobody at the joystick for
// an hour: the staff alone check passengers in, clean the landed gate and serve the cars.
TEST(Autopilot, WithEveryWorkerHiredAnIdleHourStillChecksInCleansAndServesCars) {
  std::vector<StoreSeed> paid;
  for (const char* spot : {"CashierHire", "CleanerHire", "PorterHire", "GuardHire", "CarDesk"})
    paid.push_back({std::string("Unlocker_Unlocker_") + spot, 0.0f});
  HeadlessRun run(kShippedScene, 1, false, paid);
  const Room& gate = run.Find<Room>("Airport/Gate1");
  struct Counts {
    int checkIns = 0;
    int cleaned = 0;
  } counts;
  Connection checkIns = run.Find<DeskManager>("Airport/Desk").AfterCheckingEvent.Connect(
      &counts, [](void* c) { ++static_cast<Counts*>(c)->checkIns; });
  bool wasClean = gate.IsClean();
  run.RunFor(3600.0, [&] {
    if (gate.IsClean() && !wasClean) ++counts.cleaned;
    wasClean = gate.IsClean();
  });
  const Json summary = Json::parse(run.Session().SummaryLine(1.0));
  EXPECT_EQ(summary["staff_hired"], 4);
  // Gate 1, the one gate open, flies about fifty times an hour, four passengers a flight, and is
  // dirty after every landing.
  EXPECT_GE(counts.checkIns, 150);
  EXPECT_GE(counts.cleaned, 30);
  EXPECT_GE(summary["cars_checked_in"], 100);  // a car every 30 s, each 2.5 s at the guard's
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
