// The gates of the designed airport, scenes/airport.json, played headless: each gate's plane flown
// full through its whole cycle in the real scene, and gate 1's upgrade started from the scene's
// button and chosen on its panel, its stars flown into the counter and its choice kept.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/cleaning/Cleanable.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneSkin.h"
#include "game/gates/PlaneStates.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/upgrades/SkinManager.h"
#include "platform/render/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "tests/airport/AirportScene.h"
#include "tests/planes/TestCustomer.h"

namespace airport {
namespace {

using testing::AirportScene;

// --- the planes ---

struct PlaneCase {
  const char* gate;
  float runwayX;    // where it parks and rolls, outside the gate's side wall
  float loopSide;   // the side its loop goes out to: -1 west, +1 east
  bool openGate;    // the desk fills it (gate 2 waits for its unlock spot)
};
constexpr PlaneCase kPlanes[] = {{"Gate1", -29.0f, -1.0f, true}, {"Gate2", 29.0f, 1.0f, false}};
constexpr glm::vec3 kSouth{0.0f, 0.0f, -1.0f};

// What one flight looked like, frame by frame from the moment the plane was full.
struct Flight {
  std::vector<glm::vec3> positions, forwards;
  std::vector<bool> takingOff;  // the take-off state ran in that frame
  long takeOffFrame = -1;       // the first frame of the take-off state
  long landFrame = -1;          // the frame the plane stood landed at its gate
};

class PlanesOfTheAirport : public AirportScene {
protected:
  // The room's passengers, counted in as their check-ins would count them (the desk's reservation
  // first, for a gate it fills), then seated and flown through the plane's own operations.
  void FillPlane(const PlaneCase& c, Room& room) {
    RoomManager* deskRooms = c.openGate ? &rooms : nullptr;
    if (deskRooms) {
      Room* reserved = nullptr;
      ASSERT_TRUE(deskRooms->CanGetCleanRoom(reserved));
      ASSERT_EQ(reserved, &room);
    }
    for (int i = 0; i < room.roomCapacity; ++i) {
      room.AddCustomer();
      Node& node = GetWorld().CreateNode(std::string("Passenger") + c.gate + std::to_string(i));
      auto& passenger = node.AddComponent<testing::TestCustomer>();
      passenger.room = &room;
      passenger.rooms = deskRooms;
      GetWorld().Spawn(node);
      passenger.StartRoutine(passenger.OnPlane());
      passengers.push_back(&passenger);
    }
  }

  // Frames until the plane has landed and everyone is off, at most two minutes.
  Flight Fly(const Plane& plane, const PlaneState_TakeOff& takeOff) {
    Flight flight;
    for (long frame = 0; frame < 60 * 120 && !(flight.landFrame >= 0 && plane.CapacityCounter() == 0); ++frame) {
      Frame();
      if (flight.takeOffFrame < 0 && takeOff.HasRoutines()) flight.takeOffFrame = frame;
      if (flight.landFrame < 0 && plane.IsLand) flight.landFrame = frame;
      flight.positions.push_back(plane.GetNode().Position());
      flight.forwards.push_back(plane.GetNode().Forward());
      flight.takingOff.push_back(takeOff.HasRoutines());
    }
    return flight;
  }

  RoomManager& rooms = Get<RoomManager>("Airport/Desk");
  std::vector<testing::TestCustomer*> passengers;
};

TEST_F(PlanesOfTheAirport, EachGatesFullPlaneFliesItsCycleInSightOfItsRunwayAndComesBackToADirtyRoom) {
  for (const PlaneCase& c : kPlanes) {
    SCOPED_TRACE(c.gate);
    const std::string gate = std::string("Airport/") + c.gate;
    Room& room = Get<Room>(gate);
    Plane& plane = Get<Plane>(gate + "/Plane");
    const auto& waiting = Get<PlaneState_WaitForCustomer>(gate + "/Plane");
    const auto& takeOff = Get<PlaneState_TakeOff>(gate + "/Plane");
    ASSERT_EQ(room.m_Plane, &plane);

    // Parked outside the side wall, nose to the terminal, open for its passengers.
    const glm::vec3 parking = plane.GetNode().Position();
    const glm::vec3 toTerminal{-c.loopSide, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(parking.x, c.runwayX);
    EXPECT_GT(glm::dot(plane.GetNode().Forward(), toTerminal), 0.999f);
    EXPECT_TRUE(waiting.HasRoutines());
    EXPECT_FALSE(plane.IsLand);

    FillPlane(c, room);
    const Flight flight = Fly(plane, takeOff);
    ASSERT_GE(flight.takeOffFrame, 0) << "the full plane took off";
    ASSERT_GE(flight.landFrame, 0) << "and landed within two minutes";

    // It turns south on its parking place and rolls down the runway before it lifts off.
    bool turnedSouth = false, rolled = false;
    for (std::size_t f = static_cast<std::size_t>(flight.takeOffFrame); flight.takingOff[f]; ++f) {
      const glm::vec3& at = flight.positions[f];
      if (at.y > 0.5f) break;
      EXPECT_NEAR(at.x, c.runwayX, 1e-3f) << "frame " << f;
      turnedSouth |= glm::dot(flight.forwards[f], kSouth) > 0.999f;
      rolled |= at.z < parking.z - 10.0f;
    }
    EXPECT_TRUE(turnedSouth);
    EXPECT_TRUE(rolled);

    // Up and away on its own side of the airport, out of sight a while, and back.
    float highest = 0.0f, farthest = 0.0f, farOut = 0.0f;
    long goneFrames = 0;
    bool ownSide = true;
    for (long f = flight.takeOffFrame; f <= flight.landFrame; ++f) {
      const glm::vec3& at = flight.positions[static_cast<std::size_t>(f)];
      const float away = glm::length(at - parking);
      highest = std::max(highest, at.y);
      farthest = std::max(farthest, away);
      farOut = std::max(farOut, at.x * c.loopSide);
      goneFrames += away > 60.0f;
      ownSide &= at.x * c.loopSide >= 20.0f;  // never over the hall, never near the other gate's lane
    }
    EXPECT_GE(highest, 25.0f);
    EXPECT_GE(farthest, 150.0f);
    EXPECT_GE(farOut, 100.0f) << "its loop goes out to its side";
    EXPECT_TRUE(ownSide);
    EXPECT_GE(goneFrames, 60 * 10) << "gone a while";
    const double flightSeconds = static_cast<double>(flight.landFrame - flight.takeOffFrame) / 60.0;
    EXPECT_GT(flightSeconds, 25.0);
    EXPECT_LT(flightSeconds, 60.0);

    // Home again, nose to the terminal; the passengers are off and the room is dirty.
    EXPECT_LT(glm::length(plane.GetNode().Position() - parking), 1e-3f);
    EXPECT_GT(glm::dot(plane.GetNode().Forward(), toTerminal), 0.999f);
    EXPECT_EQ(plane.CapacityCounter(), 0);
    EXPECT_EQ(room.CustomerCounter(), 0);
    EXPECT_FALSE(room.IsReserved());
    EXPECT_FALSE(room.IsClean());
    for (const Cleanable* spot : room.CurrentSkin()->CleanableList) EXPECT_TRUE(spot->IsDirty);
    EXPECT_TRUE(At(gate + "/CleanSign").ActiveInHierarchy());
    const bool listed = std::ranges::find(rooms.FreeRoomList, &room) != rooms.FreeRoomList.end();
    EXPECT_EQ(listed, c.openGate) << "an open gate is back in the desk's free list";
    if (c.openGate) {
      Room* next = nullptr;
      EXPECT_FALSE(rooms.CanGetCleanRoom(next)) << "but not taken again while dirty";
    }

    // Cleaned, it opens for the next passengers where it stands.
    for (Cleanable* spot : room.CurrentSkin()->CleanableList) spot->CleanableCleanEvent.Invoke();
    Run(1.0);
    EXPECT_TRUE(waiting.HasRoutines());
    EXPECT_FALSE(plane.IsLand);
    EXPECT_FALSE(At(gate + "/CleanSign").ActiveInHierarchy());
    EXPECT_LT(glm::length(plane.GetNode().Position() - parking), 1e-3f);
  }
}

// --- gate 1's upgrade ---

const std::string kGate1 = "Airport/Gate1";
const std::string kPanel = "Airport/Game/Hud/Gate1Upgrade/Panel";

class UpgradeOfTheAirport : public AirportScene {
protected:
  void Press(const std::string& button) { Get<Button>(button).Click(); }
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
  std::string Text(const std::string& path) { return Get<TextLabel>(path).Text(); }
  int Stars() { return Get<XPResourceData>("Assets/Stars").Value(); }
  // The player, given the cash, stands on gate 1's upgrade spot until the spot is paid.
  void PayTheUpgradeSpot() {
    Get<ResourceDataScriptable>("Assets/Cash").IncreaseValue(1000.0f);
    const auto& spot = Get<PlaceUnlocker>(kUpgradeSpot);
    StandOn(kUpgradeSpot);
    for (int frame = 0; frame < 60 * 30 && !spot.IsUnlocked(); ++frame) Frame();
    ASSERT_TRUE(spot.IsUnlocked());
  }

  const std::string kUpgradeSpot = "Airport/Unlockers/Gate1Upgrade";
};

TEST_F(UpgradeOfTheAirport, ItsUnlockSpotStartsIt_TheSkinTakenBringsItsStarsAndStaysForTheNextRun) {
  Room& room = Get<Room>(kGate1);
  ASSERT_EQ(Stars(), 0);
  ASSERT_EQ(room.RoomLevel(), 0);
  PayTheUpgradeSpot();
  EXPECT_FLOAT_EQ(Get<ResourceDataScriptable>("Assets/Cash").Value(), 550.0f) << "the spot's price, 500";
  EXPECT_EQ(room.RoomLevel(), 1);
  EXPECT_EQ(Progress().GetInt("RoomLevel_Gate1", -1), 1) << "saved before the choice";
  EXPECT_TRUE(room.IsUpgrade);
  EXPECT_TRUE(Shown("Airport/Cameras/Gate1UpgradeCamera")) << "the view goes to the gate";
  EXPECT_EQ(Get<PlaneManager>(kGate1 + "/Plane").PlaneLevel(), 1);
  Run(0.6);
  ASSERT_TRUE(Shown(kPanel));
  EXPECT_EQ(Text(kPanel + "/Level"), "LEVEL 2");
  EXPECT_EQ(Text(kPanel + "/ChoiceA/Stars"), "+3");
  EXPECT_EQ(Text(kPanel + "/ChoiceB/Stars"), "+5");
  EXPECT_TRUE(Shown(kGate1 + "/Upgrade/Level1/Lounge")) << "skin A shown first";
  EXPECT_FALSE(Shown(kGate1 + "/Upgrade/Level0/Base"));

  Press(kPanel + "/ChoiceB/Preview");
  EXPECT_TRUE(Shown(kGate1 + "/Upgrade/Level1/Garden"));
  EXPECT_FALSE(Shown(kGate1 + "/Upgrade/Level1/Lounge"));
  EXPECT_EQ(Get<PlaneManager>(kGate1 + "/Plane").CurrentPlaneSkin->SkinKey, "Garden");
  Press(kPanel + "/ChoiceB/Take");
  EXPECT_FALSE(room.IsUpgrade);
  EXPECT_EQ(room.CurrentSkin(), &Get<SkinManager>(kGate1 + "/Upgrade/Level1/Garden"));
  EXPECT_EQ(Progress().GetInt("Skin_Gate1Garden", -1), 1);
  EXPECT_EQ(Stars(), 0) << "stars count only as they arrive";
  Run(3.0);
  EXPECT_EQ(Stars(), 5) << "the dearer skin's award";
  EXPECT_EQ(Progress().GetInt("XPResource_Main", -1), 5);
  EXPECT_EQ(Text("Airport/Game/Hud/StarPanel/Icon/Level"), "2") << "five stars end the first level";
  EXPECT_EQ(GetWorld().FindByPath("Star"), nullptr) << "every star flown in and gone";
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown("Airport/Cameras/Gate1UpgradeCamera"));

  Restart();
  Room& again = Get<Room>(kGate1);
  EXPECT_EQ(again.RoomLevel(), 1);
  EXPECT_EQ(again.CurrentSkin(), &Get<SkinManager>(kGate1 + "/Upgrade/Level1/Garden"));
  EXPECT_TRUE(Shown(kGate1 + "/Upgrade/Level1/Garden"));
  EXPECT_FALSE(Shown(kGate1 + "/Upgrade/Level1/Lounge"));
  EXPECT_TRUE(Shown(kGate1 + "/Plane/Level1/Garden"));
  EXPECT_FALSE(Shown(kGate1 + "/Plane/Level0"));
  EXPECT_EQ(Stars(), 5);
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(again.IsUpgrade);
  EXPECT_TRUE(Get<PlaceUnlocker>(kUpgradeSpot).IsUnlocked()) << "the spot stays paid and starts no second upgrade";
}

// What the issue asks of the two upgrade levels, checked on the scene's own data: each level
// offers two skins whose furniture and plane tail differ from every other skin's, the dearer skin
// (more desk cash per passenger) brings 5 stars and the cheaper 3, and every skin's spots and cash
// lists serve the whole room.
TEST_F(UpgradeOfTheAirport, EachLevelOffersTwoSkinsOfTheirOwnColoursTheDearerBringingMoreStars) {
  const auto& upgrade = Get<RoomUpgradeManager>(kGate1 + "/Upgrade");
  const Room& room = Get<Room>(kGate1);
  ASSERT_EQ(upgrade._maxLevel, 2);
  std::vector<Color> carpets, tails;
  auto cashPerPassenger = [](const SkinManager& skin) {
    float total = 0.0f;
    for (float value : skin.m_SkinSourceData.CashDataList.front().CashValueForEachCashList) total += value;
    return total;
  };
  for (int level = 0; level <= upgrade._maxLevel; ++level) {
    const RoomSkinManager& pair = *upgrade.RoomSkinManagerList[static_cast<std::size_t>(level)];
    std::vector<const SkinManager*> skins{pair.skinChoice_A};
    if (level > 0) skins.push_back(pair.skinChoice_B);
    for (const SkinManager* skin : skins) {
      SCOPED_TRACE(skin->SkinKey);
      const std::string path = kGate1 + "/Upgrade/Level" + std::to_string(level) + "/" + skin->SkinKey;
      EXPECT_EQ(skin->GetNode().Path(), path);
      carpets.push_back(Get<Shape>(path + "/Carpet").colour);
      tails.push_back(Get<Shape>(kGate1 + "/Plane/Level" + std::to_string(level) + "/" + skin->SkinKey +
                                 "/Body/TailFin").colour);
      EXPECT_EQ(skin->CleanableList.size(), 3u) << "seats, floor and the plane's door";
      for (const Cleanable* spot : skin->CleanableList) EXPECT_EQ(spot->GetNode().Parent(), &skin->GetNode());
      EXPECT_EQ(skin->m_SkinSourceData.CashDataList.size(), static_cast<std::size_t>(room.roomCapacity));
    }
    if (level == 0) {
      EXPECT_EQ(cashPerPassenger(*pair.skinChoice_A), 10.0f) << "2 items of 5 before any upgrade";
      continue;
    }
    const bool bDearer = cashPerPassenger(*pair.skinChoice_B) > cashPerPassenger(*pair.skinChoice_A);
    const SkinManager& dearer = bDearer ? *pair.skinChoice_B : *pair.skinChoice_A;
    const SkinManager& cheaper = bDearer ? *pair.skinChoice_A : *pair.skinChoice_B;
    EXPECT_EQ(dearer.m_SkinSourceData.StarAwardAmount, 5) << dearer.SkinKey;
    EXPECT_EQ(cheaper.m_SkinSourceData.StarAwardAmount, 3) << cheaper.SkinKey;
  }
  for (std::size_t i = 0; i < carpets.size(); ++i)
    for (std::size_t j = i + 1; j < carpets.size(); ++j) {
      EXPECT_NE(carpets[i], carpets[j]) << i << " and " << j;
      EXPECT_NE(tails[i], tails[j]) << i << " and " << j;
    }
}

}  // namespace
}  // namespace airport
