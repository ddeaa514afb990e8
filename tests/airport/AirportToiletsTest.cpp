// The WC rooms of the shipped scene: closed in a new game, opened for good by paying their spot,
// and a stall refilled with a roll that the player fetches from the paper supply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/RoomManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "tests/airport/AirportScene.h"

namespace airport {
namespace {

class ToiletsOfTheAirport : public testing::AirportScene {
protected:
  ToiletsOfTheAirport() : AirportScene(false) {}
  // Counts how often the desk's list holds this very room, compared by address: 0 is closed, 1 is
  // open, and 2 would mean it was listed twice.
  int Listed(const std::string& name) {
    const WCRoom* room = &Get<WCRoom>("Airport/" + name);
    return static_cast<int>(std::ranges::count(Get<RoomManager>("Airport/Desk").WCRoomList, room));
  }
  // Only x is read, which is enough to tell a standing barrier (1) from a lowered one (0).
  float BarrierScale(const std::string& name) { return At("Airport/" + name + "/Barrier").LocalScale().x; }
  // Counts by type, so anything else on the player's stack does not pass for paper.
  int PaperCarried() {
    const auto& items = Get<StackingManager>("Airport/Player").StackableList();
    return static_cast<int>(std::ranges::count_if(items, [](const Stackable* item) { return item->StackableType == "Paper"; }));
  }
};

TEST_F(ToiletsOfTheAirport, PayingAWCRoomsSpotOpensItForGoodAndLeavesTheOtherClosed) {
  EXPECT_EQ(Listed("WCLeft"), 0);
  EXPECT_EQ(Listed("WCRight"), 0);
  EXPECT_EQ(Get<PlaceUnlocker>("Airport/Unlockers/WCLeft").CurrentUnlockingPrice(), 200.0f);
  EXPECT_EQ(Get<PlaceUnlocker>("Airport/Unlockers/WCRight").CurrentUnlockingPrice(), 500.0f);

  PlaceUnlocker& spot = Get<PlaceUnlocker>("Airport/Unlockers/WCLeft");
  // Adds exactly the spot's price, so the balance covers it whatever the player already had.
  Get<ResourceDataScriptable>("Assets/Cash").IncreaseValue(200.0f);
  StandOn("Airport/Unlockers/WCLeft");
  // Stops as soon as the spot is paid, and after 3600 frames at the latest, a minute at 60 frames
  // per second, so a spot that never unlocks fails the test instead of hanging it.
  for (int frame = 0; frame < 60 * 60 && !spot.IsUnlocked(); ++frame) Frame();
  ASSERT_TRUE(spot.IsUnlocked());
  EXPECT_EQ(Listed("WCLeft"), 1);
  // The default of -1 tells a key that was never saved from any value the unlocking stores.
  EXPECT_EQ(Progress().GetInt("UnlockWCRoomLeft", -1), 1);
  Run(2.0);
  EXPECT_EQ(BarrierScale("WCLeft"), 0.0f) << "the barrier across its door lowered";
  EXPECT_EQ(BarrierScale("WCRight"), 1.0f);

  Restart();
  EXPECT_EQ(Listed("WCLeft"), 1) << "listed once, at creation";
  EXPECT_EQ(Listed("WCRight"), 0);
  // Checked with no frames run after the restart: a room opened earlier must start with its
  // barrier down, not lower it again.
  EXPECT_EQ(BarrierScale("WCLeft"), 0.0f);
}

TEST_F(ToiletsOfTheAirport, ARollFetchedFromTheSupplyAndCarriedToADryStallPutsItInService) {
  WCRoomService& stall = Get<WCRoomService>("Airport/WCLeft/Stalls/Stall0");
  // If the stall had paper already, the refill below would prove nothing.
  ASSERT_FALSE(stall.IsServiceAvailable()) << "a new game's stalls are dry";
  StandOn("Airport/PaperSupply/Mat");
  Run(1.0);
  // The number fetched depends on timing, so it is kept and the later check is relative to it.
  // Rolls at 0, 0.3, 0.6 and 0.9 s would make four in this second; asking for three leaves room
  // for a late first one.
  const int fetched = PaperCarried();
  EXPECT_GE(fetched, 3) << "one now and one every 0.3 s";
  StandOn("Airport/WCLeft/Stalls/Stall0/Zone");
  Run(1.0);
  EXPECT_TRUE(stall.IsServiceAvailable());
  EXPECT_EQ(stall.WCCharge(), 3);
  EXPECT_EQ(PaperCarried(), fetched - 1) << "one roll a refill";
  EXPECT_FALSE(At("Airport/WCLeft/Stalls/Stall0/NoPaper").ActiveSelf());
  EXPECT_TRUE(At("Airport/WCLeft/Stalls/Stall1/NoPaper").ActiveSelf()) << "its neighbour is still dry";
}

}  // namespace
}  // namespace airport
