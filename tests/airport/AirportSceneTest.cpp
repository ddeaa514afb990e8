// The designed airport, scenes/airport.json, played headless by the game's own session: the desk,
// its queue and the gate rooms as the scene wires them, with the player standing where a player
// would stand and passengers of the test's own queued through the desk's real queue.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/cleaning/Cleanable.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CashierProvider.h"
#include "game/passengers/DeskManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/render/Shape.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/airport/AirportScene.h"
#include "tests/airport/QueuedPassenger.h"

namespace airport {
namespace {

using testing::AirportScene;

class DeskOfTheAirport : public AirportScene {
protected:
  DeskOfTheAirport() : AirportScene(false) {
    began_ = desk.BeforeCheckingEvent.Connect<&DeskOfTheAirport::OnBegan>(this);
    completed_ = desk.AfterCheckingEvent.Connect<&DeskOfTheAirport::OnCompleted>(this);
  }
  testing::QueuedPassenger& Passenger() {
    Node& node = GetWorld().CreateNode("Passenger" + std::to_string(passengers.size()));
    auto& passenger = node.AddComponent<testing::QueuedPassenger>();
    GetWorld().Spawn(node);
    EXPECT_TRUE(passenger.Join(desk)) << "a free place in the queue";
    passengers.push_back(&passenger);
    return passenger;
  }

  DeskManager& desk = Get<DeskManager>("Airport/Desk");
  RoomManager& rooms = Get<RoomManager>("Airport/Desk");
  Room& gate1 = Get<Room>("Airport/Gate1");
  Room& gate2 = Get<Room>("Airport/Gate2");
  FillImage& bar = Get<FillImage>("Airport/Desk/ProgressBar/Bar");
  std::vector<testing::QueuedPassenger*> passengers;
  std::vector<double> beginTimes, completeTimes;

private:
  void OnBegan() { beginTimes.push_back(Now()); }
  void OnCompleted() { completeTimes.push_back(Now()); }
  Connection began_, completed_;
};

TEST_F(DeskOfTheAirport, WithThePlayerAtTheDeskAndPassengersQueuedGate1FillsAndGoesBusy) {
  EXPECT_EQ(desk.waitingQueue->QueuePointCount(), 8);
  EXPECT_EQ(rooms.FreeRoomList, std::vector<Room*>{&gate1}) << "gate 2 waits for its unlock spot";
  for (int i = 0; i < 6; ++i) Passenger();
  Run(1.0);
  EXPECT_TRUE(beginTimes.empty()) << "nobody works the desk";
  EXPECT_EQ(desk.CurrentRoom, nullptr);

  StandOn("Airport/Desk/Zone");
  const double stepIn = Now();
  float fullest = 0.0f;
  while (completeTimes.size() < 4 && Now() < stepIn + 6.0) {
    Run(1.0 / 60.0);  // a frame
    fullest = std::max(fullest, bar.FillAmount());
  }
  EXPECT_TRUE(desk.HasCashier);
  EXPECT_FLOAT_EQ(desk.duration, Get<CashierProvider>("Airport/Player").CashierDuration);
  EXPECT_FLOAT_EQ(desk.duration, 1.0f) << "the player's check-in time";
  EXPECT_FLOAT_EQ(At("Airport/Desk/WorkerSpot").LocalScale().x, 1.2f) << "the ground panel of a worked desk";

  // Four seats: two check-ins begin together, each completion lets the next begin a frame later,
  // the last runs alone; the batch takes 2.5 check-in times and the frames of those hand-overs.
  ASSERT_EQ(completeTimes.size(), 4u);
  ASSERT_EQ(beginTimes.size(), 4u);
  EXPECT_NEAR(completeTimes.back() - beginTimes.front(), 2.5, 3.0 / 60.0);
  EXPECT_GT(fullest, 0.3f) << "the progress bar filled";
  EXPECT_EQ(bar.FillAmount(), 0.0f) << "and emptied at the last completion";

  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(passengers[i]->CheckedIn()) << i;
    EXPECT_EQ(passengers[i]->AssignedRoom(), &gate1) << i;
  }
  EXPECT_TRUE(gate1.IsReserved());
  EXPECT_EQ(gate1.CustomerCounter(), 4);
  EXPECT_EQ(rooms.BusyRoomList, std::vector<Room*>{&gate1});
  EXPECT_TRUE(rooms.FreeRoomList.empty());

  // The two behind moved up to the desk and wait: no room is free until gate 1's flight is back.
  Run(2.0);
  EXPECT_EQ(completeTimes.size(), 4u);
  for (int i = 4; i < 6; ++i) {
    EXPECT_EQ(passengers[i]->AssignedRoom(), nullptr) << i;
    EXPECT_EQ(passengers[i]->Place(), i - 4) << i;
  }
  EXPECT_FALSE(gate2.IsReserved());
}

// --- the gate rooms' cleanable spots ---

class GateSpotsOfTheAirport : public AirportScene {
protected:
  Cleanable& Spot(const std::string& gate, const char* spot) {
    return Get<Cleanable>("Airport/" + gate + "/Upgrade/Level0/Base/" + spot);
  }
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }

  Room& gate1 = Get<Room>("Airport/Gate1");
  const float cleaningTime = Get<CleanerProvider>("Airport/Player").duration;
};

constexpr const char* kSpots[] = {"Seats", "Floor", "PlaneDoor"};

TEST_F(GateSpotsOfTheAirport, ALandedGateIsDirtyUntilThePlayerHasStoodInEachOfItsSpots) {
  ASSERT_EQ(gate1.CurrentSkin()->CleanableList.size(), 3u);
  EXPECT_FLOAT_EQ(cleaningTime, 2.0f) << "the player's cleaning time";
  gate1.DirtyRoomEvent.Invoke();  // as its plane lands
  Run(1.0 / 60.0);
  EXPECT_FALSE(gate1.IsClean());
  EXPECT_TRUE(Shown("Airport/Gate1/CleanSign"));
  for (const char* spot : kSpots) {
    SCOPED_TRACE(spot);
    const std::string path = std::string("Airport/Gate1/Upgrade/Level0/Base/") + spot;
    EXPECT_TRUE(Spot("Gate1", spot).IsDirty);
    EXPECT_TRUE(Shown(path + "/Dirt"));
    EXPECT_TRUE(Shown(path + "/Tools"));
    EXPECT_TRUE(Shown(path + "/Panel"));
    EXPECT_FALSE(Spot("Gate2", spot).IsDirty) << "the other gate stays clean";
  }

  for (const char* spot : kSpots) {
    SCOPED_TRACE(spot);
    const std::string path = std::string("Airport/Gate1/Upgrade/Level0/Base/") + spot;
    StandOn(path + "/Stand");
    auto& bar = Get<FillImage>(path + "/Panel/Track/Bar");
    Run(cleaningTime - 0.2);
    EXPECT_TRUE(Spot("Gate1", spot).IsDirty) << "not yet";
    EXPECT_GT(bar.FillAmount(), 0.5f) << "its bar fills";
    Run(0.3);
    EXPECT_FALSE(Spot("Gate1", spot).IsDirty) << "clean after the player's cleaning time in the spot";
    EXPECT_FALSE(Shown(path + "/Dirt"));
    EXPECT_FALSE(Shown(path + "/Tools"));
    EXPECT_FALSE(Shown(path + "/Panel"));
  }
  EXPECT_TRUE(gate1.IsClean());
}

// The counters are shared data assets, loaded before any component of the scene is made: the
// display starts at the cash as it is, and its clip plays when the cash changes, not at every start.
class HudOfTheAirport : public AirportScene {};

TEST_F(HudOfTheAirport, TheCashDisplayStartsStillAtTheLoadedCashAndPulsesAtAChange) {
  const ClipPlayer& pulse = Get<ClipPlayer>("Airport/Game/Hud/CashPanel");
  const TextLabel& amount = Get<TextLabel>("Airport/Game/Hud/CashPanel/Amount");
  EXPECT_EQ(amount.Text(), "50") << "a first run's cash";
  EXPECT_FALSE(pulse.IsPlaying("CashIncrease_anim")) << "the start changes no cash";

  Get<ResourceDataScriptable>("Assets/Cash").IncreaseValue(5.0f);
  EXPECT_EQ(amount.Text(), "55");
  EXPECT_TRUE(pulse.IsPlaying("CashIncrease_anim"));

  Restart();
  EXPECT_EQ(Get<TextLabel>("Airport/Game/Hud/CashPanel/Amount").Text(), "55");
  EXPECT_FALSE(Get<ClipPlayer>("Airport/Game/Hud/CashPanel").IsPlaying("CashIncrease_anim"));
}

// The floor is laid in one layer: a software renderer pays for every hidden floor pixel it tests,
// so no covering lies under another, and the apron reaches under the floor's edge only.
class FloorOfTheAirport : public AirportScene {
protected:
  struct Area {
    float left, right, front, back;
    float Overlap(const Area& o) const {
      return std::max(0.0f, std::min(right, o.right) - std::max(left, o.left)) *
             std::max(0.0f, std::min(back, o.back) - std::max(front, o.front));
    }
    float Size() const { return (right - left) * (back - front); }
    float Perimeter() const { return 2.0f * ((right - left) + (back - front)); }
  };
  // The ground each flat shape under `path` covers, in world metres.
  std::vector<Area> Coverings(std::string_view path) {
    std::vector<Area> areas;
    Collect(At(path), areas);
    return areas;
  }
  static void ExpectNoneOnAnother(const std::vector<Area>& areas, std::string_view what) {
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j) EXPECT_EQ(areas[i].Overlap(areas[j]), 0.0f) << what << " " << i << ", " << j;
  }

private:
  void Collect(const Node& node, std::vector<Area>& areas) {
    if (const Shape* shape = node.GetComponent<Shape>(); shape && shape->kind == ShapeKind::Quad) {
      const glm::mat4 toWorld = node.LocalToWorld();
      const glm::vec3 centre{toWorld * glm::vec4(shape->offset, 1.0f)};
      const float width = shape->size.x * glm::length(glm::vec3(toWorld[0]));
      const float depth = shape->size.z * glm::length(glm::vec3(toWorld[2]));
      EXPECT_NEAR(std::abs(toWorld[0].x), glm::length(glm::vec3(toWorld[0])), 1e-4f) << node.Name() << " lies square";
      areas.push_back({centre.x - width * 0.5f, centre.x + width * 0.5f, centre.z - depth * 0.5f, centre.z + depth * 0.5f});
    }
    for (const Node* child : node.Children()) Collect(*child, areas);
  }
};

TEST_F(FloorOfTheAirport, TilesCoverTheFloorOnceAndTheApronOnlyReachesUnderItsEdge) {
  const std::vector<Area> tiles = Coverings("Airport/Floor"), apron = Coverings("Airport/Apron");
  const Area floor{-20.0f, 20.0f, -10.0f, 50.0f};  // the walkable floor, as its nav box has it
  ExpectNoneOnAnother(tiles, "tiles");
  ExpectNoneOnAnother(apron, "apron strips");
  float covered = 0.0f, underFloor = 0.0f;
  for (const Area& tile : tiles) covered += tile.Overlap(floor);
  for (const Area& strip : apron) underFloor += strip.Overlap(floor);
  EXPECT_FLOAT_EQ(covered, floor.Size()) << "the tiles leave no gap";
  EXPECT_LE(underFloor, floor.Perimeter() * 0.5f) << "the apron reaches at most half a metre under the floor";
  EXPECT_GT(underFloor, 0.0f) << "and does reach under it, so that no gap shows at the floor's edge";
}

}  // namespace
}  // namespace airport
