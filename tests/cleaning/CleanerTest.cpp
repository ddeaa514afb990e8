// Hired cleaners: they rest while all is clean, clean the dirty spots of their rooms one at a time
// in their order, skip the clean ones, give way to the player and to a gate upgrade, and clean and
// walk faster with every upgrade, which they keep.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/cleaning/CleanerFixture.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

// Writes down, for each spot, its cleaning runs begun and its runs finished (with their frames).
struct SpotWatch {
  explicit SpotWatch(const std::vector<Cleanable*>& spots) {
    for (Cleanable* spot : spots) {
      entries_.push_back(std::make_unique<Entry>(Entry{this, spot, {}, {}}));
      Entry& entry = *entries_.back();
      entry.before = spot->BeforeCleanableEvent.Connect(&entry, [](void* e) {
        auto& at = *static_cast<Entry*>(e);
        ++at.watch->runs[at.spot];
      });
      entry.after = spot->AfterCleanableCleanEvent.Connect(&entry, [](void* e) {
        auto& at = *static_cast<Entry*>(e);
        at.watch->finished.push_back(at.spot->GetNode().Name());
        at.watch->finishedFrames.push_back(at.spot->GetWorld().FrameCount());
      });
    }
  }
  std::map<const Cleanable*, int> runs;
  std::vector<std::string> finished;
  std::vector<std::uint64_t> finishedFrames;

private:
  struct Entry {
    SpotWatch* watch;
    Cleanable* spot;
    Connection before, after;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
};

TEST_F(CleanerTest, CleansOnlyTheDirtySpotsOneAtATimeRoomAfterRoomInTheirOrderThenWalksHome) {
  HiredCleaner& hired = Hire();
  Frames(kCleanerFramesPerSecond);
  EXPECT_TRUE(hired.AtRest());

  SpotWatch watch(spots);
  Cleanable &a0 = *spots[0], &a1 = *spots[1], &a2 = *spots[2], &b0 = *spots[3], &b1 = *spots[4];
  Dirty({&b1, &a2, &a0});  // a1 and b0 stay clean
  std::set<const Cleanable*> workedOn;
  int mostAtOnce = 0;
  bool moppedWhileWorking = true;
  ASSERT_TRUE(RunUntil([&] { return !a0.IsDirty && !a2.IsDirty && !b1.IsDirty && hired.AtRest(); }, 40.0, [&] {
    mostAtOnce = std::max(mostAtOnce, SpotsWorkedOn());
    for (const Cleanable* spot : spots)
      if (spot->HasCleanerAI) {
        workedOn.insert(spot);
        moppedWhileWorking &= hired.Mopping();
      }
  }));
  EXPECT_EQ(watch.finished, (std::vector<std::string>{"A0", "A2", "B1"}));  // room A first, each in its order
  EXPECT_EQ(workedOn, (std::set<const Cleanable*>{&a0, &a2, &b1}));
  EXPECT_FALSE(workedOn.contains(&a1) || workedOn.contains(&b0));
  EXPECT_EQ(mostAtOnce, 1);
  EXPECT_TRUE(moppedWhileWorking);
  for (const Cleanable* spot : {&a0, &a2, &b1}) EXPECT_EQ(watch.runs[spot], 1) << spot->GetNode().Name();
  EXPECT_FALSE(hired.Mopping());
}

TEST_F(CleanerTest, TheSpotItWalksToCleanedFirstSendsItToTheNextDirtySpotOfTheRoom) {
  HiredCleaner& hired = Hire();
  Frames(2);
  Cleanable &a0 = *spots[0], &a1 = *spots[1];
  Dirty({&a0, &a1});
  Frames(kCleanerFramesPerSecond);  // on its way to A0, 16 m off
  ASSERT_EQ(hired.mover->CurrentDestination.Get(), a0.CleanableTf);
  a0.CleanableCleanEvent.Invoke();  // the player was quicker
  Frames(2);
  EXPECT_EQ(hired.mover->CurrentDestination.Get(), a1.CleanableTf);
  ASSERT_TRUE(RunUntil([&] { return !a1.IsDirty; }, 20.0));
  EXPECT_FALSE(a0.HasCleanerAI);
  EXPECT_GT(glm::length(hired.node->Position() - a0.CleanableTf->Position()), 1.0f) << "it never went to A0";
}

TEST_F(CleanerTest, TwoCleanersAtOneSpotCleanItNoFasterThanOneAndItIsCleanedOnce) {
  Hire("Left");
  Hire("Right");
  Frames(2);
  SpotWatch watch(spots);
  Cleanable& a1 = *spots[1];
  Dirty({&a1});
  std::uint64_t firstWork = 0;
  ASSERT_TRUE(RunUntil([&] { return !a1.IsDirty; }, 20.0, [&] {
    if (!firstWork && a1.HasCleanerAI) firstWork = Now();
  }));
  ASSERT_EQ(watch.finishedFrames.size(), 1u);
  // 1 s of cleaning from the first arrival; the frame of arrival counts twice.
  EXPECT_GE(watch.finishedFrames[0] - firstWork, static_cast<std::uint64_t>(kCleanerFramesPerSecond - 2));
  Frames(kCleanerFramesPerSecond);
  EXPECT_EQ(watch.finished.size(), 1u);
  EXPECT_EQ(SpotsWorkedOn(), 0);
}

TEST_F(CleanerTest, AGateUpgradeOpeningWhileItMopsStopsTheMopAndCleansTheSpotAtOnceWithoutItsEffects) {
  HiredCleaner& hired = Hire();
  Frames(2);
  SpotWatch watch(spots);
  Cleanable& a2 = *spots[2];
  Dirty({&a2});
  ASSERT_TRUE(RunUntil([&] { return a2.HasCleanerAI; }, 10.0));
  Frames(4);
  ASSERT_TRUE(hired.Mopping());
  ASSERT_TRUE(a2.IsDirty);
  roomA->IsUpgrade = true;
  Frames(2);
  EXPECT_FALSE(a2.IsDirty);
  EXPECT_FALSE(a2.HasCleanerAI);
  EXPECT_FALSE(a2.IsCleaning());
  EXPECT_FALSE(hired.Mopping());
  EXPECT_TRUE(watch.finished.empty()) << "no after-clean event, so no clean effects";
}

// A resting cleaner, and one walking to a spot and mopping it, make nothing frame by frame.
TEST_F(CleanerTest, RestingWalkingAndMoppingAllocateNothing) {
  HiredCleaner& hired = Hire();
  Frames(kCleanerFramesPerSecond);
  long before = AllocationCount();
  Frames(kCleanerFramesPerSecond);
  EXPECT_EQ(AllocationCount() - before, 0) << "resting";
  Cleanable& a0 = *spots[0];
  Dirty({&a0});
  Frames(3);  // it has set off on its 16 m
  before = AllocationCount();
  Frames(2 * kCleanerFramesPerSecond);
  EXPECT_FALSE(a0.HasCleanerAI);
  EXPECT_EQ(AllocationCount() - before, 0) << "walking";
  ASSERT_TRUE(RunUntil([&] { return a0.HasCleanerAI; }, 10.0));  // the spot's run begins: it allocates
  Frames(2);
  before = AllocationCount();
  Frames(kCleanerFramesPerSecond / 2);
  EXPECT_TRUE(hired.Mopping());
  EXPECT_EQ(AllocationCount() - before, 0) << "mopping";
}

// How long the cleaner takes from a spot's dirt to its first work there, and from then to clean.
struct Visit {
  double walked = 0.0, cleaned = 0.0;
};

TEST_F(CleanerTest, EachUpgradeRaisesItsStoredLevelAndMakesItWalkAndCleanFasterForGood) {
  const auto visitA1 = [this] {
    Cleanable& a1 = *spots[1];
    Dirty({&a1});
    const std::uint64_t dirtied = Now();
    std::uint64_t firstWork = 0;
    EXPECT_TRUE(RunUntil([&] { return !a1.IsDirty; }, 10.0, [&] {
      if (!firstWork && a1.HasCleanerAI) firstWork = Now();
    }));
    return Visit{static_cast<double>(firstWork - dirtied) / kCleanerFramesPerSecond,
                 static_cast<double>(Now() - firstWork) / kCleanerFramesPerSecond};
  };
  HiredCleaner& hired = Hire();
  Frames(2);
  const Visit before = visitA1();
  EXPECT_NEAR(before.cleaned, 1.0, 2.0 / kCleanerFramesPerSecond);

  hired.pan->UpgradePanEvent.Invoke();  // the upgrade pan's camera has come on
  Frames(static_cast<int>(0.65f * kCleanerFramesPerSecond));
  EXPECT_EQ(hired.upgrades->Level, 0) << "0.7 s after the pan's event";
  Frames(static_cast<int>(0.1f * kCleanerFramesPerSecond));
  EXPECT_EQ(hired.upgrades->Level, 1);
  EXPECT_EQ(store.GetInt("KeyName_CleanerUpgrade", -1), 1);
  EXPECT_FLOAT_EQ(hired.mover->Speed(), 4.5f);
  EXPECT_FLOAT_EQ(store.GetFloat("Speed_Cleaner", 0.0f), 4.5f);
  EXPECT_FLOAT_EQ(hired.provider->duration, 0.5f);
  EXPECT_FLOAT_EQ(store.GetFloat("CleanerProvider_Cleaner", 0.0f), 0.5f);
  EXPECT_TRUE(hired.upgradeBurst->IsPlaying());
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "Progression:workerCleanerUpgrade_upgrade2");

  Restart();
  HiredCleaner& again = Hire();
  Frames(2);
  EXPECT_EQ(again.upgrades->Level, 1);
  EXPECT_FLOAT_EQ(again.mover->Speed(), 4.5f);
  EXPECT_FLOAT_EQ(again.provider->duration, 0.5f);
  const Visit after = visitA1();  // from the rest point again
  EXPECT_LT(after.walked, before.walked * 0.95);
  EXPECT_NEAR(after.cleaned, 0.5, 2.0 / kCleanerFramesPerSecond);
}

}  // namespace
}  // namespace airport::testing
