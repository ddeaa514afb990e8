// The player stands still while the camera is away: from the start to the end of every cashier,
// cleaner and porter pan and of a gate's skin choice, with no count of overlapping moments; the
// guards' pans leave the player free. The gate-row zones switch to their side cameras.
#include <functional>
#include <ostream>

#include "game/player/PlayerActionManager.h"
#include "game/player/PlayerCameraManager.h"
#include "game/player/PlayerMover.h"
#include "game/staff/PanCameraManager.h"
#include "game/staff/UnlockerCameraPanManager.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockersManager.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/staff/PanFixture.h"

namespace airport::testing {
namespace {

using FrameList = std::vector<std::uint64_t>;

// The player's mover (switched off) and the freeze wiring over a cashier, a cleaner, a porter and a guard pan
// and one gate upgrade of two skin pairs (bare: only their events are used).
class PlayerFreeze : public ::testing::Test {
protected:
  // Builds the owners of the events first, then the lists that name them, and the player last.
  // PlayerActionManager has all its links before it is spawned, and one frame runs before the test
  // body.
  PlayerFreeze() {
    Node& cameraNode = w.world.CreateNode("Camera");
    Camera& camera = cameraNode.AddComponent<Camera>();
    w.world.Spawn(cameraNode);

    cashier = &w.AddManager<CashierActionManager>("Cashier");
    cleaner = &w.AddManager<CleanerActionManager>("Cleaner");
    porter = &w.AddManager<PorterActionManager>("Porter");
    // Recorded like the other managers but put into none of the lists below; the guard test rests
    // on that.
    guard = &w.AddManager<GuardActionManager>("Guard");

    Node& gate = w.world.CreateNode("GateUpgrade");  // never born: only its lists and events are read
    upgrade = &gate.AddComponent<RoomUpgradeManager>();
    // Two pairs, so that a test can use the second and show that the wiring goes past the first in
    // the list.
    for (const char* level : {"Level1", "Level2"})
      upgrade->RoomSkinManagerList.push_back(&w.world.CreateNode(level, &gate).AddComponent<RoomSkinManager>());

    Node& spotNode = w.world.CreateNode("Spot");
    spot = &spotNode.AddComponent<PlaceUnlocker>();
    Node& spotCamera = w.world.CreateNode("SpotCamera", &spotNode);
    // Switched off before the spawn, so the spot's camera is not active when the test starts.
    spotCamera.SetActive(false);
    spot->m_Camera = &spotCamera.AddComponent<VirtualCamera>();
    spotPan = &spotNode.AddComponent<UnlockerCameraPanManager>();
    spotPan->m_PlaceUnlocker = spot;
    w.world.Spawn(spotNode);
    Node& spots = w.world.CreateNode("Unlockers");  // never born: only its list is read
    spots.AddComponent<UnlockersManager>().PlaceUnlockers = {spot};

    Node& player = w.world.CreateNode("Player");
    mover = &player.AddComponent<PlayerMover>();
    mover->m_Camera = &camera;
    mover->SetEnabled(false);  // only its freeze flag is watched; walking a frozen player is its own test
    Node& pans = w.world.CreateNode("Pans");
    PanCameraManager& lists = pans.AddComponent<PanCameraManager>();
    lists.CashierActionList = {cashier};
    lists.CleanerActionList = {cleaner};
    lists.PorterActionList = {porter};
    PlayerActionManager& actions = player.AddComponent<PlayerActionManager>();
    actions.m_PlayerMover = mover;
    actions.RoomUpgradeList = {upgrade};
    actions.panCameraManager = &lists;
    actions._unlockersManager = spots.GetComponent<UnlockersManager>();
    w.world.Spawn(pans);
    w.world.Spawn(player);
    w.Frames(1);
  }

  // Runs `frames` frames and returns those at whose end the player stood frozen.
  FrameList FrozenFrames(int frames) {
    // The flag is read once after each frame, so a player freed and frozen again within one frame
    // counts as frozen throughout. The first frame that can be listed is the one after the call.
    FrameList frozen;
    for (int i = 0; i < frames; ++i) {
      w.Frames(1);
      if (mover->IsFreeze) frozen.push_back(w.Now());
    }
    return frozen;
  }
  // Span(5, 8) is 5, 6, 7. The end is left out because the pan's end event clears the flag during
  // that frame, before FrozenFrames reads it.
  static FrameList Span(std::uint64_t from, std::uint64_t to) {  // [from, to)
    FrameList frames;
    for (std::uint64_t f = from; f < to; ++f) frames.push_back(f);
    return frames;
  }

  PanWorld w;
  CashierActionManager* cashier = nullptr;
  CleanerActionManager* cleaner = nullptr;
  PorterActionManager* porter = nullptr;
  GuardActionManager* guard = nullptr;
  RoomUpgradeManager* upgrade = nullptr;
  PlaceUnlocker* spot = nullptr;
  UnlockerCameraPanManager* spotPan = nullptr;
  PlayerMover* mover = nullptr;
};

TEST_F(PlayerFreeze, EachConnectedPanFreezesThePlayerExactlyFromItsStartToItsEnd) {
  // The pans run one after another in the same world, so the start is read anew for each, and each
  // must be over within its 4 seconds.
  for (WorkerActionManager* manager : std::vector<WorkerActionManager*>{cashier, cleaner, porter}) {
    SCOPED_TRACE(manager->GetNode().Name());
    const std::uint64_t start = w.Now();
    manager->PanUnlockAction();
    EXPECT_TRUE(mover->IsFreeze);  // in the call that raised the start
    const FrameList frozen = FrozenFrames(4 * kFramesPerSecond);
    const PanRecord& r = w.Record(*manager);
    // Checked first, since the last end is read from this list on the next line.
    ASSERT_EQ(r.ends.size(), 1u);
    // Comparing the whole list catches a late start, a gap in the middle and a freeze that
    // outlasts the pan. With a start at 10 and an end at 100 it must be 11 to 99.
    EXPECT_EQ(frozen, Span(start + 1, r.ends.back()));
    EXPECT_FALSE(mover->IsFreeze);
  }
}

TEST_F(PlayerFreeze, AnUpgradePanFreezesTheSameWay) {
  const std::uint64_t start = w.Now();
  porter->PanUpgradeAction();
  const FrameList frozen = FrozenFrames(4 * kFramesPerSecond);
  ASSERT_EQ(w.Record(*porter).ends.size(), 1u);
  EXPECT_EQ(frozen, Span(start + 1, w.Record(*porter).ends[0]));
}

TEST_F(PlayerFreeze, AGuardPanLeavesThePlayerFree) {
  guard->PanUnlockAction();
  EXPECT_TRUE(FrozenFrames(4 * kFramesPerSecond).empty());
  // Shows that the pan did run, so the empty list above is not just a pan that never started.
  EXPECT_EQ(w.Record(*guard).ends.size(), 1u);
}

TEST_F(PlayerFreeze, TheFirstOfTwoOverlappingPansToEndFreesThePlayer) {
  cashier->PanUnlockAction();
  // The cashier's pan is a second old when the porter's begins, so it should also end first.
  w.Frames(kFramesPerSecond);
  porter->PanUnlockAction();
  const FrameList frozen = FrozenFrames(4 * kFramesPerSecond);
  const std::uint64_t firstEnd = w.Record(*cashier).ends.at(0);
  // The porter must still be panning when the cashier ends; otherwise the last check would say
  // nothing about overlap.
  ASSERT_LT(firstEnd, w.Record(*porter).ends.at(0));
  // The freeze is a flag, not a count: the first end clears it, and the rest of the porter's pan
  // does not set it again.
  EXPECT_EQ(frozen.back(), firstEnd - 1);
}

TEST_F(PlayerFreeze, AChainedPanKeepsThePlayerFrozenAcrossBothWithAtMostAFrameFree) {
  const std::uint64_t start = w.Now();
  cleaner->PanUnlockAction();
  // The cashier is handed the cleaner whose pan goes first, and its own follows that one's end.
  cashier->PanUnlockActionParameter(cleaner);
  // Six seconds here, as two pans run back to back.
  const FrameList frozen = FrozenFrames(6 * kFramesPerSecond);
  const std::uint64_t between = w.Record(*cleaner).ends.at(0);
  const std::uint64_t end = w.Record(*cashier).ends.at(0);
  FrameList expected = Span(start + 1, end);
  // If the cleaner ends in frame 100 and the cashier starts in 100 too, the flag is set again
  // before it is read and no frame is free. If the cashier starts in 101, frame 100 alone is taken
  // out. A longer gap fails the comparison.
  if (w.Record(*cashier).starts.at(0) > between) std::erase(expected, between);
  EXPECT_EQ(frozen, expected);
}

TEST_F(PlayerFreeze, AnUnlockSpotsPanFreezesThePlayerFromItsStartToItsEnd) {
  // Notes the frame in which the spot's end event arrives; 0 means it has not come. It is declared
  // before the connection that holds its address, so it outlives it.
  struct Ends {
    const World* world;
    std::uint64_t at = 0;
  } ends{&w.world};
  Connection ended = spot->UnlockerEndPanEvent.Connect(&ends, [](void* e) {
    auto& end = *static_cast<Ends*>(e);
    end.at = end.world->FrameCount();
  });
  const std::uint64_t start = w.Now();
  spotPan->PanUnlockerAction();
  EXPECT_TRUE(mover->IsFreeze);
  const FrameList frozen = FrozenFrames(4 * kFramesPerSecond);
  // The pan's three parts make 2.4 s, well inside the 4 seconds run above. Each part is turned
  // into frames on its own and then added.
  EXPECT_EQ(ends.at, start + FramesOf(0.15f) + FramesOf(2.0f) + FramesOf(0.25f));
  EXPECT_EQ(frozen, Span(start + 1, ends.at));
}

TEST_F(PlayerFreeze, AGateSkinChoiceFreezesThePlayerUntilItIsCompleted) {
  RoomSkinManager& second = *upgrade->RoomSkinManagerList[1];
  // The events are raised by hand with the skin pair as their argument; no upgrade runs behind
  // them.
  second.StartUpgradeSkinEvent.Invoke(second);
  EXPECT_TRUE(mover->IsFreeze);
  // A second goes by to show that the freeze has no time limit and waits for the completion.
  w.Frames(kFramesPerSecond);
  EXPECT_TRUE(mover->IsFreeze);
  second.CompletedUpgradeSkinEvent.Invoke(second);
  EXPECT_FALSE(mover->IsFreeze);
}

// --- the gate-row cameras ---

struct ZoneCase {
  const char* tag;
  int left, right;  // the priorities while the player stands in the zone
};

// GoogleTest finds this through the type's namespace and prints the tag in place of the raw bytes
// of the case.
void PrintTo(const ZoneCase& c, std::ostream* out) { *out << c.tag; }

class GateRowCameras : public ::testing::TestWithParam<ZoneCase> {
protected:
  GateRowCameras() {
    // Goes through the addresses of the two fields, so each new camera lands in its own member and
    // the address also picks the node's name.
    for (VirtualCamera** camera : {&left, &right}) {
      Node& node = w.world.CreateNode(camera == &left ? "Left" : "Right");
      *camera = &node.AddComponent<VirtualCamera>();
      (*camera)->priority = 10;
      w.world.Spawn(node);
    }
    player = &w.world.CreateNode("Player");
    player->SetPosition(kAway);
    // Kinematic, so the physics does not move the player and it stays where the test puts it.
    player->AddComponent<Body>().isKinematic = true;
    player->AddComponent<SphereCollider>().radius = 0.4f;
    auto& cameras = player->AddComponent<PlayerCameraManager>();
    cameras.LeftCamera_CM = left;
    cameras.RightCamera_CM = right;
    w.world.Spawn(*player);
  }
  void Zone(const std::string& tag) {
    Node& zone = w.world.CreateNode("Zone");
    zone.SetTag(tag);
    auto& box = zone.AddComponent<BoxCollider>();
    // A trigger reports the overlap without pushing back.
    box.isTrigger = true;
    // Centred on the origin, the box reaches 2 units along x and z. The player at x = 20 with a
    // radius of 0.4 is well outside, and at the origin it is in the middle.
    box.size = {4, 2, 4};
    w.world.Spawn(zone);
  }

  static constexpr glm::vec3 kAway{20, 0, 0};
  PanWorld w;
  // Declared after w because it is built on w's world, and so destroyed before it.
  PhysicsWorld physics{w.world};
  VirtualCamera* left = nullptr;
  VirtualCamera* right = nullptr;
  Node* player = nullptr;
};

TEST_P(GateRowCameras, EnteringRaisesTheZonesCameraAndLeavingLowersIt) {
  const ZoneCase& c = GetParam();
  Zone(c.tag);
  // The player is outside during these frames, so the move that follows is a real entry.
  w.Frames(2);
  player->SetPosition({0, 0, 0});
  w.Frames(2);
  EXPECT_EQ(left->Priority(), c.left);
  EXPECT_EQ(right->Priority(), c.right);
  player->SetPosition(kAway);
  w.Frames(2);
  // Leaving lowers a raised camera to 5, below the 10 it started with, while one that was never
  // raised keeps 10. For LeftRoom the left camera goes 10, 15, 5 and the right stays at 10.
  EXPECT_EQ(left->Priority(), c.left == 15 ? 5 : 10);
  EXPECT_EQ(right->Priority(), c.right == 15 ? 5 : 10);
}

// Untagged shows that a trigger with another tag moves neither camera. The tags also become the
// test names, so each must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Tags, GateRowCameras,
                         ::testing::Values(ZoneCase{"LeftRoom", 15, 10}, ZoneCase{"RightRoom", 10, 15},
                                           ZoneCase{"Untagged", 10, 10}),
                         [](const ::testing::TestParamInfo<ZoneCase>& param) { return std::string(param.param.tag); });

}  // namespace
}  // namespace airport::testing
