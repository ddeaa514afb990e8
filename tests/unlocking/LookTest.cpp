// An unlock spot's price label and picture: the short price text, the label following every step,
// the picture growing while the player stands on the locked spot and shrinking back smoothly.
#include <cmath>

#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

TEST(UnlockerPriceText, ShowsPricesBelowAThousandPlainAndLargerOnesInThousandsWithOneDecimal) {
  struct Case {
    float price;
    const char* text;
  };
  for (const Case c : {Case{0.0f, "0"}, Case{150.0f, "150"}, Case{999.5f, "999.5"}, Case{1000.0f, "1.0K"},
                       Case{1200.0f, "1.2K"}, Case{2500.0f, "2.5K"}, Case{12340.0f, "12.3K"}})
    EXPECT_EQ(UnlockerUIManager::PriceText(c.price), c.text) << c.price;
}

// What the label shows right after each step, as its spot announces the new price.
struct LabelAtEachStep {
  explicit LabelAtEachStep(SpotParts& parts) : text(parts.text) {
    changed_ = parts.spot->UnlockerPriceChangeEvent.Connect<&LabelAtEachStep::Read>(this);
  }
  void Read() { shown.push_back(text->Text()); }
  TextLabel* text;
  std::vector<std::string> shown;
  Connection changed_;
};

TEST_F(UnlockingTest, TheLabelFollowsEveryPaymentStep) {
  Populate(100.0f);
  SpotParts a = Spot("A", 1010.5f, 5, 5, 0.0f);
  LabelAtEachStep label(a);
  EXPECT_EQ(a.text->Text(), "1.0K");
  Frames(1);
  MoveTo(kOnSpot);
  Frames(20);
  ASSERT_GE(label.shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(label.shown.begin(), label.shown.begin() + 4),
            (std::vector<std::string>{"1.0K", "1.0K", "995.5", "990.5"}));
  EXPECT_EQ(a.text->Text(), UnlockerUIManager::PriceText(a.spot->CurrentUnlockingPrice()));
}

TEST_F(UnlockingTest, ThePictureGrowsWhileThePlayerStands_AnEarlyLeaveShrinksItBackFromWhereItGot) {
  Populate(0.0f);
  SpotParts a = Spot("A", 100.0f);
  Frames(1);
  EXPECT_TRUE(a.clips->IsPlaying("UnlockerBorder_anim"));
  MoveTo(kOnSpot);
  Frames(5);
  const float grown = a.picture->LocalScale().x;
  EXPECT_GT(grown, 1.0f);
  EXPECT_LT(grown, 1.2f);
  // A frame that starts a scale routine runs two of its steps (the zone's call and the end of the
  // frame): no frame moves the picture by more than that.
  constexpr float kMostPerFrame = 2.0f * 0.2f / 0.32f * kFrame + 1e-4f;
  MoveTo(kAway);
  float last = grown;
  int frames = 0;
  while (a.picture->LocalScale().x > 1.0f && frames < 20) {
    Frames(1);
    ++frames;
    const float now = a.picture->LocalScale().x;
    EXPECT_LT(now, last) << "frame " << frames;
    EXPECT_LT(last - now, kMostPerFrame) << "no jump, frame " << frames;
    last = now;
  }
  EXPECT_EQ(frames, 10) << "0.32 s";
  EXPECT_EQ(a.picture->LocalScale(), glm::vec3(1.0f));

  MoveTo(kOnSpot);
  Seconds(1.0f);
  EXPECT_EQ(a.picture->LocalScale(), glm::vec3(1.2f));
}

TEST_F(UnlockingTest, TheOpenClipPlaysThenTheBorderClipAgain) {
  Populate(0.0f);
  SpotParts a = Spot("A", 100.0f);
  Frames(1);
  a.look->StartRoutine(a.look->UnlockerOpenAnimation());
  EXPECT_TRUE(a.clips->IsPlaying("OpenUnlocker_anim"));
  EXPECT_FALSE(a.clips->IsPlaying("UnlockerBorder_anim"));
  Seconds(0.75f);
  EXPECT_FALSE(a.clips->IsPlaying("OpenUnlocker_anim"));
  EXPECT_TRUE(a.clips->IsPlaying("UnlockerBorder_anim"));
  a.look->UnlockerClose();
  EXPECT_TRUE(a.clips->IsPlaying("CloseUnlocker_anim"));
}

}  // namespace
}  // namespace airport::testing
