// Cleanable spots in frames of 1/32 s: what a dirty spot shows, how cleaning time adds up across
// interruptions, when a run ends, and what a finished run turns off.
#include "tests/cleaning/CleaningFixture.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

constexpr glm::vec3 kInside{0, 0, 0};
constexpr glm::vec3 kOutside{20, 0, 0};  // where walkers start

TEST_F(CleaningTest, ADirtySpotShowsItsPanelToolsAndClipsAndCountsNoTimeAlone) {
  for (const bool needPump : {true, false}) {
    SCOPED_TRACE(needPump ? "with a pump" : "without a pump");
    Restart();
    SpotParts s = Spot("Seat", needPump);
    Frames(1);  // the tools listen from the first frame
    const std::uint64_t dirtyAt = Frame();
    s.spot->CleanableDirtEvent.Invoke();

    EXPECT_TRUE(s.spot->IsDirty);
    EXPECT_TRUE(s.zone->Enabled());
    EXPECT_TRUE(s.ui->panel->ActiveSelf());
    EXPECT_TRUE(s.panelClips->IsPlaying("CleanableOpen_anim"));
    for (Node* tool : s.toolNodes) EXPECT_TRUE(tool->ActiveSelf());
    EXPECT_TRUE(s.spotClips->IsPlaying("Dirty"));

    Frames(19);  // 0.59375 s
    EXPECT_TRUE(s.spotClips->IsPlaying("Dirty"));
    EXPECT_FALSE(s.spotClips->IsPlaying("Pump"));
    Frames(1);  // 0.625 s: the first frame 0.6 s after the dirt
    EXPECT_EQ(Frame(), dirtyAt + 20);
    EXPECT_EQ(s.spotClips->IsPlaying("Pump"), needPump);
    EXPECT_EQ(s.spotClips->IsPlaying("Dirty"), !needPump);

    Frames(60);
    EXPECT_EQ(s.spot->timer, 0.0f);
    EXPECT_FALSE(s.spot->IsCleaning());
    EXPECT_TRUE(s.spot->IsDirty);
  }
}

// The frame a cleaner enters counts twice: once as the run starts in the physics step, once at the
// end of the frame. So 31 frames inside count 32 steps of 1/32 s.
TEST_F(CleaningTest, AnInterruptedCleanResumesWithItsProgress) {
  SpotParts s = Spot("Seat");
  SpotEventLog log(*s.spot);
  Node& player = Cleaner("Player", 3.0f);
  Frames(1);
  const std::uint64_t dirtyAt = Frame();
  s.spot->CleanableDirtEvent.Invoke();

  player.SetPosition(kInside);
  Frames(1);
  const std::uint64_t entered = Frame();
  EXPECT_TRUE(s.spot->HasCleaner);
  EXPECT_EQ(s.spot->duration, 3.0f);
  EXPECT_EQ(s.spot->timer, 2.0f / 32.0f);
  Frames(30);
  EXPECT_EQ(s.spot->timer, 1.0f);

  player.SetPosition(kOutside);
  Frames(1);
  EXPECT_FALSE(s.spot->HasCleaner);
  Frames(40);
  EXPECT_EQ(s.spot->timer, 1.0f);  // kept while nobody cleans
  EXPECT_FLOAT_EQ(s.spot->progress, 1.0f / 3.0f);
  EXPECT_TRUE(s.spot->IsDirty);
  EXPECT_TRUE(s.spot->IsCleaning());

  player.SetPosition(kInside);
  Frames(1);
  const std::uint64_t back = Frame();
  EXPECT_EQ(s.spot->timer, 1.0f + 2.0f / 32.0f);  // the new run starts from the second already counted
  Frames(62);
  EXPECT_EQ(s.spot->timer, 3.0f);
  EXPECT_TRUE(s.spot->IsDirty);  // the end comes at the run's next step
  Frames(1);
  EXPECT_FALSE(s.spot->IsDirty);
  EXPECT_EQ(s.spot->timer, 0.0f);
  EXPECT_EQ(s.spot->progress, 0.0f);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{At("Dirt", dirtyAt), At("Before", entered), At("Before", back),
                                                  At("Clean", back + 63), At("After", back + 63)}));
  // Both runs' bar routines and the cleaning routine are over.
  EXPECT_FALSE(s.ui->HasRoutines());
  EXPECT_FALSE(s.spot->HasRoutines());
}

TEST_F(CleaningTest, ARunNoLongerThanTheTimeCountedEndsAtOnce) {
  struct Case {
    float counted, providerDuration;
  };
  for (const Case c : {Case{1.0f, 1.0f}, Case{1.0f, 0.5f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.counted << " s counted, provider " << c.providerDuration << " s");
    Restart();
    SpotParts s = Spot("Seat");
    Node& player = Cleaner("Player", 1.0f);
    player.GetComponent<CleanerProvider>()->duration = c.providerDuration;
    Frames(1);
    s.spot->CleanableDirtEvent.Invoke();
    s.spot->timer = c.counted;
    SpotEventLog log(*s.spot);
    player.SetPosition(kInside);
    Frames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{At("Before", Frame()), At("Clean", Frame()), At("After", Frame())}));
    EXPECT_FALSE(s.spot->IsDirty);
    EXPECT_FALSE(s.zone->Enabled());

    // A hired cleaner's call behaves the same, inside the call.
    s.spot->CleanableDirtEvent.Invoke();
    s.spot->timer = c.counted;
    s.spot->HasCleanerAI = true;
    s.spot->MakeDirty(c.providerDuration);
    EXPECT_FALSE(s.spot->IsDirty);
    EXPECT_EQ(log.Take().size(), 4u);  // dirt, before, clean, after
  }
}

TEST_F(CleaningTest, ASecondCleanerAddsNoSpeed) {
  std::vector<std::uint64_t> framesToClean;
  for (const bool hiredCleanerToo : {false, true}) {
    Restart();
    SpotParts s = Spot("Seat");
    Node& player = Cleaner("Player", 1.0f);
    Frames(1);
    s.spot->CleanableDirtEvent.Invoke();
    s.spot->HasCleanerAI = hiredCleanerToo;
    player.SetPosition(kInside);
    Frames(1);
    const std::uint64_t entered = Frame();
    while (s.spot->IsDirty && Frame() < entered + 100) Frames(1);
    framesToClean.push_back(Frame() - entered);
  }
  EXPECT_EQ(framesToClean, (std::vector<std::uint64_t>{31, 31}));
}

TEST_F(CleaningTest, AFinishedRunTurnsTheSpotsShowOff) {
  for (const bool needPump : {true, false}) {
    SCOPED_TRACE(needPump ? "with a pump" : "without a pump");
    Restart();
    SpotParts s = Spot("Seat", needPump);
    Node& player = Cleaner("Player", 1.0f);
    Frames(1);
    s.spot->CleanableDirtEvent.Invoke();
    Frames(20);  // the pump, if any, has started
    SpotEventLog log(*s.spot);
    player.SetPosition(kInside);
    Frames(32);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{At("Before", Frame() - 31), At("Clean", Frame()), At("After", Frame())}));

    EXPECT_FALSE(s.zone->Enabled());
    EXPECT_FALSE(s.ui->panel->ActiveSelf());
    EXPECT_EQ(s.bar->FillAmount(), 0.0f);
    EXPECT_TRUE(s.cleanClip->IsPlaying("Shine_anim"));
    EXPECT_TRUE(s.effects->BurstCircle_Ps->IsPlaying());
    EXPECT_TRUE(s.effects->BurstStar_Ps->IsPlaying());
    for (Node* tool : s.toolNodes) EXPECT_FALSE(tool->ActiveSelf());
    EXPECT_FALSE(s.spotClips->IsPlaying("Pump"));
    // "Clean" waits for what plays to end: with the pump stopped nothing does.
    EXPECT_EQ(s.spotClips->IsPlaying("Clean"), needPump);
    if (!needPump) {
      while (s.spotClips->IsPlaying("Dirty")) Frames(1);
      EXPECT_TRUE(s.spotClips->IsPlaying("Clean"));
    }
    EXPECT_FALSE(s.ui->HasRoutines());
  }
}

TEST_F(CleaningTest, ASpotCleanedFromOutsideEndsItsRunAtTheNextStep) {
  SpotParts s = Spot("Seat");
  Node& player = Cleaner("Player", 3.0f);
  Frames(1);
  s.spot->CleanableDirtEvent.Invoke();
  player.SetPosition(kInside);
  Frames(10);
  SpotEventLog log(*s.spot);
  const std::uint64_t cleanedAt = Frame();
  s.spot->CleanableCleanEvent.Invoke();
  EXPECT_FALSE(s.spot->IsDirty);
  EXPECT_EQ(s.spot->timer, 0.0f);
  EXPECT_FALSE(s.zone->Enabled());
  EXPECT_TRUE(s.ui->panel->ActiveSelf());  // the panel waits for the run's own end
  Frames(1);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{At("Clean", cleanedAt), At("Clean", cleanedAt + 1),
                                                  At("After", cleanedAt + 1)}));
  EXPECT_FALSE(s.ui->panel->ActiveSelf());
  EXPECT_FALSE(s.spot->IsCleaning());
}

// A zone switched off reports no exit: the spot must not go on counting a cleaner who walked away
// while it was off, and one who never left is seen entering when it comes back on.
TEST_F(CleaningTest, TheZoneForgetsWhoStoodInItWhileItWasOff) {
  SpotParts s = Spot("Seat");
  Node& player = Cleaner("Player", 0.5f);
  Frames(1);
  s.spot->CleanableDirtEvent.Invoke();
  player.SetPosition(kInside);
  Frames(17);
  ASSERT_FALSE(s.spot->IsDirty);
  EXPECT_FALSE(s.spot->HasCleaner);

  SpotEventLog log(*s.spot);
  s.spot->CleanableDirtEvent.Invoke();  // the player still stands there
  Frames(1);
  EXPECT_TRUE(s.spot->HasCleaner);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{At("Dirt", Frame() - 1), At("Before", Frame())}));
  Frames(16);
  ASSERT_FALSE(s.spot->IsDirty);

  player.SetPosition(kOutside);
  Frames(1);
  s.spot->CleanableDirtEvent.Invoke();
  s.spot->HasCleanerAI = true;  // a hired cleaner starts a run and is called away
  s.spot->MakeDirty(3.0f);
  Frames(5);
  s.spot->HasCleanerAI = false;
  const float counted = s.spot->timer;
  Frames(40);
  EXPECT_EQ(s.spot->timer, counted);
  EXPECT_TRUE(s.spot->IsDirty);
}

TEST_F(CleaningTest, OnlyACleanerEnteringADirtySpotStartsARun) {
  struct Case {
    const char* what;
    bool provider;
    bool dirty;
  };
  for (const Case c : {Case{"a body without a provider", false, true}, Case{"a clean spot", true, false}}) {
    SCOPED_TRACE(c.what);
    Restart();
    SpotParts s = Spot("Seat");
    s.zone->SetEnabled(true);  // left on by the design: the spot itself must refuse
    Node& body = c.provider ? Cleaner("Body", 1.0f) : Walker("Body");
    Frames(1);
    if (c.dirty) s.spot->CleanableDirtEvent.Invoke();
    SpotEventLog log(*s.spot);
    body.SetPosition(kInside);
    Frames(40);
    EXPECT_EQ(log.Take(), std::vector<std::string>{});
    EXPECT_FALSE(s.spot->HasCleaner);
    EXPECT_EQ(s.spot->IsDirty, c.dirty);
  }
}

// With a curve at 1 the bar takes the progress it reads; it reads before the run's step of the
// same frame, so it trails by one step.
TEST_F(CleaningTest, TheBarFollowsTheProgressOneStepBehind) {
  SpotParts s = Spot("Seat");
  Node& player = Cleaner("Player", 3.0f);
  Frames(1);
  s.spot->CleanableDirtEvent.Invoke();
  player.SetPosition(kInside);
  Frames(1);
  EXPECT_FLOAT_EQ(s.bar->FillAmount(), 1.0f / 96.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(s.spot->progress, 12.0f / 96.0f);
  EXPECT_FLOAT_EQ(s.bar->FillAmount(), 11.0f / 96.0f);
}

TEST_F(CleaningTest, ARunsStepsAllocateNothing) {
  SpotParts s = Spot("Seat");
  Node& player = Cleaner("Player", 3.0f);
  Frames(1);
  s.spot->CleanableDirtEvent.Invoke();
  player.SetPosition(kInside);
  Frames(30);
  const long before = AllocationCount();
  Frames(30);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_TRUE(s.spot->IsCleaning());
}

// The panel of a spot may go before the spot does: its subscriptions leave with it.
TEST_F(CleaningTest, APanelDestroyedDuringARunIsNotCalledAgain) {
  SpotParts s = Spot("Seat");
  Node& panelNode = world->CreateNode("Second panel");
  auto& panel = panelNode.AddComponent<Cleanable_UI>();
  panel.m_Cleanable = s.spot;
  panel.panel = &world->CreateNode("Board", &panelNode);
  panel.progressBar = &panel.panel->AddComponent<FillImage>();
  panel._animation = &panelNode.AddComponent<ClipPlayer>();
  world->Spawn(panelNode);
  Node& player = Cleaner("Player", 1.0f);
  Frames(1);
  s.spot->CleanableDirtEvent.Invoke();
  player.SetPosition(kInside);
  Frames(5);
  world->Destroy(panelNode);
  Frames(40);
  EXPECT_FALSE(s.spot->IsDirty);
  s.spot->CleanableDirtEvent.Invoke();
  EXPECT_TRUE(s.ui->panel->ActiveSelf());
}

}  // namespace
}  // namespace airport::testing
