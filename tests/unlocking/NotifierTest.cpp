// The start-of-run view of one spot still to buy: which spot, when the player is frozen, and what
// happens when there is none.
#include "game/unlocking/UnlockerNotifierManager.h"
#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

class NotifierTest : public UnlockingTest {
protected:
  // Fills the lists before the spawn because the choice falls in the first frame; payments or
  // hiding that should affect it must come before that frame too.
  UnlockerNotifierManager& Notifier(std::vector<PlaceUnlocker*> rooms, std::vector<PlaceUnlocker*> areas,
                                    std::vector<PlaceUnlocker*> workers) {
    Node& node = world->CreateNode("Notifier");
    auto& notifier = node.AddComponent<UnlockerNotifierManager>();
    notifier._playerMover = mover;
    notifier.RoomUnlockers = std::move(rooms);
    notifier.AreaUnlockers = std::move(areas);
    notifier.WorkerUnlockers = std::move(workers);
    world->Spawn(node);
    return notifier;
  }
  static void Pay(SpotParts& parts) { parts.spot->PayForUnlocking(parts.spot->CurrentUnlockingPrice()); }
};

TEST_F(NotifierTest, ThePlayerIsFrozenFromHalfASecondToTwoAndAHalfWhileTheSpotsCameraShows) {
  Populate(0.0f);
  SpotParts room = Spot("Room", 10.0f);
  UnlockerNotifierManager& notifier = Notifier({room.spot}, {}, {});
  Frames(1);  // the first frame: the choice
  const double start = world->Time();
  double frozeAt = -1.0, thawedAt = -1.0;
  while (world->Time() < start + 4.0) {
    Frames(1);
    const double since = world->Time() - start;
    if (mover->IsFreeze && frozeAt < 0.0) frozeAt = since;
    // A thaw counts only after a freeze, or the first free frames would be taken for it; -1 means
    // not seen yet.
    if (!mover->IsFreeze && frozeAt >= 0.0 && thawedAt < 0.0) thawedAt = since;
    EXPECT_EQ(room.camera->ActiveSelf(), mover->IsFreeze) << since;
    // IsNotify holds through the wait and the freeze and drops in the very frame of the thaw, so
    // thawedAt has to be updated first.
    EXPECT_EQ(notifier.IsNotify, thawedAt < 0.0) << since;
  }
  // With frames of 1/32 s, 0.5 s is 16 frames and 2.5 s is 80; such times are exact in binary, so
  // no tolerance is needed.
  EXPECT_EQ(frozeAt, 0.5);
  EXPECT_EQ(thawedAt, 2.5);
  EXPECT_FALSE(notifier.HasRoutines());
}

TEST_F(NotifierTest, RoomSpotsComeFirst_ThenARandomLockedVisibleSpotOfTheNextGroup) {
  struct Case {
    const char* name;
    bool roomPaid, hiddenArea;
    std::vector<int> shown;  // which of the spots room, area A, area B, worker each seed may show
  };
  const Case cases[] = {
      {"a locked room spot", false, false, {0}},
      {"rooms all paid", true, false, {1, 2}},
      {"rooms paid, area A hidden", true, true, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> seen;
    // Each world makes one choice, so it takes several seeds to see the whole set: with both areas
    // open, each must turn up at least once in the twelve.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      store = Store();
      // The physics was built on the old world, so it goes before that world is replaced. The
      // store was emptied above, or a room paid under one seed would stay paid in the next.
      physics.reset();
      world = std::make_unique<World>(WorldSettings{.fixedStep = kFrame, .seed = seed});
      world->SetShared<Store>(&store);
      physics = std::make_unique<PhysicsWorld>(*world);
      Populate(0.0f);
      std::vector<SpotParts> spots = {Spot("Room", 10.0f), Spot("AreaA", 10.0f), Spot("AreaB", 10.0f),
                                      Spot("Worker", 10.0f)};
      if (c.roomPaid) Pay(spots[0]);
      if (c.hiddenArea) spots[1].spot->GetNode().SetActive(false);
      Notifier({spots[0].spot}, {spots[1].spot, spots[2].spot}, {spots[3].spot});
      // One second lies inside the 0.5 to 2.5 s during which the chosen camera shows.
      Seconds(1.0f);
      for (int i = 0; i < 4; ++i)
        if (spots[static_cast<std::size_t>(i)].camera->ActiveSelf() && std::find(seen.begin(), seen.end(), i) == seen.end())
          seen.push_back(i);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, c.shown);
  }
}

// The room spot is visible but paid, the worker spot unpaid but hidden, so each is passed over for
// a different reason. IsNotify is still true after 2.5 s, when a run with a spot to show has
// cleared it.
TEST_F(NotifierTest, WithNoLockedVisibleSpotNothingIsShownAndTheNotifierStaysOn) {
  Populate(0.0f);
  SpotParts room = Spot("Room", 10.0f);
  SpotParts worker = Spot("Worker", 10.0f);
  Pay(room);
  worker.spot->GetNode().SetActive(false);
  UnlockerNotifierManager& notifier = Notifier({room.spot}, {}, {worker.spot});
  Seconds(4.0f);
  EXPECT_TRUE(notifier.IsNotify);
  EXPECT_FALSE(mover->IsFreeze);
  EXPECT_FALSE(room.camera->ActiveSelf());
  EXPECT_FALSE(worker.camera->ActiveSelf());
}

}  // namespace
}  // namespace airport::testing
