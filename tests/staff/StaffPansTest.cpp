// The staff's camera pans, to the frame: the camera comes on 0.15 s after the start, stays on for
// panTime, and the end follows 0.25 s (a hire) or 0.8 s (an upgrade) after it goes off; a hire's
// burst plays 0.2 s (porter) or 0.5 s (the others) after the camera came on. Chained pans wait for
// the other manager's pan to have fully ended, and the pans a kind does not do fail before
// anything changes.
#include <functional>
#include <ostream>

#include "game/RegisterGameTypes.h"
#include "game/gates/Room.h"
#include "game/staff/UnlockerCameraPanManager.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/camera/CameraTypes.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTypes.h"
#include "tests/staff/PanFixture.h"

namespace airport::testing {
namespace {

using FrameList = std::vector<std::uint64_t>;

// One kind of manager paired with one of its pans. The table is built before there is a world to
// put a manager in, so a row holds functions: `add` makes the manager in the running test's own
// world, and `pan` starts the pan on it. The two waits are in seconds and are turned into frames
// by the test.
struct PanCase {
  const char* name;
  std::function<WorkerActionManager&(PanWorld&)> add;
  std::function<void(ActionManager&)> pan;
  float endWait;
  float burstDelay;  // a hire's; below 0 for an upgrade, which has none
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PanCase& c, std::ostream* out) { *out << c.name; }

// Each instantiation has the same signature, so it fits the table's `add` whatever the kind. The
// node name matters: it is the "Hire" in the event name "Progression:workerHire_unlock" that the
// timing test expects.
template <typename Kind>
WorkerActionManager& Add(PanWorld& w) {
  return w.AddManager<Kind>("Hire");
}
void Hire(ActionManager& m) { m.PanUnlockAction(); }
void Upgrade(ActionManager& m) { m.PanUpgradeAction(); }

class PanTimings : public ::testing::TestWithParam<PanCase> {
protected:
  PanWorld w;
};

// Runs one pan from start to end and compares the whole list of frames for each transition, so a
// second start, a camera flicker or a repeated end fails as surely as a wrong frame does.
TEST_P(PanTimings, CameraBurstAndEndsFallOnTheirFrames) {
  const PanCase& c = GetParam();
  WorkerActionManager& manager = c.add(w);
  FrameList upgradeFrames;
  // Declared outside the `if` so that the connection is held for the whole run, and after the list
  // it writes to, so that it is destroyed first. It stays empty for a kind that has no upgrade
  // event.
  Connection upgradeSeen;
  if (auto* upgradable = dynamic_cast<UpgradableWorkerActionManager*>(&manager))
    upgradeSeen = upgradable->UpgradePanEvent.Connect(&upgradeFrames, [](void* frames) {
      static_cast<FrameList*>(frames)->push_back(0);  // counted; its frame is the camera's, below
    });
  w.Frames(1);
  // The pan is called between two frames, and its start event is raised within the call, so it is
  // recorded under the frame that has just run.
  const std::uint64_t start = w.Now();
  c.pan(manager);
  EXPECT_TRUE(manager.IsPan());
  // 320 frames leave room after the longest case, an upgrade, which ends 190 frames after its
  // start; anything raised late or twice would still be recorded.
  w.RunTo(start + 5 * kFramesPerSecond);

  const PanRecord& r = w.Record(manager);
  // Each wait is rounded up to whole frames on its own, so the waits must not be added up in
  // seconds first. From the start: 0.15 s is 9.6, so the camera comes on at frame 10; 128 more put
  // it off at 138; a hire ends 16 later at 154, an upgrade 52 later at 190.
  const std::uint64_t on = start + FramesOf(0.15f);
  const std::uint64_t off = on + FramesOf(2.0f);
  const std::uint64_t end = off + FramesOf(c.endWait);
  EXPECT_EQ(r.starts, FrameList{start});
  EXPECT_EQ(r.cameraOn, FrameList{on});
  EXPECT_EQ(r.cameraOff, FrameList{off});
  EXPECT_EQ(r.ends, FrameList{end});
  EXPECT_EQ(r.isPanOff, FrameList{end});  // cleared in the step that raised the end
  EXPECT_FALSE(manager.IsPan());
  // A hire has a burst and a design event but raises no upgrade event; an upgrade is the reverse.
  // For the porter's hire 0.2 s is 12.8 frames, so its burst comes 13 frames after the camera; for
  // the other hires it is 32.
  if (c.burstDelay >= 0.0f) {
    EXPECT_EQ(r.bursts, FrameList{on + FramesOf(c.burstDelay)});
    EXPECT_LT(r.bursts.front(), off);  // while the camera still looks
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"Progression:workerHire_unlock"});
    EXPECT_TRUE(upgradeFrames.empty());
  } else {
    EXPECT_TRUE(r.bursts.empty());
    EXPECT_TRUE(w.EventNames().empty());
    EXPECT_EQ(upgradeFrames.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PanTimings,
    ::testing::Values(PanCase{"CashierHire", Add<CashierActionManager>, Hire, 0.25f, 0.5f},
                      PanCase{"CleanerHire", Add<CleanerActionManager>, Hire, 0.25f, 0.5f},
                      PanCase{"PorterHire", Add<PorterActionManager>, Hire, 0.25f, 0.2f},
                      PanCase{"GuardHire", Add<GuardActionManager>, Hire, 0.25f, 0.5f},
                      PanCase{"CleanerUpgrade", Add<CleanerActionManager>, Upgrade, 0.8f, -1.0f},
                      PanCase{"PorterUpgrade", Add<PorterActionManager>, Upgrade, 0.8f, -1.0f}),
    [](const ::testing::TestParamInfo<PanCase>& param) { return std::string(param.param.name); });

// Reads the camera from inside the event's callback, which fixes the order within one step: the
// camera must already be on when the event is raised. The frame counts of the timing test could
// not tell the two orders apart.
TEST(UpgradePan, TheUpgradeEventComesAsTheCameraComesOn) {
  PanWorld w;
  auto& porter = w.AddManager<PorterActionManager>("Porter");
  struct Seen {
    const PorterActionManager* manager;
    bool cameraWasOn = false;
  } seen{&porter};
  Connection upgrade = porter.UpgradePanEvent.Connect(&seen, [](void* s) {
    auto& what = *static_cast<Seen*>(s);
    what.cameraWasOn = what.manager->panCamera->GetNode().ActiveSelf();
  });
  porter.PanUpgradeAction();
  w.Frames(3 * kFramesPerSecond);
  EXPECT_TRUE(seen.cameraWasOn);
}

// The first pan starts at frame 1 and ends 154 frames later, at 155. The second is asked for at
// frame 11, well inside it, and must hold back without setting its IsPan. One frame of slack is
// allowed, because the waiting pan tests its condition once a frame and may do so before or after
// the end is raised.
TEST(ChainedPan, StartsOnlyOnceTheOtherPanHasFullyEnded) {
  PanWorld w;
  auto& cleaner = w.AddManager<CleanerActionManager>("Cleaner");
  auto& cashier = w.AddManager<CashierActionManager>("Cashier");
  w.Frames(1);
  cleaner.PanUnlockAction();
  w.Frames(10);
  cashier.PanUnlockActionParameter(&cleaner);
  EXPECT_FALSE(cashier.IsPan());
  w.Frames(8 * kFramesPerSecond);

  const PanRecord& first = w.Record(cleaner);
  const PanRecord& second = w.Record(cashier);
  ASSERT_EQ(first.ends.size(), 1u);
  ASSERT_EQ(second.starts.size(), 1u);
  EXPECT_GE(second.starts[0], first.ends[0]);
  EXPECT_LE(second.starts[0], first.ends[0] + 1);
  EXPECT_EQ(second.ends.size(), 1u);
}

TEST(ChainedPan, OnAManagerThatIsNotPanningStartsAtOnceAndAnUpgradeChainsTheSameWay) {
  PanWorld w;
  auto& guard = w.AddManager<GuardActionManager>("Guard");
  auto& porter = w.AddManager<PorterActionManager>("Porter");
  w.Frames(1);
  porter.PanUnlockActionParameter(&guard);
  w.Frames(1);  // the condition is first tested in the next frame
  EXPECT_EQ(w.Record(porter).starts, FrameList{w.Now()});

  // Lets the porter's first pan end before its second begins; that is why the end the cleaner must
  // wait for is ends[1] below.
  w.Frames(3 * kFramesPerSecond);
  porter.PanUnlockAction();
  // The guard pans at the same time, but the cleaner is chained on the porter alone.
  guard.PanUnlockAction();
  auto& cleaner = w.AddManager<CleanerActionManager>("Cleaner");
  cleaner.PanUpgradeActionParameter(&porter);
  w.Frames(8 * kFramesPerSecond);
  ASSERT_EQ(w.Record(porter).ends.size(), 2u);
  ASSERT_EQ(w.Record(cleaner).starts.size(), 1u);
  EXPECT_GE(w.Record(cleaner).starts[0], w.Record(porter).ends[1]);
}

TEST(ChainedPan, OnAManagerThatIsGoneStartsAtOnce) {
  PanWorld w;
  auto& cleaner = w.AddManager<CleanerActionManager>("Cleaner");
  auto& cashier = w.AddManager<CashierActionManager>("Cashier");
  cleaner.PanUnlockAction();
  cashier.PanUnlockActionParameter(&cleaner);
  // Destroyed in mid-pan, the cleaner never reaches the end that would clear its IsPan. The
  // waiting pan has to take a manager that is gone as one that is not panning, or it would wait
  // for ever.
  w.world.Destroy(cleaner.GetNode());
  w.Frames(2);
  EXPECT_EQ(w.Record(cashier).starts.size(), 1u);
}

// IsPan is a plain flag, not a count of running pans. The first pan ends 154 frames after the
// first call and clears it; the second, begun 64 frames later, runs on to frame 218 with the flag
// already false, so its end shows no further change. A pan chained in between would therefore not
// wait for the second one.
TEST(Pans, TwoCallsRunTwoPansAndTheFirstEndClearsIsPanWhileTheSecondRuns) {
  PanWorld w;
  auto& porter = w.AddManager<PorterActionManager>("Porter");
  porter.PanUnlockAction();
  w.Frames(kFramesPerSecond);
  porter.PanUnlockAction();
  w.Frames(5 * kFramesPerSecond);
  const PanRecord& r = w.Record(porter);
  ASSERT_EQ(r.ends.size(), 2u);
  EXPECT_EQ(r.starts.size(), 2u);
  EXPECT_EQ(r.isPanOff, FrameList{r.ends[0]});
  EXPECT_EQ(w.EventNames().size(), 2u);  // a hire each
}

// --- unlock spot pans ---

// An unlock spot with its camera and its pan manager, and the frames of the spot's pan events.
class UnlockerPan : public ::testing::Test {
protected:
  // The spot and the pan manager share one node, with the camera on a child that starts inactive.
  // The callbacks receive the fixture itself and write to its lists. The one frame run at the end
  // puts the spot's life on a frame boundary before a test takes its start frame.
  UnlockerPan() {
    Node& node = w.world.CreateNode("Spot");
    spot = &node.AddComponent<PlaceUnlocker>();
    Node& camera = w.world.CreateNode("Camera", &node);
    camera.SetActive(false);
    spot->m_Camera = &camera.AddComponent<VirtualCamera>();
    pan = &node.AddComponent<UnlockerCameraPanManager>();
    pan->m_PlaceUnlocker = spot;
    w.world.Spawn(node);
    started_ = spot->UnlockerStartPanEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<UnlockerPan*>(self);
      test.starts.push_back(test.w.Now());
      test.panSeenDuringPan = test.panSeenDuringPan || test.pan->IsPan();
    });
    ended_ = spot->UnlockerEndPanEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<UnlockerPan*>(self);
      test.ends.push_back(test.w.Now());
    });
    w.Frames(1);
  }
  // Runs frames, noting when the spot's camera comes on and goes off.
  void Frames(int count) {
    // One frame at a time, because the camera is compared with its state at the end of the
    // previous frame; a larger step would lose the exact frame of a change. Tests here call this
    // and not w.Frames, which does not watch the spot's camera.
    for (int i = 0; i < count; ++i) {
      w.Frames(1);
      const bool on = spot->m_Camera->GetNode().ActiveSelf();
      if (on != cameraWasOn_) (on ? cameraOn : cameraOff).push_back(w.Now());
      cameraWasOn_ = on;
    }
  }

  PanWorld w;
  PlaceUnlocker* spot = nullptr;
  UnlockerCameraPanManager* pan = nullptr;
  FrameList starts, ends, cameraOn, cameraOff;
  bool panSeenDuringPan = false;

private:
  Connection started_, ended_;
  bool cameraWasOn_ = false;
};

TEST_F(UnlockerPan, ShowsTheSpotsCameraForTwoSecondsBetweenTheSpotsEvents) {
  const std::uint64_t start = w.Now();
  pan->PanUnlockerAction();
  Frames(4 * kFramesPerSecond);
  // The same steps as a worker's hire: on 10 frames after the start, off at 138, and the end event
  // at 154.
  const std::uint64_t on = start + FramesOf(0.15f);
  EXPECT_EQ(starts, FrameList{start});
  EXPECT_EQ(cameraOn, FrameList{on});
  EXPECT_EQ(cameraOff, FrameList{on + FramesOf(2.0f)});
  EXPECT_EQ(ends, FrameList{on + FramesOf(2.0f) + FramesOf(0.25f)});
  EXPECT_FALSE(panSeenDuringPan);  // its IsPan never changes
}

TEST_F(UnlockerPan, ChainedOnAWorkerPanStartsATenthOfASecondAfterItsEnd) {
  auto& cashier = w.AddManager<CashierActionManager>("Cashier");
  cashier.PanUnlockAction();
  pan->PanUnlockerActionParameter(&cashier);
  Frames(6 * kFramesPerSecond);
  const FrameList& cashierEnds = w.Record(cashier).ends;
  ASSERT_EQ(cashierEnds.size(), 1u);
  ASSERT_EQ(starts.size(), 1u);
  // The condition holds from the frame after the end; the 0.1 s runs from there.
  EXPECT_GE(starts[0], cashierEnds[0] + FramesOf(0.1f));
  EXPECT_LE(starts[0], cashierEnds[0] + 1 + FramesOf(0.1f));
}

TEST_F(UnlockerPan, AfterAGateUpgradeStartsSixTenthsOfASecondAfterItIsOver) {
  Node& gate = w.world.CreateNode("Gate");  // never born: only its flag is read
  Room& room = gate.AddComponent<Room>();
  room.IsUpgrade = true;
  pan->PanUnlockerUpgradeAction(room);
  // 192 frames with the flag still set, far more than the 39 of the 0.6 s wait, so a pan that
  // ignored the flag would have started by now.
  Frames(3 * kFramesPerSecond);
  EXPECT_TRUE(starts.empty());
  room.IsUpgrade = false;
  const std::uint64_t over = w.Now();
  Frames(2 * kFramesPerSecond);
  // The cleared flag is first seen in the next frame, and 0.6 s is 38.4 frames, rounded up to 39:
  // the start comes 40 frames after the flag changes.
  EXPECT_EQ(starts, FrameList{over + 1 + FramesOf(0.6f)});
}

// The worker's wait looks at the other manager's IsPan, which an unlock spot's manager leaves
// false, so the porter starts in the next frame while the spot's pan is still running.
TEST_F(UnlockerPan, AWorkerPanChainedOnItNeverWaits) {
  auto& porter = w.AddManager<PorterActionManager>("Porter");
  pan->PanUnlockerAction();
  porter.PanUnlockActionParameter(pan);
  Frames(1);
  EXPECT_EQ(w.Record(porter).starts, FrameList{w.Now()});
}

// --- what a kind does not do ---

struct Unsupported {
  const char* name;
  std::function<ActionManager&(PanWorld&)> add;
  std::vector<std::string> operations;
};

void PrintTo(const Unsupported& c, std::ostream* out) { *out << c.name; }

// Turns a name into the call. A name that matches none of these calls nothing, and the test then
// fails with "no error", so a misspelt entry in the table does not pass unnoticed.
void Call(ActionManager& manager, const std::string& operation, ActionManager& other, Room& room) {
  if (operation == "PanUnlockActionParameter") manager.PanUnlockActionParameter(&other);
  if (operation == "PanUpgradeActionParameter") manager.PanUpgradeActionParameter(&other);
  if (operation == "PanUnlockAction") manager.PanUnlockAction();
  if (operation == "PanUpgradeAction") manager.PanUpgradeAction();
  if (operation == "PanUnlockerAction") manager.PanUnlockerAction();
  if (operation == "PanUnlockerActionParameter") manager.PanUnlockerActionParameter(&other);
  if (operation == "PanUnlockerUpgradeAction") manager.PanUnlockerUpgradeAction(room);
}

// The spot gets no camera: the pans asked of this manager are refused before one would be needed.
ActionManager& AddUnlockerPan(PanWorld& w) {
  Node& node = w.world.CreateNode("Spot");
  auto& pan = node.AddComponent<UnlockerCameraPanManager>();
  pan.m_PlaceUnlocker = &node.AddComponent<PlaceUnlocker>();
  w.world.Spawn(node);
  return pan;
}

class UnsupportedPans : public ::testing::TestWithParam<Unsupported> {};

TEST_P(UnsupportedPans, FailWithANotImplementedErrorAndChangeNothing) {
  const Unsupported& c = GetParam();
  PanWorld w;
  ActionManager& manager = c.add(w);
  // An idle manager, so a chained pan that was wrongly accepted would not be held back by it and
  // would start within the frames run below.
  auto& other = w.AddManager<PorterActionManager>("Other");
  Room& room = w.world.CreateNode("Gate").AddComponent<Room>();  // never born: only named
  for (const std::string& operation : c.operations) {
    SCOPED_TRACE(operation);
    try {
      Call(manager, operation, other, room);
      ADD_FAILURE() << "no error";
    } catch (const PanNotImplemented& error) {
      EXPECT_EQ(std::string(error.what()), manager.Type().name + " does not do " + operation);
    }
    EXPECT_FALSE(manager.IsPan());
    // The error has to come from the call itself. A routine left behind would mean that the work
    // had been queued, to start or to fail in some later frame.
    EXPECT_FALSE(manager.HasRoutines());
  }
  w.Frames(3 * kFramesPerSecond);
  EXPECT_TRUE(w.Record(other).starts.empty());
  EXPECT_TRUE(w.EventNames().empty());
  // Only worker managers have a record to look up; for the unlock spot's manager Record would
  // throw.
  if (auto* worker = dynamic_cast<WorkerActionManager*>(&manager)) {
    EXPECT_TRUE(w.Record(*worker).starts.empty());
    EXPECT_TRUE(w.Record(*worker).cameraOn.empty());
  }
}

const std::vector<std::string> kUnlockerPans{"PanUnlockerAction", "PanUnlockerActionParameter",
                                             "PanUnlockerUpgradeAction"};
// Takes both lists by value, so the shared kUnlockerPans is left as it is for the other rows.
std::vector<std::string> With(std::vector<std::string> list, std::vector<std::string> more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// Cleaner and porter do both worker pans and refuse only the unlock spot's. Cashier and guard have
// no upgrade either, and the guard can be hired but not chained on another's pan. The unlock
// spot's manager is the opposite case and refuses the four worker pans.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnsupportedPans,
    ::testing::Values(
        Unsupported{"Cashier", Add<CashierActionManager>,
                    With(kUnlockerPans, {"PanUpgradeAction", "PanUpgradeActionParameter"})},
        Unsupported{"Cleaner", Add<CleanerActionManager>, kUnlockerPans},
        Unsupported{"Porter", Add<PorterActionManager>, kUnlockerPans},
        Unsupported{"Guard", Add<GuardActionManager>,
                    With(kUnlockerPans, {"PanUpgradeAction", "PanUpgradeActionParameter", "PanUnlockActionParameter"})},
        Unsupported{"Unlocker", AddUnlockerPan,
                    {"PanUnlockAction", "PanUnlockActionParameter", "PanUpgradeAction", "PanUpgradeActionParameter"}}),
    [](const ::testing::TestParamInfo<Unsupported>& param) { return std::string(param.param.name); });

// The same refusal, found earlier: a button whose click list names an operation its target does
// not do fails when the scene is loaded, not when it is pressed. The error must name the file, the
// node, the field and the operation, so that the entry can be found in the scene.
TEST(UnsupportedPans, AnActionListThatNamesOneIsRefusedAtLoad) {
  ComponentRegistry registry;
  RegisterCameraTypes(registry);
  RegisterFxTypes(registry);
  RegisterUiTypes(registry);
  RegisterGameTypes(registry);
  World world;
  const char* scene = R"({"nodes": [{"name": "Cashier", "components": [
      {"type": "CashierActionManager", "fields": {"panCamera": "Cashier/Camera#VirtualCamera", "Unlock_Ps": "Cashier#ParticleEffect"}},
      {"type": "ParticleEffect"},
      {"type": "Button", "fields": {"onClick": [{"target": "Cashier#CashierActionManager", "operation": "PanUpgradeAction"}]}}],
    "children": [{"name": "Camera", "active": false, "components": [{"type": "VirtualCamera"}]}]}]})";
  const SceneLoadResult loaded = LoadScene(world, registry, scene, "staff.json");
  EXPECT_NE(loaded.error.find("staff.json: Cashier: Button.onClick"), std::string::npos) << loaded.error;
  EXPECT_NE(loaded.error.find("PanUpgradeAction"), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace airport::testing
