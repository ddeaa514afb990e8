// When each kind of wait resumes, started from each moment of the frame; nesting, stopping,
// destroying and the time scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace airport {
namespace {

// Every frame lasts the same time, so waits can be checked as whole frame counts: 0.3 s is 18
// frames.
constexpr float kDt = 1.0f / 60.0f;

// Listed in the order they pass. Creation stands for the time before frame 1, and Removal for what
// follows the end of a frame.
enum class Phase { Creation, FirstFrame, Physics, Frame, Routines, Late, EndOfFrame, Removal };

// Knows the moment of the frame the world is in, from the hooks that bracket each moment.
struct PhaseTracker : WorldSystem {
  // Each hook below sets the phase that comes after it. None of them sets Frame or Late; Starter
  // does that from its own OnFrame and OnLateFrame.
  Phase phase = Phase::Creation;
  void OnFrameBegin() override { phase = Phase::FirstFrame; }
  void OnPhysicsStep(float) override { phase = Phase::Physics; }
  void OnFrameUpdate() override { phase = Phase::Routines; }
  void OnDraw() override { phase = Phase::EndOfFrame; }
  void OnFrameEnd() override { phase = Phase::Removal; }
};

// The defaulted comparison needs both the frame and the phase to match, so the right moment in the
// wrong frame still fails.
struct Stamp {
  std::uint64_t frame;
  Phase phase;
  bool operator==(const Stamp&) const = default;
};

// Starts `make()` as a routine at the chosen moment of frame 1 (or at creation).
struct Starter : Component {
  static constexpr const char* kTypeName = "Starter";
  PhaseTracker* tracker = nullptr;
  Phase startIn = Phase::Creation;
  std::function<Routine()> make;
  bool started = false;

  // Notes the phase even when there is nothing to start, as the tracker relies on it. With no
  // `make` set the component is merely an owner for routines, which is how many tests below use
  // it.
  void StartIfDue(Phase now) {
    if (tracker) tracker->phase = now;
    if (started || startIn != now || !make) return;
    started = true;
    // StartRoutine runs the body at once up to its first wait, so the first stamp is taken in this
    // very phase.
    StartRoutine(make());
  }
  void OnCreate() override { StartIfDue(Phase::Creation); }
  void OnFirstFrame() override { StartIfDue(Phase::FirstFrame); }
  void OnPhysicsStep() override { StartIfDue(Phase::Physics); }
  void OnFrame() override { StartIfDue(Phase::Frame); }
  void OnLateFrame() override { StartIfDue(Phase::Late); }
};

struct Fixture {
  World world;
  PhaseTracker tracker;
  Starter* starter = nullptr;
  Fixture() { world.AddSystem(tracker, SystemOrder::Test); }

  // All fields are set before Spawn, because Spawn calls OnCreate, and a start in Phase::Creation
  // happens there. Setting them later would miss it.
  Starter& Make(Phase startIn, std::function<Routine()> make) {
    Node& node = world.CreateNode("starter");
    starter = &node.AddComponent<Starter>();
    starter->tracker = &tracker;
    starter->startIn = startIn;
    starter->make = std::move(make);
    world.Spawn(node);
    return *starter;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kDt);
  }
  // The frame comes from the world and the phase from the tracker, which is only as current as the
  // last hook that ran.
  Stamp Now() const { return {world.FrameCount(), tracker.phase}; }
};

// Logs one stamp before the wait and one after it, so a log of two entries means the routine
// resumed. `f` and `log` are kept as references across the wait and must outlive the routine.
Routine Await(Fixture& f, std::vector<Stamp>& log, int kind) {
  log.push_back(f.Now());
  switch (kind) {
    case 0: co_await NextFrame{}; break;
    case 1: co_await EndOfFrame{}; break;
    case 2: co_await Seconds{0.0f}; break;
    case 3: co_await WaitUntil([] { return true; }); break;
  }
  log.push_back(f.Now());
}

// Starting in the routine step or at the end of the frame needs a routine already waiting there.
Routine StartFromRoutine(Fixture& f, std::vector<Stamp>& log, int kind, bool atEnd) {
  // Waits until the wanted moment has come, then starts Await as a routine of its own there. From
  // frame 1, EndOfFrame leads to the end of frame 1, while NextFrame leads to the routine step of
  // frame 2.
  if (atEnd)
    co_await EndOfFrame{};
  else
    co_await NextFrame{};
  f.starter->StartRoutine(Await(f, log, kind));
}

TEST(RoutineWaits, ResumeMomentForEachWaitStartedInEachPhase) {
  // The numbers must match the cases of the switch in Await. The enum is unscoped so that its
  // values convert to the int `kind`.
  enum Kind { Next = 0, End = 1, Sec0 = 2, Until = 3 };
  struct Case {
    Phase startIn;
    int kind;
    Stamp begins, resumes;
  };
  const Case cases[] = {
      // a plain wait resumes in the routine step of the frame after the one it began in
      {Phase::Creation, Next, {0, Phase::Creation}, {1, Phase::Routines}},
      {Phase::FirstFrame, Next, {1, Phase::FirstFrame}, {2, Phase::Routines}},
      {Phase::Physics, Next, {1, Phase::Physics}, {2, Phase::Routines}},
      {Phase::Frame, Next, {1, Phase::Frame}, {2, Phase::Routines}},
      {Phase::Routines, Next, {2, Phase::Routines}, {3, Phase::Routines}},
      {Phase::Late, Next, {1, Phase::Late}, {2, Phase::Routines}},
      {Phase::EndOfFrame, Next, {1, Phase::EndOfFrame}, {2, Phase::Routines}},
      // the end of the same frame, unless it began at the end of a frame
      {Phase::Creation, End, {0, Phase::Creation}, {1, Phase::EndOfFrame}},
      {Phase::FirstFrame, End, {1, Phase::FirstFrame}, {1, Phase::EndOfFrame}},
      {Phase::Physics, End, {1, Phase::Physics}, {1, Phase::EndOfFrame}},
      {Phase::Frame, End, {1, Phase::Frame}, {1, Phase::EndOfFrame}},
      {Phase::Routines, End, {2, Phase::Routines}, {2, Phase::EndOfFrame}},
      {Phase::Late, End, {1, Phase::Late}, {1, Phase::EndOfFrame}},
      {Phase::EndOfFrame, End, {1, Phase::EndOfFrame}, {2, Phase::EndOfFrame}},
      // zero seconds and a condition that already holds still wait for the next frame
      {Phase::Frame, Sec0, {1, Phase::Frame}, {2, Phase::Routines}},
      {Phase::Routines, Sec0, {2, Phase::Routines}, {3, Phase::Routines}},
      {Phase::Late, Until, {1, Phase::Late}, {2, Phase::Routines}},
      {Phase::Routines, Until, {2, Phase::Routines}, {3, Phase::Routines}},
      {Phase::Creation, Until, {0, Phase::Creation}, {1, Phase::Routines}},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::vector<Stamp> log;
    // No hook of Starter falls in these two phases, so a carrier routine begun in OnFrame of frame
    // 1 does the start. That is why the rows for Phase::Routines begin in frame 2.
    const bool viaRoutine = c.startIn == Phase::Routines || c.startIn == Phase::EndOfFrame;
    if (viaRoutine)
      f.Make(Phase::Frame, [&f, &log, &c] { return StartFromRoutine(f, log, c.kind, c.startIn == Phase::EndOfFrame); });
    else
      f.Make(c.startIn, [&f, &log, &c] { return Await(f, log, c.kind); });
    // The latest resume in the table is in frame 3, so four frames leave one to spare.
    f.Frames(4);
    // Stops the test here if the routine never resumed, since log[1] is read below.
    ASSERT_EQ(log.size(), 2u) << "start phase " << int(c.startIn) << " kind " << c.kind;
    EXPECT_EQ(log[0], c.begins) << "start phase " << int(c.startIn) << " kind " << c.kind;
    EXPECT_EQ(log[1], c.resumes) << "start phase " << int(c.startIn) << " kind " << c.kind << " resumed in frame "
                                 << log[1].frame << " phase " << int(log[1].phase);
  }
}

// `resumedAt` stays 0 until the wait is over. The loops that call this use 0 as their sign to go
// on, which works because the first frame has number 1.
Routine WaitSeconds(World& w, float seconds, std::uint64_t& resumedAt) {
  co_await Seconds{seconds};
  resumedAt = w.FrameCount();
}

TEST(RoutineWaits, SecondsCountScaledGameTime) {
  struct Case {
    float seconds, timeScale;
    std::uint64_t frame;  // 0: not resumed within 120 frames
  };
  // Each frame counts 1/60 s times the scale. At scale 2, 0.3 s takes 9 frames, at 0.5 it takes
  // 36, and at 0 no time passes. The counts are exact, so rounding in the sum must not delay a
  // resume by a frame.
  const Case cases[] = {
      {0.3f, 1.0f, 18}, {0.5f, 1.0f, 30}, {0.9f, 1.0f, 54}, {1.0f / 60.0f, 1.0f, 1},
      {0.3f, 2.0f, 9},  {0.3f, 0.5f, 36}, {0.3f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    World world;
    world.SetTimeScale(c.timeScale);
    Node& node = world.CreateNode("n");
    auto& starter = node.AddComponent<Starter>();
    world.Spawn(node);
    std::uint64_t resumedAt = 0;
    starter.StartRoutine(WaitSeconds(world, c.seconds, resumedAt));  // begins before frame 1
    for (int i = 0; i < 120 && resumedAt == 0; ++i) world.RunFrame(kDt);
    EXPECT_EQ(resumedAt, c.frame) << c.seconds << " s at scale " << c.timeScale;
  }
}

TEST(RoutineWaits, TimeScaleChangeMidWaitCountsEachFrameAtItsScale) {
  World world;
  Node& node = world.CreateNode("n");
  auto& starter = node.AddComponent<Starter>();
  world.Spawn(node);
  std::uint64_t resumedAt = 0;
  starter.StartRoutine(WaitSeconds(world, 0.5f, resumedAt));
  for (int i = 0; i < 15; ++i) world.RunFrame(kDt);  // 0.25 s
  world.SetTimeScale(0.5f);                          // 0.25 s more takes 30 frames
  for (int i = 0; i < 100 && resumedAt == 0; ++i) world.RunFrame(kDt);
  // The 15 frames at full scale and 30 at half scale. A resume time fixed when the wait began
  // would give frame 30 instead.
  EXPECT_EQ(resumedAt, 45u);
}

// The condition counts its own calls. Clearing the flag after the wait shows the test that the
// routine went on, as nothing else sets it back to false.
Routine CountTests(int& tests, bool& flag) {
  co_await WaitUntil([&tests, &flag] {
    ++tests;
    return flag;
  });
  flag = false;
}

TEST(RoutineWaits, ConditionIsTestedOncePerFrame) {
  int tests = 0;
  bool flag = false;
  World world;
  Node& node = world.CreateNode("n");
  auto& starter = node.AddComponent<Starter>();
  world.Spawn(node);
  starter.StartRoutine(CountTests(tests, flag));
  // Starting the routine does not test the condition; the first test comes with the first frame.
  EXPECT_EQ(tests, 0);
  for (int i = 0; i < 5; ++i) world.RunFrame(kDt);
  EXPECT_EQ(tests, 5);
  flag = true;
  world.RunFrame(kDt);
  // The test that finds the flag set is also the one that resumes the routine, so there is no
  // seventh call.
  EXPECT_EQ(tests, 6);
  EXPECT_FALSE(flag);  // resumed
  EXPECT_FALSE(starter.HasRoutines());
}

// Counts the frames alive: a routine's locals are destroyed exactly once, whether it ends or is stopped.
struct Alive {
  // A reference to the test's own counter, which must therefore outlive every routine that holds a
  // guard.
  int& count;
  explicit Alive(int& c) : count(c) { ++count; }
  ~Alive() { --count; }
};

// With `frames` at 0 the loop makes no wait, so the routine runs from start to end without
// suspending.
Routine Child(std::vector<std::string>& log, int& alive, int frames) {
  Alive guard(alive);
  log.push_back("child begins");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log.push_back("child ends");
}

Routine Parent(World& w, std::vector<std::string>& log, int& alive, int childFrames) {
  Alive guard(alive);
  log.push_back("parent begins");
  // Awaiting a routine runs it at once up to its first wait. Both guards are then alive, which the
  // tests see as a count of 2.
  co_await Child(log, alive, childFrames);
  log.push_back("parent goes on in frame " + std::to_string(w.FrameCount()));
  co_await NextFrame{};
  log.push_back("parent ends");
}

TEST(NestedRoutines, ParentGoesOnInTheStepTheChildEnds) {
  std::vector<std::string> log;  // before the world: its routines refer to these until it goes
  int alive = 0;
  World world;
  Node& node = world.CreateNode("n");
  auto& owner = node.AddComponent<Starter>();
  world.Spawn(node);
  owner.StartRoutine(Parent(world, log, alive, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
  EXPECT_EQ(alive, 2);
  // The child began before frame 1 and waits twice, so it ends in frame 2. The parent goes on in
  // that same step, and its own NextFrame then ends it in frame 3.
  world.RunFrame(kDt);
  world.RunFrame(kDt);
  EXPECT_EQ(log.back(), "parent goes on in frame 2");
  EXPECT_EQ(alive, 1);  // the child's frame is gone
  world.RunFrame(kDt);
  EXPECT_EQ(log.back(), "parent ends");
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST(NestedRoutines, ChildThatNeverWaitsDoesNotSuspendTheParent) {
  std::vector<std::string> log;
  int alive = 0;
  World world;
  Node& node = world.CreateNode("n");
  auto& owner = node.AddComponent<Starter>();
  world.Spawn(node);
  // No wait occurs until after the parent goes on, so all four lines are logged inside this call,
  // still in frame 0.
  owner.StartRoutine(Parent(world, log, alive, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on in frame 0"}));
}

TEST(NestedRoutines, StoppingTheParentEndsTheChild) {
  std::vector<std::string> log;
  int alive = 0;
  World world;
  Node& node = world.CreateNode("n");
  auto& owner = node.AddComponent<Starter>();
  world.Spawn(node);
  // Five waits keep the child suspended after the one frame below, so the stop meets a parent that
  // is waiting on its child.
  RoutineHandle handle = owner.StartRoutine(Parent(world, log, alive, 5));
  world.RunFrame(kDt);
  EXPECT_EQ(alive, 2);
  handle.Stop();
  // Stop has destroyed both frames by the time it returns, the child's as well as the parent's.
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(handle.IsRunning());
  handle.Stop();  // harmless
  // Eight frames are more than the child's five waits needed, so a routine left behind would have
  // shown up in the log.
  for (int i = 0; i < 8; ++i) world.RunFrame(kDt);
  EXPECT_EQ(log.size(), 2u);  // nothing resumed after the stop
}

// Counts one step when it starts and one for each frame that resumes it. It never ends by itself;
// its guard goes only when the routine is stopped or its owner or world goes.
Routine Forever(int& alive, int& steps) {
  Alive guard(alive);
  while (true) {
    ++steps;
    co_await NextFrame{};
  }
}

TEST(StoppingRoutines, StopAllEndsOnlyTheOwnersRoutines) {
  int alive = 0, stepsA = 0, stepsB = 0;
  World world;
  Node& a = world.CreateNode("a");
  auto& ownerA = a.AddComponent<Starter>();
  Node& b = world.CreateNode("b");
  auto& ownerB = b.AddComponent<Starter>();
  world.Spawn(a);
  world.Spawn(b);
  ownerA.StartRoutine(Forever(alive, stepsA));
  ownerA.StartRoutine(Forever(alive, stepsA));
  ownerB.StartRoutine(Forever(alive, stepsB));
  world.RunFrame(kDt);
  ownerA.StopAllRoutines();
  EXPECT_EQ(alive, 1);
  EXPECT_FALSE(ownerA.HasRoutines());
  world.RunFrame(kDt);
  // Two routines share this count: two steps at the start and two in frame 1, then none after the
  // stop. The other owner's single routine has one at the start and one in each of two frames.
  EXPECT_EQ(stepsA, 4);
  EXPECT_EQ(stepsB, 3);
}

// The hand-over of a state machine: a routine stops its own component's routines and starts the
// next state's loop. It runs on to its next wait and is never resumed again.
struct StateMachine : Component {
  static constexpr const char* kTypeName = "StateMachine";
  std::vector<std::string> log;
  int alive = 0;
  Routine First() {
    Alive guard(alive);
    log.push_back("first");
    co_await NextFrame{};
    // The running routine is among those stopped, yet its body goes on: the next lines still run,
    // and the frame ends only at the next co_await.
    StopAllRoutines();
    // Must come after the stop, which would otherwise end the new routine along with the old one.
    StartRoutine(Second());
    log.push_back("first after hand-over");
    co_await NextFrame{};
    log.push_back("first resumed (wrong)");
  }
  Routine Second() {
    Alive guard(alive);
    log.push_back("second");
    co_await NextFrame{};
    log.push_back("second again");
  }
};

TEST(StoppingRoutines, RoutineThatStopsItselfEndsAtItsNextWait) {
  World world;
  Node& node = world.CreateNode("n");
  auto& sm = node.AddComponent<StateMachine>();
  world.Spawn(node);
  sm.StartRoutine(sm.First());
  world.RunFrame(kDt);
  EXPECT_EQ(sm.log, (std::vector<std::string>{"first", "second", "first after hand-over"}));
  // Only the guard in Second is left. The frame of First went at its second wait, though that wait
  // was never resumed.
  EXPECT_EQ(sm.alive, 1);
  world.RunFrame(kDt);
  EXPECT_EQ(sm.log.back(), "second again");
  EXPECT_EQ(sm.alive, 0);
}

struct Lifecycle : Component {
  static constexpr const char* kTypeName = "Lifecycle";
  // Must be set before the node is removed, since both hooks write through it without a check.
  std::vector<std::string>* log = nullptr;
  void OnDisabled() override { log->push_back("disabled"); }
  void OnDestroyed() override { log->push_back("destroyed"); }
};

TEST(StoppingRoutines, DestroyingTheNodeEndsItsRoutinesAtOnceAndRemovesItAtTheEndOfTheFrame) {
  std::vector<std::string> log;
  int alive = 0, steps = 0, otherSteps = 0;
  World world;
  Node& node = world.CreateNode("n");
  auto& owner = node.AddComponent<Starter>();
  auto& life = node.AddComponent<Lifecycle>();
  life.log = &log;
  Node& other = world.CreateNode("other");
  auto& otherOwner = other.AddComponent<Starter>();
  world.Spawn(node);
  world.Spawn(other);

  owner.StartRoutine(Forever(alive, steps));
  // A routine started on another owner lives on.
  otherOwner.StartRoutine(Forever(alive, otherSteps));
  world.RunFrame(kDt);
  world.Destroy(node);
  // Was 2 before Destroy. The routine is ended inside the call, while the hooks of the node wait
  // for the end of the next RunFrame.
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(log.empty());  // the node itself stays until the end of the frame
  EXPECT_EQ(world.Roots().size(), 2u);
  world.RunFrame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"disabled", "destroyed"}));
  EXPECT_EQ(world.Roots().size(), 1u);
  // One step at the start and one in each of the two frames. The destroyed node's routine had only
  // the first of those frames, so it stays at 2.
  EXPECT_EQ(otherSteps, 3);
  EXPECT_EQ(steps, 2);
}

TEST(StoppingRoutines, WorldTeardownFreesEveryFrame) {
  // Declared outside the block, because destroying the world runs the guards, which write to
  // `alive`.
  int alive = 0, steps = 0;
  {
    World world;
    Node& node = world.CreateNode("n");
    auto& owner = node.AddComponent<Starter>();
    world.Spawn(node);
    for (int i = 0; i < 3; ++i) owner.StartRoutine(Forever(alive, steps));
    world.RunFrame(kDt);
    EXPECT_EQ(alive, 3);
  }
  EXPECT_EQ(alive, 0);
}

TEST(StoppingRoutines, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
  int alive = 0, steps = 0;
  World world;
  Node& node = world.CreateNode("n");
  auto& owner = node.AddComponent<Starter>();
  world.Spawn(node);
  RoutineHandle first = owner.StartRoutine(Forever(alive, steps));
  first.Stop();
  // Begun right after the first was stopped, so it may take the same place. A handle must stand
  // for the one routine it was returned for, not for that place.
  RoutineHandle second = owner.StartRoutine(Forever(alive, steps));
  first.Stop();
  EXPECT_TRUE(second.IsRunning());
  EXPECT_EQ(alive, 1);
}

}  // namespace
}  // namespace airport
