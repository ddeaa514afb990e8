// The plane's effects: passed to the skin shown, nothing without one; the skin's lid, blades and
// steam; the boarding smoke.
#include <glm/geometric.hpp>

#include <set>

#include "tests/planes/FlightLog.h"

namespace airport::testing {
namespace {

TEST_F(PlaneTest, WithoutASkinShownEveryEffectDoesNothing) {
  BuildGate();
  Frames(1);
  PlaneSkinParts& skin = gate.skinA[0];
  // Lid and blades are stopped by hand first, so whatever plays at the end can only have been
  // started by the calls below.
  skin.lid->Stop();
  skin.blade->Stop();
  gate.manager->CurrentPlaneSkin = nullptr;
  PlaneEffectManager& effects = *gate.effects;
  // The nine effects share one signature, so a list of member pointers runs them all.
  // StopPlayingAnim and IsPlayingAnim take a clip name and are called on their own.
  for (void (PlaneEffectManager::*call)() :
       {&PlaneEffectManager::OpenLid, &PlaneEffectManager::CloseLid, &PlaneEffectManager::IncreasePlaneBladeSpeed,
        &PlaneEffectManager::DecreasePlaneBladeSpeed, &PlaneEffectManager::StopPlaneBlade,
        &PlaneEffectManager::IncreasePlaneSteam, &PlaneEffectManager::DecreasePlaneSteam,
        &PlaneEffectManager::StopPlaneSteam, &PlaneEffectManager::Bounce})
    (effects.*call)();
  effects.StopPlayingAnim(PlaneSkin::kBounceClip);
  EXPECT_FALSE(effects.IsPlayingAnim(PlaneSkin::kBounceClip));
  EXPECT_FALSE(skin.lid->IsPlaying());
  EXPECT_FALSE(skin.blade->IsPlaying());
  EXPECT_FALSE(skin.bounce->IsPlaying());
  // The flag must stay clear as well: a CloseLid that reached the skin would have set it.
  EXPECT_FALSE(skin.skin->IsCloseLid);
  for (const ParticleEffect* steam : skin.steam) EXPECT_FALSE(steam->IsEmitting());
}

TEST_F(PlaneTest, StopBladeStopsTheFastClipFirstAndLeavesStillBladesAlone) {
  BuildGate();
  Frames(1);
  PlaneSkin& skin = *gate.skinA[0].skin;
  ClipPlayer& blade = *gate.skinA[0].blade;
  struct Case {
    const char* playing;  // null: none
    const char* left;     // what plays after StopBlade; null: none
  };
  const Case cases[] = {
      {PlaneSkin::kBladeFastClip, nullptr},
      {PlaneSkin::kBladeSlowClip, nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Clears what the row before may have left, so that each row starts from still blades.
    blade.Stop();
    if (c.playing) blade.Play(c.playing);
    skin.StopBlade();
    EXPECT_FALSE(blade.IsPlaying()) << (c.playing ? c.playing : "none");
  }
  // Both playing at once (a queued blend): the fast one goes, the slow one stays.
  blade.Stop();
  // A looping clip has no end for the queued one to follow, so looping is switched off for this
  // part.
  blade.clips[0].loop = false;
  blade.Play(PlaneSkin::kBladeSlowClip);
  blade.PlayQueued(PlaneSkin::kBladeFastClip, 0.5f);
  // At 60 frames a second, 35 frames are about 0.58 s: past 0.5 s, where the blend starts, and
  // before 1 s, where the slow clip ends.
  Frames(35);  // the slow clip of 1 s fades into the fast one over its last 0.5 s
  // Makes sure that both clips do play; otherwise the checks after StopBlade would prove nothing
  // about which one it picks.
  ASSERT_TRUE(blade.IsPlaying(PlaneSkin::kBladeSlowClip) && blade.IsPlaying(PlaneSkin::kBladeFastClip));
  skin.StopBlade();
  EXPECT_TRUE(blade.IsPlaying(PlaneSkin::kBladeSlowClip));
  EXPECT_FALSE(blade.IsPlaying(PlaneSkin::kBladeFastClip));
  EXPECT_FALSE(skin.IsLoopBlade) << "the flag tells which clip was started last, not what stopped";
}

TEST_F(PlaneTest, BladeAndLidFlagsFollowTheClipsStarted) {
  BuildGate();
  Frames(1);
  PlaneSkin& skin = *gate.skinA[0].skin;
  skin.IncreaseBladeSpeed();
  EXPECT_TRUE(skin.IsLoopBlade);
  EXPECT_TRUE(gate.skinA[0].blade->IsPlaying(PlaneSkin::kBladeFastClip));
  EXPECT_FALSE(gate.skinA[0].blade->IsPlaying(PlaneSkin::kBladeSlowClip)) << "a clip replaces the one before";
  skin.DecreaseBladeSpeed();
  EXPECT_FALSE(skin.IsLoopBlade);
  skin.CloseLid();
  EXPECT_TRUE(skin.IsCloseLid);
  // Called while the flag is set by CloseLid, to show that the clip changes and the flag does not.
  skin.OpenLid();
  EXPECT_TRUE(skin.IsCloseLid) << "opening does not clear it; taking the skin does";
  EXPECT_TRUE(gate.skinA[0].lid->IsPlaying(PlaneSkin::kOpenLidClip));
}

TEST_F(PlaneTest, EachSteamEffectDrawsItsOwnStrongAndWeakSettings) {
  GateOptions options;
  options.steamPerSkin = 3;
  BuildGate(options);
  Frames(1);
  PlaneSkin& skin = *gate.skinA[0].skin;
  skin.IncreaseSteam();
  // A set drops equal values, so its size is 3 only when all three effects drew different rates.
  std::set<float> rates;
  for (const ParticleEffect* steam : gate.skinA[0].steam) {
    EXPECT_TRUE(steam->IsEmitting());
    EXPECT_EQ(steam->emissionRate.min, steam->emissionRate.max) << "one constant";
    // FlightLog tells the steam apart by these numbers: a lowest rate of 15 or more is strong,
    // exactly 1 is weak. New settings need a change there too.
    EXPECT_GE(steam->emissionRate.min, 15.0f);
    EXPECT_LE(steam->emissionRate.min, 18.0f);
    EXPECT_EQ(steam->startSpeed.min, steam->startSpeed.max);
    EXPECT_GE(steam->startSpeed.min, 1.0f);
    EXPECT_LE(steam->startSpeed.min, 1.2f);
    EXPECT_EQ(steam->simulationSpeed, 1.0f);
    rates.insert(steam->emissionRate.min);
  }
  EXPECT_EQ(rates.size(), 3u) << "each effect its own rate";
  // Called straight after the strong setting, so each value checked below must be overwritten, the
  // simulation speed included.
  skin.DecreaseSteam();
  for (const ParticleEffect* steam : gate.skinA[0].steam) {
    EXPECT_TRUE(steam->IsEmitting());
    EXPECT_EQ(steam->emissionRate.min, 1.0f) << "a range the effect picks from as it emits";
    EXPECT_EQ(steam->emissionRate.max, 2.0f);
    EXPECT_EQ(steam->startSpeed.min, steam->startSpeed.max);
    EXPECT_GE(steam->startSpeed.min, 0.8f);
    EXPECT_LE(steam->startSpeed.min, 1.0f);
    EXPECT_EQ(steam->simulationSpeed, 0.8f);
  }
  skin.StopSteam();
  for (const ParticleEffect* steam : gate.skinA[0].steam) EXPECT_FALSE(steam->IsEmitting());
}

TEST_F(PlaneTest, TheBoardingSmokePuffsAtTheGateBeforeThePassengerSits) {
  BuildGate();
  Frames(1);
  const std::vector<TestCustomer*> passengers = Board(1);
  // Enough for the puff but short of the wait after it, so the passenger is still without a
  // parent.
  Frames(2);
  EXPECT_EQ(gate.smoke->GetNode().Position(), gate.room->ReachTransform->Position());
  EXPECT_TRUE(gate.smoke->IsEmitting());
  EXPECT_EQ(passengers[0]->GetNode().Parent(), nullptr);
  Frames(6);  // 0.1 s after the puff
  EXPECT_EQ(passengers[0]->GetNode().Parent(), passengers[0]->seat);
  // Being a child of the seat is not enough: the passenger must also be at its place, within a
  // small tolerance for rounding.
  EXPECT_LT(glm::length(passengers[0]->GetNode().Position() - passengers[0]->seat->Position()), 1e-5f);
}

// The take-off state closes the lid itself only when the take-off event's close was undone: here a
// skin taken in between, which clears its flag.
TEST_F(PlaneTest, TheTakeOffStateClosesTheLidOfASkinTakenAfterTheTakeOffEvent) {
  BuildGate();
  // Connected before the first frame, so the log cannot miss the take-off event waited for below.
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return log.At("TakeOffEvent") != 0; }));
  // Raising the level and then taking choice A of that level's room pair makes the plane show
  // skinA[1], whose lid the event's close never reached.
  gate.upgrade->UpgradeRoom();
  gate.roomPairs[1]->OnGetSkinChoiceA();
  PlaneSkinParts& taken = gate.skinA[1];
  ASSERT_EQ(gate.manager->CurrentPlaneSkin, taken.skin);
  EXPECT_FALSE(taken.skin->IsCloseLid);
  // The event alone is too early to look: the mover drops IsLand later, and two more frames give
  // the take-off state time to act on the new skin.
  ASSERT_TRUE(RunUntil([&] { return gate.mover->IsLand == false; }));
  Frames(2);
  EXPECT_TRUE(taken.skin->IsCloseLid);
  EXPECT_TRUE(taken.lid->IsPlaying(PlaneSkin::kCloseLidClip));
  // Blades and steam have to run on the new skin too, not just on the one shown when the event was
  // raised.
  EXPECT_TRUE(taken.blade->IsPlaying(PlaneSkin::kBladeFastClip));
  EXPECT_TRUE(taken.steam[0]->IsEmitting());
}

}  // namespace
}  // namespace airport::testing
