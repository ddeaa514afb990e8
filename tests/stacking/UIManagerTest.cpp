// The heads-up display: the cash text and its pulse, the game-speed button, the extra cash.
#include "game/frame/UIManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/TextLabel.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Builds a display wired by hand to a cash counter, two labels and a clip player, then checks what
// cash changes and button presses do to the texts, the pulse and the world's time scale. The
// counter is spawned while the fixture is constructed, so it exists before a test body calls
// Display(). A cash change goes from the counter's event to the display, which rewrites the label
// and starts the clip; a press goes through the display to the world, whose scale then changes how
// long timed waits take.
class UIManagerTest : public StackingTest {
protected:
  // The display, its labels and the counter's clip player, as the interface has them.
  UIManager& Display(std::vector<float> multipliers = {}) {
    Node& hud = world->CreateNode("Hud");
    Node& counter = world->CreateNode("Cash", &hud);
    cashText = &counter.AddComponent<TextLabel>();
    clips = &counter.AddComponent<ClipPlayer>();
    AnimationClip pulse;
    pulse.name = "CashIncrease_anim";
    pulse.length = 0.3f;
    clips->clips.push_back(pulse);
    Node& speed = world->CreateNode("Speed", &hud);
    speedText = &speed.AddComponent<TextLabel>();
    auto& ui = hud.AddComponent<UIManager>();
    ui.CashResourceData = &cash;
    ui._animation = clips;
    ui.CashCounter_Text = cashText;
    ui.Multiplier_Text = speedText;
    ui.TimeScaleMultipliers = std::move(multipliers);
    // Spawned last, with its references filled in: by the time this returns the display has shown
    // the loaded cash and listens for changes, with no frame run.
    world->Spawn(hud);
    return ui;
  }
  ResourceDataScriptable& Counter() {
    Node& assets = world->CreateNode("Assets");
    auto& counter = assets.AddComponent<ResourceDataScriptable>();
    counter._cashKey = "Main";
    world->Spawn(assets);
    return counter;
  }

  // Set by a call during construction, so Counter() may use the base's world but none of the
  // members below, which are not initialised yet.
  ResourceDataScriptable& cash = Counter();  // 50 on a first run
  TextLabel* cashText = nullptr;
  TextLabel* speedText = nullptr;
  ClipPlayer* clips = nullptr;
};

TEST_F(UIManagerTest, ItIsTheSharedInstanceAndShowsTheCashLoadedBeforeIt) {
  UIManager& ui = Display();
  EXPECT_EQ(&UIManager::Instance(*world), &ui);
  EXPECT_EQ(cashText->Text(), "50");
  EXPECT_FALSE(clips->IsPlaying("CashIncrease_anim"));
}

TEST_F(UIManagerTest, ExtraCashAt980ShowsOneKAndPulses) {
  UIManager& ui = Display();
  cash.IncreaseValue(930.0f);
  ASSERT_EQ(cashText->Text(), "980");
  // Without this wait the pulse started by the 930 could pass for the one that the extra cash has
  // to start.
  Frames(30);  // the pulse of that change is over
  ASSERT_FALSE(clips->IsPlaying("CashIncrease_anim"));
  ui.SpawnDummyCash();
  EXPECT_EQ(cash.Value(), 1030.0f);
  EXPECT_EQ(cashText->Text(), "1K");
  EXPECT_TRUE(clips->IsPlaying("CashIncrease_anim"));
}

struct SpeedCase {
  const char* name;
  std::vector<float> multipliers;
  int startIndex;
  std::vector<float> scales;  // after each press
  std::vector<std::string> labels;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class GameSpeed : public UIManagerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GameSpeed, PressesStepThroughTheListWithAPauseAfterTheLast) {
  const SpeedCase& c = GetParam();
  UIManager& ui = Display(c.multipliers);
  ui.index = c.startIndex;
  // A marker text, so that a press which leaves the label alone can be told from one that writes
  // it.
  speedText->SetText("unchanged");
  for (std::size_t press = 0; press < c.scales.size(); ++press) {
    ui.ChangeTimeScale();
    EXPECT_EQ(world->TimeScale(), c.scales[press]) << "press " << press + 1;
    EXPECT_EQ(speedText->Text(), c.labels[press]) << "press " << press + 1;
  }
}

// With {2, 5} from index 0 the presses give 2, then 5; the third changes neither scale nor label,
// and the fourth is back at 2. An empty list leaves the scale at 1.
const SpeedCase kSpeedCases[] = {
    {"TwoSpeeds", {2, 5}, 0, {2, 5, 5, 2, 5}, {"  x 2", "  x 5", "  x 5", "  x 2", "  x 5"}},
    {"NoSpeeds", {}, 0, {1, 1, 1}, {"unchanged", "unchanged", "unchanged"}},
    {"StartingPastTheFirst", {1, 1.5f, 3}, 1, {1.5f, 3, 3, 1}, {"  x 1.5", "  x 3", "  x 3", "  x 1"}},
};
INSTANTIATE_TEST_SUITE_P(Hud, GameSpeed, ::testing::ValuesIn(kSpeedCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(UIManagerTest, TheGameSpeedScalesTimedWaits) {
  UIManager& ui = Display({2});
  ui.ChangeTimeScale();
  StackingManager& stack = Stack("Player", 5);
  Node& paper = ItemTemplate("Paper");
  stack.AddStackable(Item(paper));
  // These frames are only 0.25 s of unscaled time, so the item is there in time only if the wait
  // runs on scaled time.
  Frames(15);  // 0.5 s of game time at double speed
  Stackable* taken = nullptr;
  EXPECT_TRUE(stack.GetLastStackable(taken));
}

TEST_F(UIManagerTest, WithoutADisplayInTheSceneABareOneHoldsNothing) {
  UIManager& bare = UIManager::Instance(*world);
  EXPECT_EQ(&UIManager::Instance(*world), &bare);
  EXPECT_EQ(bare.CashResourceData, nullptr);
  bare.SpawnDummyCash();  // nothing to add to
  bare.ChangeTimeScale();
  EXPECT_EQ(world->TimeScale(), 1.0f);
}

TEST_F(UIManagerTest, ADestroyedDisplayNoLongerListensToTheCounterThatOutlivesIt) {
  UIManager& ui = Display();
  world->Destroy(ui.GetNode());
  Frames(1);
  cash.IncreaseValue(10.0f);  // would reach the removed display
  EXPECT_EQ(cash.ValueChangeEvent.SubscriberCount(), 0u);
  // Only the address is compared; the display itself must not be used after its node is destroyed.
  EXPECT_NE(world->Shared<UIManager>(), &ui);
}

}  // namespace
}  // namespace airport::testing
