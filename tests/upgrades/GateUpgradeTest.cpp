// The gate upgrade as the scene fragment has it, driven through its buttons: the level raised and
// saved, the choice panel filled, previews as often as wanted, a skin taken with its stars and a
// clean room, a choice left open settled at random at the next start, and bad data refused.
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "tests/upgrades/GateUpgradeFixture.h"

namespace airport::testing {
namespace {

using Lines = std::vector<std::string>;

// Writes down the events of one skin pair, in order.
struct PairLog {
  // The pair's events call back into this object by its address, so a log must not be copied or
  // moved once made. Events raised before it is made are not in it, so where a test creates its
  // log decides what the log can show.
  explicit PairLog(RoomSkinManager& pair) {
    start = pair.StartUpgradeSkinEvent.Connect<&PairLog::Start>(this);
    completed = pair.CompletedUpgradeSkinEvent.Connect<&PairLog::Completed>(this);
    previewA = pair.SetChoiceAEvent.Connect<&PairLog::PreviewA>(this);
    previewB = pair.SetChoiceBEvent.Connect<&PairLog::PreviewB>(this);
    takeA = pair.GetSkinChoiceAEvent.Connect<&PairLog::TakeA>(this);
    takeB = pair.GetSkinChoiceBEvent.Connect<&PairLog::TakeB>(this);
    failed = pair.FailedChooseEvent.Connect<&PairLog::Failed>(this);
  }
  void Start(RoomSkinManager&) { lines.push_back("start"); }
  void Completed(RoomSkinManager&) { lines.push_back("completed"); }
  void PreviewA() { lines.push_back("preview A"); }
  void PreviewB() { lines.push_back("preview B"); }
  void TakeA() { lines.push_back("take A"); }
  void TakeB() { lines.push_back("take B"); }
  // The one line that carries data: the SkinKey of the skin passed with the event, as in "failed
  // Lounge".
  void Failed(SkinManager& skin) { lines.push_back("failed " + skin.SkinKey); }
  // Empties the log as it returns it, so each check sees just the events since the one before.
  Lines Take() { return std::exchange(lines, {}); }

  Lines lines;
  Connection start, completed, previewA, previewB, takeA, takeB, failed;
};

TEST_F(GateUpgradeTest, ARoomNeverUpgradedShowsItsBaseSkinAndNoPanel) {
  Start();
  EXPECT_EQ(Upgrade().Level(), 0);
  EXPECT_EQ(store.GetInt("RoomLevel_Gate1", -1), 0) << "the level is saved back at load";
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(0, "Base"));
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level0/Base"));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level1"));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level2"));
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(GateRoom().IsUpgrade);
}

// The button is pressed between two frames, and the checks up to the panel's texts run before
// another frame does: level, save, preview and camera change within the click itself.
TEST_F(GateUpgradeTest, TheFirstUpgradeSavesLevelOneAndOpensTheChoiceOnSkinA) {
  Start();
  PairLog events(Pair(1));
  Press(kUpgradeButton);

  EXPECT_EQ(Upgrade().Level(), 1);
  EXPECT_EQ(GateRoom().RoomLevel(), 1);
  EXPECT_EQ(store.GetInt("RoomLevel_Gate1", -1), 1);
  // This key at 1 while neither skin has a stored key is what an open choice looks like in the
  // store. The interrupted choice tests start their second run from that state.
  EXPECT_EQ(store.GetInt("RoomSkinManager_Gate1Level1", -1), 1);
  EXPECT_TRUE(Pair(1).IsUpgrading);
  EXPECT_TRUE(GateRoom().IsUpgrade) << "the plane and the cleaners wait";
  // Names count levels from one: level 1 is "upgrade2" here and "LEVEL 2" on the panel.
  EXPECT_EQ(Sent(), (Lines{"Progression:room1_upgrade2"}));
  // The opening preview of skin A raises no "preview A"; that event comes from the button.
  EXPECT_EQ(events.Take(), (Lines{"start"}));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level0"));
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level1/Lounge")) << "skin A is previewed first";
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level1/Garden"));
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(0, "Base")) << "nothing is taken yet";
  EXPECT_TRUE(Shown("Airport/Cameras/Gate1UpgradeCamera"));
  EXPECT_FALSE(store.HasKey("Skin_Gate1Lounge"));
  EXPECT_FALSE(store.HasKey("Skin_Gate1Garden"));

  // The panel, filled at once, shows 0.5 s after the choice opened.
  EXPECT_EQ(Text(kPanel + "/Level"), "LEVEL 2");
  EXPECT_EQ(Text(kPanel + "/ChoiceA/Stars"), "+3");
  EXPECT_EQ(Text(kPanel + "/ChoiceB/Stars"), "+5");
  EXPECT_EQ(Text(kPanel + "/ChoiceA/Cash"), "x3");
  EXPECT_EQ(Text(kPanel + "/ChoiceB/Cash"), "x2");
  // Compared with the sprite in the skin's own data, so the scene's art can change without
  // touching the test.
  EXPECT_EQ(Get<Image>(kPanel + "/ChoiceA/Picture").Sprite(), Skin(1, "Lounge").m_SkinSourceData.SkinSprite);
  EXPECT_EQ(Get<Image>(kPanel + "/ChoiceB/Picture").Sprite(), Skin(1, "Garden").m_SkinSourceData.SkinSprite);
  Frames(15);  // 0.46875 s
  EXPECT_FALSE(Shown(kPanel));
  Frames(1);  // 0.5 s
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_EQ(Get<CameraBrain>("Airport/Cameras/MainCamera").LiveCamera(),
            &Get<VirtualCamera>("Airport/Cameras/Gate1UpgradeCamera"));
}

// Each preview step: the button pressed, then which skin shows.
struct PreviewStep {
  // Points at one of the fixture's path constants, which outlive the steps.
  const std::string* button;
  const char* event;
  bool loungeShown;
};

TEST_F(GateUpgradeTest, EitherSkinCanBePreviewedAsOftenAsWantedAndTheLastOneStays) {
  Start();
  Press(kUpgradeButton);
  Seconds(0.5f);
  // Made after the upgrade was pressed, so "start" is not in it and each step begins with an empty
  // log.
  PairLog events(Pair(1));
  // B comes twice in a row on purpose: previewing the skin already on show raises its event again
  // and keeps it shown, rather than toggling it off.
  const PreviewStep steps[] = {
      {&kPreviewB, "preview B", false}, {&kPreviewA, "preview A", true}, {&kPreviewB, "preview B", false},
      {&kPreviewB, "preview B", false}, {&kPreviewA, "preview A", true}, {&kPreviewB, "preview B", false},
  };
  for (const PreviewStep& step : steps) {
    SCOPED_TRACE(*step.button);
    Press(*step.button);
    EXPECT_EQ(events.Take(), (Lines{step.event}));
    // Checked a few frames later, so a skin that showed just for the moment of the click would
    // fail.
    Frames(3);
    EXPECT_EQ(Shown("Airport/Gate1/Upgrade/Level1/Lounge"), step.loungeShown);
    EXPECT_EQ(Shown("Airport/Gate1/Upgrade/Level1/Garden"), !step.loungeShown);
    EXPECT_TRUE(Shown(kPanel)) << "previews leave the choice open";
    EXPECT_TRUE(GateRoom().IsUpgrade);
  }
  // Previews store nothing, so a run that ends here still has an open choice.
  EXPECT_FALSE(store.HasKey("Skin_Gate1Lounge"));
  EXPECT_FALSE(store.HasKey("Skin_Gate1Garden"));
  EXPECT_EQ(Stars(), 0);
}

TEST_F(GateUpgradeTest, TakingSkinBKeepsItSavesItAwardsItsStarsCleansTheRoomAndClosesTheChoice) {
  Start();
  // Dirt is put on two skins that won't be taken, the old level's Base and the Lounge, to show
  // that the cleaning reaches beyond the chosen skin.
  GateRoom().DirtyRoomEvent.Invoke();  // a landing dirtied the base skin
  ASSERT_TRUE(AnyDirty(Skin(0, "Base")));
  Press(kUpgradeButton);
  Skin(1, "Lounge").SkinCleanableDirtEvent.Invoke();  // a spot of the new level too
  Seconds(0.5f);
  Press(kPreviewB);
  PairLog events(Pair(1));
  Press(kTakeB);

  // The order matters: the take is announced before the upgrade is reported as completed.
  EXPECT_EQ(events.Take(), (Lines{"take B", "completed"}));
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level1/Garden"));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level1/Lounge"));
  EXPECT_EQ(store.GetInt("Skin_Gate1Garden", -1), 1);
  EXPECT_FALSE(store.HasKey("Skin_Gate1Lounge"));
  EXPECT_EQ(Pair(1).currentSkin, &Skin(1, "Garden"));
  EXPECT_TRUE(Skin(1, "Garden").IsChosen);
  EXPECT_FALSE(Skin(1, "Lounge").IsChosen);
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(1, "Garden")) << "its cash award applies from now on";
  EXPECT_FALSE(GateRoom().IsUpgrade);
  EXPECT_FALSE(AnyDirty(Skin(0, "Base"))) << "every spot of every level is clean";
  EXPECT_FALSE(AnyDirty(Skin(1, "Lounge")));
  EXPECT_FALSE(Shown("Airport/Cameras/Gate1UpgradeCamera")) << "the view goes back to the player";

  Frames(3);  // 0.09375 s
  EXPECT_TRUE(Shown(kPanel));
  Frames(1);  // 0.125 s: the first frame 0.1 s after the take
  EXPECT_FALSE(Shown(kPanel));

  // The stars fly in one by one: the counter rises a step per star and stops at the award.
  std::vector<int> seen{Stars()};
  // Five seconds of frames, noting the counter just when it changes. Two stars landing in one
  // frame would be noted as a jump of two and fail the comparison below; the fixed seed keeps the
  // arrival times the same from run to run.
  for (int frame = 0; frame < 5 * 32; ++frame) {
    Frames(1);
    if (Stars() != seen.back()) seen.push_back(Stars());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(store.GetInt("XPResource_Main", -1), 5);

  // Stars come only with the choice the upgrade opened: a tool taking a skin again wins none.
  Pair(1).OnGetSkinChoiceB();
  // Time enough for a second award to fly in, so an unchanged counter means that none was started.
  Seconds(3.0f);
  EXPECT_EQ(Stars(), 5);
  EXPECT_EQ(Get<CameraBrain>("Airport/Cameras/MainCamera").LiveCamera(),
            &Get<VirtualCamera>("Airport/Cameras/PlayerCamera"));
}

TEST_F(GateUpgradeTest, ATakenSkinIsShownAgainAtTheNextStartWithoutStarsOrPanel) {
  Start();
  Press(kUpgradeButton);
  Seconds(0.5f);
  // B is on show when A is taken, so the take has to switch the skins itself and can't rely on the
  // last preview.
  Press(kPreviewB);
  Press(kTakeA);
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level1/Lounge"));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level1/Garden")) << "the skin last previewed goes";
  Seconds(4.0f);
  ASSERT_EQ(Stars(), 3);

  // Another seed than the first run's: the skin must come from the store and not from a draw.
  Start(7);
  EXPECT_EQ(Upgrade().Level(), 1);
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level0"));
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level1/Lounge"));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level1/Garden")) << "as the scene has it";
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(1, "Lounge"));
  EXPECT_TRUE(Skin(1, "Lounge").IsChosen);
  // So IsUpgrading alone doesn't tell that a choice is open; the room's IsUpgrade, false below,
  // does.
  EXPECT_TRUE(Pair(1).IsUpgrading) << "it stays set after the choice";
  EXPECT_FALSE(GateRoom().IsUpgrade);
  // Well past the 0.5 s after which an open choice shows its panel, so a late opening would be
  // caught.
  Seconds(2.0f);
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown("Airport/Cameras/Gate1UpgradeCamera"));
  EXPECT_EQ(Stars(), 3);
}

// A seed whose first draw falls on the wanted side of 0.5; the scene draws nothing before the
// choice is settled.
std::uint32_t SeedWhoseFirstDrawIs(bool aboveHalf) {
  // Tries seeds 1, 2, 3 and so on until one fits. A draw of exactly 0.5 counts as not above half,
  // and so belongs to skin B. It relies on the world drawing from a Random made with the same
  // seed.
  for (std::uint32_t seed = 1;; ++seed)
    if ((Random(seed).Value() > 0.5f) == aboveHalf) return seed;
}

// The names in taken and rejected serve both as SkinKey, in "Skin_Gate1Lounge", and as node name
// under Level1, so the two have to agree in the scene.
struct InterruptedCase {
  const char* name;
  bool drawAboveHalf;
  const char* taken;
  const char* rejected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const InterruptedCase& c, std::ostream* out) { *out << c.name; }

class InterruptedChoice : public GateUpgradeTest, public ::testing::WithParamInterface<InterruptedCase> {};

TEST_P(InterruptedChoice, IsSettledAtRandomAtTheNextStartWithoutStarsAndStaysSettled) {
  const InterruptedCase& c = GetParam();
  Start();
  Press(kUpgradeButton);
  Seconds(0.5f);
  Press(kPreviewB);
  Frames(2);  // the game ends with the panel open

  // Load and not Start, because the choice is settled in the first frame and the log has to be
  // connected before it.
  ASSERT_EQ(Load(SeedWhoseFirstDrawIs(c.drawAboveHalf)), "");
  PairLog events(Pair(1));
  Frames(1);
  // The failed event carries the skin that was taken, not the rejected one. There is no "take"
  // line, as no button made the choice.
  EXPECT_EQ(events.Take(), (Lines{"completed", std::string("failed ") + c.taken}));
  EXPECT_EQ(store.GetInt(std::string("Skin_Gate1") + c.taken, -1), 1);
  EXPECT_FALSE(store.HasKey(std::string("Skin_Gate1") + c.rejected));
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(1, c.taken));
  EXPECT_TRUE(Shown(std::string("Airport/Gate1/Upgrade/Level1/") + c.taken));
  EXPECT_FALSE(Shown(std::string("Airport/Gate1/Upgrade/Level1/") + c.rejected));
  EXPECT_FALSE(GateRoom().IsUpgrade);
  // Longer than both the panel's 0.5 s delay and the flight of an award's stars, so neither can
  // turn up unseen.
  Seconds(3.0f);
  EXPECT_EQ(Stars(), 0) << "no stars for a choice the game made";
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown("Airport/Cameras/Gate1UpgradeCamera"));

  // The start after that finds the stored choice, whatever it draws.
  ASSERT_EQ(Load(SeedWhoseFirstDrawIs(!c.drawAboveHalf)), "");
  // This run's seed falls on the other side of 0.5, so a second draw would take the rejected skin,
  // and the log would show "completed" again.
  PairLog again(Pair(1));
  Frames(1);
  EXPECT_EQ(again.Take(), Lines{});
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(1, c.taken));
}

const InterruptedCase kInterrupted[] = {
    {"DrawAboveHalfTakesA", true, "Lounge", "Garden"},
    {"DrawAtMostHalfTakesB", false, "Garden", "Lounge"},
};
// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(GateUpgrade, InterruptedChoice, ::testing::ValuesIn(kInterrupted),
                         [](const auto& each) { return std::string(each.param.name); });

// Goes through both upgrades, A at level 1 and B at level 2, then presses the button once more at
// the top.
TEST_F(GateUpgradeTest, TheLastLevelIsReachedOnceAndAnotherUpgradeChangesNothing) {
  Start();
  Press(kUpgradeButton);
  Seconds(0.5f);
  Press(kTakeA);
  // The panel needs 0.1 s to close after the take; the next upgrade is pressed once it is gone.
  Seconds(0.5f);
  Press(kUpgradeButton);
  EXPECT_EQ(Text(kPanel + "/Level"), "LEVEL 3");
  EXPECT_EQ(Text(kPanel + "/ChoiceA/Stars"), "+3");
  EXPECT_EQ(Text(kPanel + "/ChoiceB/Cash"), "x3");
  Seconds(0.5f);
  Press(kTakeB);
  Seconds(4.0f);
  EXPECT_EQ(Upgrade().Level(), 2);
  EXPECT_TRUE(Upgrade().IsMaxLevel());
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(2, "Royal"));
  // The sum of both takes, +3 for A at level 1 and +5 for B at level 2, so the second award adds
  // to the first and doesn't replace it.
  EXPECT_EQ(Stars(), 3 + 5);

  // Drops the events of the two real upgrades, so that Sent shows just what the extra press
  // reports.
  analytics.events.clear();
  PairLog events(Pair(2));
  Press(kUpgradeButton);
  Seconds(1.0f);
  EXPECT_EQ(Upgrade().Level(), 2);
  EXPECT_EQ(store.GetInt("RoomLevel_Gate1", -1), 2);
  EXPECT_EQ(Sent(), Lines{});
  EXPECT_EQ(events.Take(), Lines{});
  EXPECT_FALSE(GateRoom().IsUpgrade);
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(2, "Royal"));
}

// The panel stays up for 0.1 s after a take, and its buttons can still be clicked in that time.
// Once A is taken, both a take and a preview of B must do nothing.
TEST_F(GateUpgradeTest, AFastSecondTakeWhileThePanelFadesTakesNothing) {
  Start();
  Press(kUpgradeButton);
  Seconds(0.5f);
  Press(kTakeA);
  ASSERT_TRUE(Shown(kPanel));  // still there for 0.1 s
  Press(kTakeB);
  Press(kPreviewB);
  EXPECT_FALSE(store.HasKey("Skin_Gate1Garden"));
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(1, "Lounge"));
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level1/Lounge"));
  EXPECT_FALSE(Shown("Airport/Gate1/Upgrade/Level1/Garden"));
  // Had the second take counted, its five stars would have landed by now and made the counter 8.
  Seconds(4.0f);
  EXPECT_EQ(Stars(), 3);
}

TEST_F(GateUpgradeTest, ASkinTakenBeforeThePanelShowedLeavesThePanelClosed) {
  Start();
  Press(kUpgradeButton);
  // Eight frames, half of the panel's 0.5 s delay, so the opening is still pending when the skin
  // is taken.
  Seconds(0.25f);
  Pair(1).OnGetSkinChoiceB();  // a tool's call, ahead of the panel
  // Runs past the moment the panel would have opened: the take has to call off the pending
  // opening, not just close a panel already shown.
  Seconds(1.0f);
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_EQ(GateRoom().CurrentSkin(), &Skin(1, "Garden"));
}

struct StoredLevelCase {
  const char* name;
  int stored;
  int taken;
};

void PrintTo(const StoredLevelCase& c, std::ostream* out) { *out << c.name; }

class StoredLevel : public GateUpgradeTest, public ::testing::WithParamInterface<StoredLevelCase> {};

// The designed levels are 0 to 2, so a stored 7 becomes 2 and a stored -1 becomes 0. The corrected
// level is saved back, and the next start finds a valid one.
TEST_P(StoredLevel, OutsideTheDesignedLevelsIsTakenAsTheNearestWithALine) {
  // Stored before the start, because the level is read while the scene loads.
  store.SetInt("RoomLevel_Gate1", GetParam().stored);
  Start();
  EXPECT_EQ(Upgrade().Level(), GetParam().taken);
  EXPECT_EQ(store.GetInt("RoomLevel_Gate1", -1), GetParam().taken);
  EXPECT_TRUE(Shown("Airport/Gate1/Upgrade/Level" + std::to_string(GetParam().taken)));
  // Compares the whole log, so the correction must be reported once and nothing else may be
  // logged.
  EXPECT_EQ(log.lines, (Lines{"RoomUpgradeManager Airport/Gate1/Upgrade: the stored level " +
                              std::to_string(GetParam().stored) + " is none of the levels 0 to 2; taking " +
                              std::to_string(GetParam().taken)}));
}

const StoredLevelCase kStoredLevels[] = {{"AboveTheLast", 7, 2}, {"Negative", -1, 0}};
INSTANTIATE_TEST_SUITE_P(GateUpgrade, StoredLevel, ::testing::ValuesIn(kStoredLevels),
                         [](const auto& each) { return std::string(each.param.name); });

// The first place in the scene text where from occurs is replaced by to, which makes one fault per
// case. If from no longer occurs, Load returns a text of its own that doesn't match message, so a
// case that has fallen behind the scene fails instead of passing unnoticed.
struct RefusalCase {
  const char* name;
  std::string from, to;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class UpgradeDataRefused : public GateUpgradeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UpgradeDataRefused, NamesTheFileTheNodeTheComponentAndTheField) {
  // Set beforehand so that the last check can tell kept progress from a lost key, which would read
  // as -1.
  store.SetInt("RoomLevel_Gate1", 1);
  // The full text is compared, so rewording a refusal in the game means changing it here too.
  EXPECT_EQ(Load(1, GetParam().from, GetParam().to), GetParam().message);
  EXPECT_EQ(world->FindByPath("Airport"), nullptr) << "a refused scene starts nothing";
  EXPECT_EQ(store.GetInt("RoomLevel_Gate1", -1), 1) << "and touches no saved progress";
}

// The cases follow from the scene's own data. With _maxLevel 3 the levels 0 to 3 need four pairs,
// and the scene has three. With Royal renamed to Lounge, levels 1 and 2 would both store their
// choice under "Skin_Gate1Lounge". The from texts must match the joined scene to the character,
// spaces included.
const RefusalCase kRefusals[] = {
    {"TooFewLevelsForTheHighest", R"("_maxLevel": 2)", R"("_maxLevel": 3)",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeManager.RoomSkinManagerList: needs a skin pair for each "
     "of the levels 0 to 3, found 3"},
    {"NegativeHighestLevel", R"("_maxLevel": 2)", R"("_maxLevel": -1)",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeManager._maxLevel: must be 0 or more, found -1"},
    {"ASkinKeyTwice", R"("SkinKey": "Royal")", R"("SkinKey": "Lounge")",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeManager.RoomSkinManagerList: two skins of the room have "
     "the SkinKey \"Lounge\"; each needs its own, or a choice stored for one is found again for the other"},
    {"OneSkinOfferedTwice", R"("skinChoice_B": "Airport/Gate1/Upgrade/Level1/Garden#SkinManager")",
     R"("skinChoice_B": "Airport/Gate1/Upgrade/Level1/Lounge#SkinManager")",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeManager.RoomSkinManagerList[1]: an upgrade level offers "
     "two different skins"},
    {"NoSkinB", R"("skinChoice_B": "Airport/Gate1/Upgrade/Level1/Garden#SkinManager")", R"("skinChoice_B": null)",
     "gate-upgrade.json: Airport/Gate1/Upgrade/Level1: RoomSkinManager.skinChoice_B: must name a skin"},
    {"RoomWithoutItsUpgrade", R"("m_RoomUpgradeManager": "Airport/Gate1/Upgrade#RoomUpgradeManager")",
     R"("m_RoomUpgradeManager": null)",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeManager.m_Room: the room's m_RoomUpgradeManager must be "
     "this one, or the room reads another level"},
    {"RoomWithoutAwards", R"("m_RoomXPManager": "Airport/Gate1/Upgrade#RoomXPManager")", R"("m_RoomXPManager": null)",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeManager.m_Room: the room's m_RoomXPManager must be set, "
     "for the star award"},
    {"NoPanelForTheAwards", R"("m_RoomUIManager": "Airport/Game/Hud/Gate1Upgrade#RoomUIManager")",
     R"("m_RoomUIManager": null)",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomXPManager.m_RoomUIManager: the choice panel must be set"},
    {"NoTakeButton", R"("ChoiceBGet_Button": "Airport/Game/Hud/Gate1Upgrade/Panel/ChoiceB/Take#Button")",
     R"("ChoiceBGet_Button": null)",
     "gate-upgrade.json: Airport/Game/Hud/Gate1Upgrade: RoomUIManager.ChoiceBGet_Button: must be set"},
    {"NoUpgradeCamera", R"("RoomUpgradeCamera": "Airport/Cameras/Gate1UpgradeCamera#VirtualCamera")",
     R"("RoomUpgradeCamera": null)",
     "gate-upgrade.json: Airport/Gate1/Upgrade: RoomUpgradeCameraManager.RoomUpgradeCamera: the camera on the gate "
     "must be set"},
};
INSTANTIATE_TEST_SUITE_P(GateUpgrade, UpgradeDataRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace airport::testing
