// A gate skin's spots made dirty and clean together, its stored key part and its clip; and the
// award data it cannot work with, refused naming the field.
#include <functional>

#include "game/upgrades/UpgradeTypes.h"
#include "tests/gates/GateFixture.h"

namespace airport::testing {
namespace {

// Writes down which spots hear which event, in order: "Seat dirt".
struct SpotsLog {
  // One listener per spot, since the handlers take no argument and could not otherwise tell which
  // spot was heard.
  struct Listener {
    SpotsLog* log;
    std::string name;
    Connection dirt, clean, after;
    void Dirt() { log->lines.push_back(name + " dirt"); }
    void Clean() { log->lines.push_back(name + " clean"); }
    void After() { log->lines.push_back(name + " after"); }
  };
  explicit SpotsLog(const SkinManager& skin) {
    // The events are connected to the address of each listener, so the vector must not grow while
    // it is filled: a reallocation would move the earlier listeners and leave their connections
    // pointing at the old storage.
    listeners.reserve(skin.CleanableList.size());
    for (Cleanable* spot : skin.CleanableList) {
      Listener& l = listeners.emplace_back(Listener{this, spot->GetNode().Name(), {}, {}, {}});
      l.dirt = spot->CleanableDirtEvent.Connect<&Listener::Dirt>(&l);
      l.clean = spot->CleanableCleanEvent.Connect<&Listener::Clean>(&l);
      l.after = spot->AfterCleanableCleanEvent.Connect<&Listener::After>(&l);
    }
  }
  // Hands over the lines and empties the log, so each expectation sees only what happened since
  // the previous Take.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  std::vector<Listener> listeners;
  std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

// With no spots there is nothing to make dirty, so the room's dirty event leaves the skin clean.
TEST_F(GateTest, ASkinWithoutSpotsIsAlwaysClean) {
  Room& room = MakeRoom("G1", 1, 0);
  EXPECT_TRUE(room.CurrentSkin()->IsSkinClean());
  room.DirtyRoomEvent.Invoke();
  EXPECT_TRUE(room.CurrentSkin()->IsSkinClean());
  room.CurrentSkin()->ResetCleanable();
  EXPECT_TRUE(room.IsClean());
}

TEST_F(GateTest, TheSkinsDirtReachesEverySpotInListOrderAndOnlyAllCleanIsClean) {
  Room& room = MakeRoom("G1", 1, 2);
  SkinManager& skin = *room.CurrentSkin();
  SpotsLog log(skin);
  skin.SkinCleanableDirtEvent.Invoke();
  EXPECT_EQ(log.Take(), (Lines{"Spot 0 dirt", "Spot 1 dirt"}));
  EXPECT_FALSE(skin.IsSkinClean());
  // The last spot is cleaned first, so an answer taken from the last spot alone would fail the
  // next check.
  skin.CleanableList[1]->CleanableCleanEvent.Invoke();
  EXPECT_FALSE(skin.IsSkinClean());
  skin.CleanableList[0]->CleanableCleanEvent.Invoke();
  EXPECT_TRUE(skin.IsSkinClean());
}

TEST_F(GateTest, ResettingASkinCleansEverySpotAtOnceAndARunUnderWayEndsAtItsNextStep) {
  Room& room = MakeRoom("G1", 1, 2);
  SkinManager& skin = *room.CurrentSkin();
  room.DirtyRoomEvent.Invoke();
  Cleanable& worked = *skin.CleanableList[0];
  worked.HasCleanerAI = true;
  worked.MakeDirty(3.0f);
  Frames(5);
  // The timer must have left zero by now, or finding it at zero after the reset would prove
  // nothing.
  ASSERT_GT(worked.timer, 0.0f);

  // Attached only here, so the dirt events from the setup stay out of the log.
  SpotsLog log(skin);
  skin.ResetCleanable();
  EXPECT_EQ(log.Take(), (Lines{"Spot 0 clean", "Spot 1 clean"}));  // no after-clean event
  EXPECT_TRUE(skin.IsSkinClean());
  for (const Cleanable* spot : skin.CleanableList) {
    EXPECT_EQ(spot->timer, 0.0f);
    EXPECT_EQ(spot->progress, 0.0f);
  }
  Frames(1);
  // The reset does not cancel the run on Spot 0. The run ends by itself one frame later, with a
  // second clean event and the after event the reset left out; Spot 1 had no run and stays silent.
  EXPECT_EQ(log.Take(), (Lines{"Spot 0 clean", "Spot 0 after"}));
  Frames(10);
  EXPECT_EQ(log.Take(), Lines{});
  EXPECT_FALSE(worked.IsCleaning());
}

TEST_F(GateTest, ASkinsKeyPartIsItsRoomsKeyAndItsOwn) {
  Room& room = MakeRoom("Gate1", 1);
  room.CurrentSkin()->SkinKey = "Gold";
  EXPECT_EQ(room.CurrentSkin()->skinRoomKey(), "Gate1Gold");
}

TEST_F(GateTest, OpeningASkinPlaysItsAppearanceClip) {
  Room& room = MakeRoom("G1", 1);
  SkinManager& skin = *room.CurrentSkin();
  AnimationClip clip;
  clip.name = "OpenSkin_anim";
  // The player holds just this clip, put there before OpenSkin starts it by name.
  skin.openAnim->clips = {clip};
  skin.OpenSkin();
  EXPECT_TRUE(skin.openAnim->IsPlaying("OpenSkin_anim"));
}

// One way to break sound data: spoil changes the skin, or its room, and message is the whole text
// the check must then return.
struct DataCase {
  const char* what;
  std::function<void(SkinManager&)> spoil;
  const char* message;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.what; }

class SkinDataChecks : public GateTest, public ::testing::WithParamInterface<DataCase> {};

// Sound data: a room of 3 seats, 2 cash items per passenger, a value list for every seat.
TEST_P(SkinDataChecks, RefuseWhatCannotWork) {
  ComponentRegistry registry;
  RegisterUpgradeTypes(registry);
  // The check is reached through the registered type, so the test also covers its registration.
  const ComponentType* type = registry.Find("SkinManager");
  ASSERT_NE(type, nullptr);
  Room& room = MakeRoom("G1", 1, 2);
  room.roomCapacity = 3;
  SkinManager& skin = *room.CurrentSkin();
  skin.m_SkinSourceData.CashAwardAmount = 2;
  // Three lists for three seats, each with at least the two values needed. The second has three,
  // which shows that a longer list is accepted.
  skin.m_SkinSourceData.CashDataList = {CashData{{5, 5}}, CashData{{5, 5, 5}}, CashData{{1, 2}}};
  // The untouched data must pass first, so that the message below can only come from the spoiling.
  EXPECT_EQ(type->check(skin), "") << "the sound data is refused";
  GetParam().spoil(skin);
  EXPECT_EQ(type->check(skin), GetParam().message);
}

// The list count is broken from both sides: removing a list leaves 2 for 3 seats, and enlarging
// the room asks 4 of 3 lists. With an award of 3, lists 0 and 2 are both too short, and the
// message names list 0, the first found.
const DataCase kDataCases[] = {
    {"no room", [](SkinManager& s) { s.m_Room = nullptr; }, "m_Room: the skin's room must be set"},
    {"no clip player", [](SkinManager& s) { s.openAnim = nullptr; }, "openAnim: the skin's clip player must be set"},
    {"an empty spot entry", [](SkinManager& s) { s.CleanableList.push_back(nullptr); },
     "CleanableList: every entry must name a cleanable spot"},
    {"fewer value lists than seats", [](SkinManager& s) { s.m_SkinSourceData.CashDataList.pop_back(); },
     "m_SkinSourceData.CashDataList: needs an entry for each of the room's 3 seats, found 2"},
    {"a larger room", [](SkinManager& s) { s.m_Room->roomCapacity = 4; },
     "m_SkinSourceData.CashDataList: needs an entry for each of the room's 4 seats, found 3"},
    {"a value list shorter than the award",
     [](SkinManager& s) { s.m_SkinSourceData.CashDataList[2].CashValueForEachCashList = {1}; },
     "m_SkinSourceData.CashDataList[2].CashValueForEachCashList: needs 2 values, one per cash item, found 1"},
    {"a larger award", [](SkinManager& s) { s.m_SkinSourceData.CashAwardAmount = 3; },
     "m_SkinSourceData.CashDataList[0].CashValueForEachCashList: needs 3 values, one per cash item, found 2"},
};

// Each entry runs as a test of its own on a new fixture, so one case's damage does not reach the
// next.
INSTANTIATE_TEST_SUITE_P(Skins, SkinDataChecks, ::testing::ValuesIn(kDataCases));

}  // namespace
}  // namespace airport::testing
