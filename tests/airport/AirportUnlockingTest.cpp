// The unlock spots of the shipped scene: what a new game shows, the start-of-run view of a spot to
// buy, gate 2 opened by paying its spot and still open after a restart, and the planters that
// grow in at 8 stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/player/PlayerMover.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/StarUnlockers.h"
#include "game/unlocking/UnlockerNotifierManager.h"
#include "platform/ui/TextLabel.h"
#include "tests/airport/AirportScene.h"

namespace airport {
namespace {

using testing::AirportScene;

class UnlockingOfTheAirport : public AirportScene {
protected:
  PlaceUnlocker& Spot(const std::string& name) { return Get<PlaceUnlocker>("Airport/Unlockers/" + name); }
  std::string Label(const std::string& name) { return Get<TextLabel>("Airport/Unlockers/" + name + "/Look/Price/Text").Text(); }
  // Looks in both the free and the busy list, so an open gate is counted whichever of the two it
  // is on at the moment. The sum is 0 for a closed gate and 1 for an open one; 2 would show a
  // double listing.
  int Listed(const std::string& gate) {
    const RoomManager& rooms = Get<RoomManager>("Airport/Desk");
    const Room* room = &Get<Room>("Airport/" + gate);
    return static_cast<int>(std::ranges::count(rooms.FreeRoomList, room) + std::ranges::count(rooms.BusyRoomList, room));
  }
  float Scale(const std::string& path) { return At(path).LocalScale().x; }
  // The player, given the cash, stands on the spot until it is paid.
  void Pay(const std::string& name) {
    // The price is asked for before the player steps on, so the cash added is the full amount
    // still due.
    Get<ResourceDataScriptable>("Assets/Cash").IncreaseValue(Spot(name).CurrentUnlockingPrice());
    StandOn("Airport/Unlockers/" + name);
    for (int frame = 0; frame < 60 * 60 && !Spot(name).IsUnlocked(); ++frame) Frame();
    // A failed ASSERT returns only from this helper, and the macro needs a function that returns
    // void, so Pay has to stay void.
    ASSERT_TRUE(Spot(name).IsUnlocked()) << name;
  }
};

TEST_F(UnlockingOfTheAirport, ANewGameShowsEverySpotLockedWithItsPriceAndOnlyGate1Open) {
  struct Case {
    const char* spot;
    const char* label;
    float price;
  };
  // Prices below a thousand are shown in full and larger ones shortened, so 800 reads "800" and
  // 1200 reads "1.2K".
  for (const Case c : {Case{"Gate2", "100", 100.0f}, Case{"Gate1Upgrade", "500", 500.0f}, Case{"Gate3", "800", 800.0f},
                       Case{"Gate4", "1.2K", 1200.0f}}) {
    SCOPED_TRACE(c.spot);
    EXPECT_EQ(Spot(c.spot).CurrentUnlockingPrice(), c.price);
    EXPECT_EQ(Label(c.spot), c.label);
    EXPECT_GT(Scale(std::string("Airport/Unlockers/") + c.spot + "/Look"), 0.99f) << "shown, its border pulsing";
  }
  EXPECT_EQ(Listed("Gate1"), 1);
  for (const char* gate : {"Gate2", "Gate3", "Gate4"}) {
    EXPECT_EQ(Listed(gate), 0) << gate;
    EXPECT_EQ(Scale(std::string("Airport/") + gate + "/Barrier"), 1.0f) << gate << "'s barrier stands";
    // The name is wrapped in a std::string so that == compares the text; on two plain char
    // pointers it would compare addresses. Gate 2 seats 4, the other two 6.
    EXPECT_EQ(Get<Room>(std::string("Airport/") + gate).roomCapacity, std::string(gate) == "Gate2" ? 4 : 6);
  }
  EXPECT_EQ(Scale("Airport/Unlockers/Planters/Decoration"), 0.0f) << "the planters wait for their stars";
}

TEST_F(UnlockingOfTheAirport, TheStartOfARunShowsALockedGateSpotWhileThePlayerWaits) {
  const auto& notifier = Get<UnlockerNotifierManager>("Airport/Unlockers/Notifier");
  const auto& mover = Get<PlayerMover>("Airport/Player");
  std::vector<std::string> shown;
  // Below zero means not seen yet, so each time is written once, at the first frame that shows the
  // change.
  double frozeAt = -1.0, thawedAt = -1.0;
  while (Now() < 3.0) {
    Frame();
    if (mover.IsFreeze && frozeAt < 0.0) frozeAt = Now();
    // A thaw counts only after a freeze; otherwise the free player of the very first frame would
    // be taken for one.
    if (!mover.IsFreeze && frozeAt >= 0.0 && thawedAt < 0.0) thawedAt = Now();
    for (const char* gate : {"Gate2", "Gate3", "Gate4", "Gate1Upgrade"})
      if (At(std::string("Airport/Unlockers/") + gate + "/View").ActiveSelf() && std::ranges::find(shown, gate) == shown.end())
        shown.push_back(gate);
  }
  // The first frame came at 1/60 s; the view from half a second after it for 2 s.
  EXPECT_NEAR(frozeAt, 0.5 + 1.0 / 60.0, 1e-4);
  // 0.5 s of delay and 2 s of view after the first frame give 2.5 + 0.0167 = 2.5167 s. The
  // tolerance is far below one frame, so being a single frame early or late fails.
  EXPECT_NEAR(thawedAt, 2.5 + 1.0 / 60.0, 1e-4);
  // One spot in the whole run, and the check also guards the shown[0] below. Which of the three
  // gates it is stays open.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0], "Gate1Upgrade") << "gate spots come first";
  EXPECT_FALSE(notifier.IsNotify);
}

TEST_F(UnlockingOfTheAirport, PayingGate2sSpotOpensItForGoodAndAwardsItsStars) {
  Pay("Gate2");
  EXPECT_EQ(Listed("Gate2"), 1);
  EXPECT_EQ(Progress().GetInt("UnlockerRoom_Gate2", -1), 1);
  // The amount still due is saved under this key, so a paid spot stores 0; the default of -1 keeps
  // a missing key from passing as paid.
  EXPECT_EQ(Progress().GetFloat("Unlocker_Unlocker_Gate2", -1.0f), 0.0f);
  // Time for the barrier, the closing spot and the flying stars to finish; the list and the saved
  // values above are right without it.
  Run(2.0);
  EXPECT_EQ(Scale("Airport/Gate2/Barrier"), 0.0f) << "the barrier lowered";
  EXPECT_EQ(Scale("Airport/Unlockers/Gate2/Look"), 0.0f) << "the spot closed";
  EXPECT_EQ(Get<XPResourceData>("Assets/Stars").Value(), 2) << "the spot's award, flown in";

  // Two restarts, because the second loads what an already unlocked run has saved. A listing or an
  // award repeated at each start would show up as a growing number.
  for (int run = 0; run < 2; ++run) {
    Restart();
    EXPECT_EQ(Listed("Gate2"), 1) << "listed once, by its unlock action";
    EXPECT_EQ(Scale("Airport/Gate2/Barrier"), 0.0f);
    EXPECT_EQ(Scale("Airport/Unlockers/Gate2/Look"), 0.0f);
    EXPECT_TRUE(Spot("Gate2").IsUnlocked());
    EXPECT_EQ(Get<XPResourceData>("Assets/Stars").Value(), 2) << "no second award";
  }
}

TEST_F(UnlockingOfTheAirport, ThePlantersGrowInOnceEightStarsHaveBeenEarned) {
  auto& stars = Get<XPResourceData>("Assets/Stars");
  const auto& planters = Get<PlaceXPUnlocker>("Airport/Unlockers/Planters");
  stars.AddValue(7);
  Run(1.0);
  // The price counts down the stars still missing: 8 - 7 = 1, so one star short must leave the
  // planters hidden.
  EXPECT_EQ(planters.m_CurrentUnlockingPrice(), 1);
  EXPECT_EQ(Scale("Airport/Unlockers/Planters/Decoration"), 0.0f);
  stars.AddValue(1);
  Run(1.0);
  EXPECT_TRUE(planters.IsUnlocked());
  // The default is a number the countdown should not reach, so 0 can only come from a saved value.
  EXPECT_EQ(Progress().GetInt("XPUnlocker_XPUnlocker_Planters", -99), 0);
  EXPECT_EQ(Scale("Airport/Unlockers/Planters/Decoration"), 1.0f);
  EXPECT_EQ(Scale("Airport/Unlockers/Planters/Look"), 0.0f);

  Restart();
  // No frames run after the restart, so the planters must stand at full size at once rather than
  // grow in again.
  EXPECT_EQ(Scale("Airport/Unlockers/Planters/Decoration"), 1.0f) << "open from the start";
  EXPECT_EQ(Scale("Airport/Unlockers/Planters/Look"), 0.0f);
}

}  // namespace
}  // namespace airport
