// The star level panel: the total over the threshold, the level rising at each threshold up to
// "Max", the bar filling towards the next threshold, and all of it across a restart.
#include <ostream>

#include "game/upgrades/UIXPManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/upgrades/StarsFixture.h"

namespace airport::testing {
namespace {

// What the panel shows.
struct Shown {
  std::string total, threshold, level, max;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{\"" << s.total << "\", \"" << s.threshold << "\", \"" << s.level << "\", \"" << s.max << "\"}";
}

// What the store holds for the panel.
struct Stored {
  int thresholdIndex, levelIndex;
  float total;
  bool operator==(const Stored&) const = default;
};

void PrintTo(const Stored& s, std::ostream* out) {
  *out << "{" << s.thresholdIndex << ", " << s.levelIndex << ", " << s.total << "}";
}

class StarLevelsTest : public StarsTest {
protected:
  // The panel on the star counter, with its labels and bar as the interface has them: thresholds
  // 5, 12 and 25, levels 1 to 4. Its first frame is the next one.
  UIXPManager& Panel() {
    Node& node = world->CreateNode("StarPanel");
    auto& p = node.AddComponent<UIXPManager>();
    p.xpResourceData = stars;
    p._animationCurve = Curve::Linear();
    p.MaxLevelList = {5, 12, 25};
    p.LevelList = {1, 2, 3, 4};
    p.CurrentXP_Text = &Label(node, "Total");
    p.MaxXP_Text = &Label(node, "Threshold");
    p.Level_Text = &Label(node, "Level");
    p.Max_Text = &Label(node, "Max");
    bar = &world->CreateNode("Bar", &node).AddComponent<FillImage>();
    p.progressBar_img = bar;
    world->Spawn(node);
    panel = &p;
    return p;
  }
  TextLabel& Label(Node& panelNode, const char* name) {
    return world->CreateNode(name, &panelNode).AddComponent<TextLabel>();
  }
  Shown Now() const {
    return {panel->CurrentXP_Text->Text(), panel->MaxXP_Text->Text(), panel->Level_Text->Text(),
            panel->Max_Text->Text()};
  }
  Stored InStore() const {
    return {store.GetInt("CurrentMaxXP_MaxXP", -1), store.GetInt("XPLevel_LevelXP", -1),
            store.GetFloat("CurrentXP_CurrentXP", -1.0f)};
  }
  // A new run whose store holds a star total and the panel's saved state.
  void RestartWith(int total, int index, float fill) {
    Restart();
    store.SetInt("XPResource_Main", total);
    store.SetInt("CurrentMaxXP_MaxXP", index);
    store.SetInt("XPLevel_LevelXP", index);
    store.SetFloat("XPProgress_ProgressXP", fill);
    stars = &Counter();
    Panel();
  }

  XPResourceData* stars = &Counter();
  UIXPManager* panel = nullptr;
  FillImage* bar = nullptr;
};

TEST_F(StarLevelsTest, AFreshGameShowsTheFirstLevelAndAnEmptyBar) {
  Panel();
  bar->SetFillAmount(1.0f);  // as designed; the stored fill replaces it
  Frames(1);
  EXPECT_EQ(Now(), (Shown{"0", "/5", "1", ""}));
  EXPECT_EQ(InStore(), (Stored{0, 0, 0.0f}));
  EXPECT_EQ(bar->FillAmount(), 0.0f);
  EXPECT_EQ(store.GetFloat("XPProgress_ProgressXP", -1.0f), 0.0f);
  EXPECT_FALSE(panel->IsMaxLevel());
}

struct StarStep {
  int total;
  Shown shown;
  Stored stored;
};

// Stars added one at a time: the level rises at a total that equals a threshold, and the last
// threshold reached exactly is the maximum; past it nothing moves but the (hidden) total.
TEST_F(StarLevelsTest, TheLevelRisesAtEachThresholdReachedExactlyUpToMax) {
  const StarStep steps[] = {
      {1, {"1", "/5", "1", ""}, {0, 0, 1.0f}},
      {4, {"4", "/5", "1", ""}, {0, 0, 4.0f}},
      {5, {"5", "/12", "2", ""}, {1, 1, 5.0f}},
      {11, {"11", "/12", "2", ""}, {1, 1, 11.0f}},
      {12, {"12", "/25", "3", ""}, {2, 2, 12.0f}},
      {24, {"24", "/25", "3", ""}, {2, 2, 24.0f}},
      {25, {" ", " ", "4", "Max"}, {2, 2, 25.0f}},
      {26, {" ", " ", "4", "Max"}, {2, 2, 26.0f}},
  };
  Panel();
  Frames(1);
  int total = 0;
  for (const StarStep& step : steps) {
    while (total < step.total) {
      stars->AddValue(1);
      ++total;
    }
    EXPECT_EQ(Now(), step.shown) << "at " << step.total;
    EXPECT_EQ(InStore(), step.stored) << "at " << step.total;
    EXPECT_EQ(panel->IsMaxLevel(), step.total >= 25) << "at " << step.total;
  }
}

TEST_F(StarLevelsTest, AtTheMaximumTheBarIsFull) {
  Panel();
  Frames(1);
  for (int i = 0; i < 25; ++i) stars->AddValue(1);
  Frames(49);  // the bar's 0.8 s and a frame
  EXPECT_EQ(bar->FillAmount(), 1.0f);
  EXPECT_EQ(store.GetFloat("XPProgress_ProgressXP", -1.0f), 1.0f);
}

// The bar closes in on total / threshold from where it is, a step at once and one at the end of
// each frame, every step saved; it meets the target as its 0.8 s end.
TEST_F(StarLevelsTest, TheBarFillsTowardsTheNextThresholdIn08Seconds) {
  Panel();
  Frames(50);
  ASSERT_FALSE(panel->HasRoutines()) << "the load's bar is done";
  stars->AddValue(3);
  const float target = 3.0f / 5.0f;
  float before = bar->FillAmount();
  EXPECT_GT(before, 0.0f) << "the first step comes at once";
  for (int frame = 1; frame <= 46; ++frame) {
    Frames(1);
    const float fill = bar->FillAmount();
    EXPECT_GE(fill, before) << "frame " << frame;
    EXPECT_LE(fill, target) << "frame " << frame;
    EXPECT_EQ(store.GetFloat("XPProgress_ProgressXP", -1.0f), fill) << "frame " << frame;
    before = fill;
  }
  EXPECT_TRUE(panel->HasRoutines()) << "still filling a frame before 0.8 s";
  Frames(2);
  EXPECT_FLOAT_EQ(bar->FillAmount(), target);
  // 48 frames of 1/60 s sum to a hair below 0.8 s in float: the last step comes a frame later.
  Frames(1);
  EXPECT_FALSE(panel->HasRoutines());
}

struct ReloadCase {
  const char* name;
  int total, index;
  float fill;
  Shown shown;
  float barTarget;
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class Reload : public StarLevelsTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(Reload, StartsWhereTheLastRunLeftOff) {
  const ReloadCase& c = GetParam();
  RestartWith(c.total, c.index, c.fill);
  Frames(1);
  EXPECT_EQ(Now(), c.shown);
  EXPECT_GT(bar->FillAmount(), c.fill) << "from the stored fill, towards the target";
  Frames(48);
  EXPECT_FLOAT_EQ(bar->FillAmount(), c.barTarget);
}

const ReloadCase kReloadCases[] = {
    {"MidLevel", 8, 1, 0.25f, {"8", "/12", "2", ""}, 8.0f / 12.0f},
    {"AtTheLastThreshold", 25, 2, 0.9f, {" ", " ", "4", "Max"}, 1.0f},
    // Stars won before the panel was first shown: the max display, though no level was risen.
    {"PastTheLastWithFreshLevels", 40, 0, 0.0f, {" ", " ", "4", "Max"}, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(StarLevels, Reload, ::testing::ValuesIn(kReloadCases),
                         [](const auto& each) { return std::string(each.param.name); });

// Thresholds shortened by an update, or an edited store: the nearest level is taken and said,
// instead of reading past the designed lists.
TEST_F(StarLevelsTest, AStoredLevelPastTheDesignedOnesTakesTheNearest) {
  Restart();
  store.SetInt("XPResource_Main", 20);
  store.SetInt("CurrentMaxXP_MaxXP", 7);
  store.SetInt("XPLevel_LevelXP", -2);
  RecordingLogSink log;
  world->Log().Attach(log);
  stars = &Counter();
  Panel();
  Frames(1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Star levels: the stored threshold index 7 names none of the 3 levels; taking 2",
                           "Star levels: the stored level index -2 names none of the 3 levels; taking 0"}));
  EXPECT_EQ(Now(), (Shown{"20", "/25", "1", ""}));
  EXPECT_EQ(InStore(), (Stored{2, 0, 20.0f}));
  world->Log().Detach(log);
}

TEST_F(StarLevelsTest, ADestroyedPanelNoLongerListensToTheCounterThatOutlivesIt) {
  Panel();
  Frames(1);
  world->Destroy(panel->GetNode());
  Frames(1);
  EXPECT_EQ(stars->ValueChangeEvent.SubscriberCount(), 0u);
  stars->AddValue(1);  // would reach the removed panel
  EXPECT_EQ(stars->Value(), 1);
}

}  // namespace
}  // namespace airport::testing
