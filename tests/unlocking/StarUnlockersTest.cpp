// Star and theme unlockers: they count the stars earned from their first frame on, open at their
// target, keep their count in the store under their doubled keys, and the star award of a spot.
#include <type_traits>

#include "game/unlocking/StarUnlockers.h"
#include "game/unlocking/UnlockersManager.h"
#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

class StarUnlockersTest : public UnlockingTest {
protected:
  template <typename Kind>
  Kind& Unlocker(const std::string& id, int target) {
    Node& node = world->CreateNode("Unlocker" + id);
    Kind& unlocker = node.AddComponent<Kind>();
    // The branch not taken is dropped at compile time, so a kind needs only its own ID field.
    if constexpr (std::is_same_v<Kind, PlaceXPUnlocker>)
      unlocker.m_XPUnlockerID = id;
    else
      unlocker.m_ThemeUnlockerID = id;
    unlocker.m_XPResourceData = stars;
    unlocker.m_MaxUnlockingXPPrice = target;
    Note(unlocker.BeforeXPUnlockingActions, "Before " + id);
    Note(unlocker.AfterXPUnlockingActions, "After " + id);
    Note(unlocker.AlreadyXPUnlockingActions, "Already " + id);
    world->Spawn(node);
    // Called directly, in place of an unlocker list. It runs the Before or the Already actions at
    // once, so the notes have to be attached by now.
    unlocker.Initial();
    return unlocker;
  }
};

TEST_F(StarUnlockersTest, AStarUnlockerCountsOnlyNewStarsAndOpensOnceAtExactlyItsTarget) {
  store.SetInt("XPResource_Main", 50);
  Populate(0.0f);
  PlaceXPUnlocker& place = Unlocker<PlaceXPUnlocker>("Lounge", 10);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"Before Lounge"});
  stars->AddValue(4);  // before its first frame: not counted
  Frames(1);
  EXPECT_EQ(place.m_CurrentUnlockingPrice(), 10);
  stars->AddValue(4);
  stars->AddValue(5);
  // 10 - 4 - 5 = 1: neither the stored 50 nor the 4 added before the first frame counts. The
  // resource itself takes them all and ends at 50 + 4 + 4 + 5 + 1 + 3 = 67.
  EXPECT_EQ(place.m_CurrentUnlockingPrice(), 1);
  EXPECT_FALSE(place.IsUnlocked());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{});
  stars->AddValue(1);
  EXPECT_EQ(place.m_CurrentUnlockingPrice(), 0);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"After Lounge"});
  stars->AddValue(3);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << "an open star unlocker hears no more stars";
  // The fallback of -99 is no count reached in these tests, so a missing key cannot pass for a
  // stored 0 or -1.
  EXPECT_EQ(store.GetInt("XPUnlocker_XPUnlocker_Lounge", -99), 0);
  EXPECT_EQ(stars->Value(), 67) << "stars are counted, not spent";
}

TEST_F(StarUnlockersTest, SeveralStarsAtOnceStoreACountBelowZeroAndOpenOnce) {
  Populate(0.0f);
  PlaceXPUnlocker& place = Unlocker<PlaceXPUnlocker>("Lounge", 2);
  Frames(1);
  TakeLines();
  // 2 - 3 = -1 is stored as it is, not raised to 0, so a count below zero has to read as open,
  // after a restart too.
  stars->AddValue(3);
  EXPECT_EQ(store.GetInt("XPUnlocker_XPUnlocker_Lounge", -99), -1);
  EXPECT_TRUE(place.IsUnlocked());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"After Lounge"});

  Restart();
  Populate(0.0f);
  Unlocker<PlaceXPUnlocker>("Lounge", 2);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"Already Lounge"});
}

TEST_F(StarUnlockersTest, AThemeUnlockerKeepsItsCountAcrossARestartUnderAKeyOfItsOwn) {
  Populate(0.0f);
  ThemeUnlocker& theme = Unlocker<ThemeUnlocker>("Lounge", 5);
  Unlocker<PlaceXPUnlocker>("Lounge", 4);
  Frames(1);
  // Both unlockers hear the same 3 stars: the theme goes from 5 to 2, the place from 4 to 1.
  stars->AddValue(3);
  EXPECT_EQ(theme.m_CurrentUnlockingPrice(), 2);
  EXPECT_EQ(store.GetInt("ThemeUnlocker_XPUnlocker_Lounge", -99), 2);
  EXPECT_EQ(store.GetInt("XPUnlocker_XPUnlocker_Lounge", -99), 1) << "the same ID, a key of each kind";

  Restart();
  Populate(0.0f);
  ThemeUnlocker& again = Unlocker<ThemeUnlocker>("Lounge", 5);
  // Counting begins with the first frame, so stars added before it would be missing from the
  // count.
  Frames(1);
  EXPECT_EQ(again.m_CurrentUnlockingPrice(), 2);
  TakeLines();
  stars->AddValue(2);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"After Lounge"});
  // Once open, every later star of the run opens it again; after a restart it no longer counts.
  stars->AddValue(1);
  stars->AddValue(1);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"After Lounge", "After Lounge"}));
  // The two stars after the opening ran the actions again but did not lower the count, which stays
  // at 0.
  EXPECT_EQ(store.GetInt("ThemeUnlocker_XPUnlocker_Lounge", -99), 0);

  Restart();
  Populate(0.0f);
  Unlocker<ThemeUnlocker>("Lounge", 5);
  Frames(1);
  stars->AddValue(1);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"Already Lounge"});
}

TEST_F(StarUnlockersTest, TheUnlockerListSetsUpSpotsThenStarUnlockersThenThemes) {
  Populate(0.0f);
  SpotParts spot = Spot("Gate", 10.0f);
  PlaceXPUnlocker& place = Unlocker<PlaceXPUnlocker>("Place", 5);
  ThemeUnlocker& theme = Unlocker<ThemeUnlocker>("Theme", 5);
  // Unlocker has already run Initial on both; those lines are dropped so that what follows comes
  // from the list alone.
  TakeLines();
  Node& node = world->CreateNode("Unlockers");
  auto& list = node.AddComponent<UnlockersManager>();
  // The lists are filled in reverse of the expected order, so that order comes from the manager.
  // Set-up runs during the spawn, without waiting for a frame, so they must be filled before it.
  list.ThemeUnlockers = {&theme};
  list.PlaceXPUnlockers = {&place};
  list.PlaceUnlockers = {spot.spot};
  world->Spawn(node);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Before Gate", "Before Place", "Before Theme"}));
}

}  // namespace
}  // namespace airport::testing
