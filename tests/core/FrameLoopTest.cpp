// The order of one frame, and how time and the physics step follow the time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace airport {
namespace {

struct Log {
  std::vector<std::string> lines;
};

struct SystemRecorder : WorldSystem {
  Log* log;
  explicit SystemRecorder(Log& l) : log(&l) {}
  void OnFrameBegin() override { log->lines.push_back("input"); }
  void OnPhysicsStep(float) override { log->lines.push_back("bodies and triggers"); }
  void OnFrameUpdate() override { log->lines.push_back("systems update"); }
  void OnDraw() override { log->lines.push_back("draw"); }
  void OnFrameEnd() override { log->lines.push_back("frame end"); }
};

struct Recorder : Component {
  static constexpr const char* kTypeName = "Recorder";
  Log* log = nullptr;
  Node* doomed = nullptr;
  void OnCreate() override { log->lines.push_back("create"); }
  void OnEnabled() override { log->lines.push_back("enabled"); }
  void OnFirstFrame() override {
    log->lines.push_back("first frame");
    StartRoutine(Watch());
    StartRoutine(WatchEnd());
  }
  void OnPhysicsStep() override { log->lines.push_back("physics step"); }
  void OnFrame() override {
    log->lines.push_back("frame");
    if (doomed) GetWorld().Destroy(*doomed), doomed = nullptr;
  }
  void OnLateFrame() override { log->lines.push_back("late"); }
  void OnDestroyed() override { log->lines.push_back("destroyed " + GetNode().Name()); }
  Routine Watch() {
    co_await NextFrame{};
    log->lines.push_back("routine");
  }
  Routine WatchEnd() {
    co_await NextFrame{};
    co_await EndOfFrame{};
    log->lines.push_back("end of frame routine");
  }
};

TEST(FrameLoop, OneFrameRunsItsMomentsInOrder) {
  Log log;
  World world;
  SystemRecorder system(log);
  world.AddSystem(system, SystemOrder::Test);
  Node& node = world.CreateNode("main");
  auto& recorder = node.AddComponent<Recorder>();
  recorder.log = &log;
  Node& victim = world.CreateNode("victim");
  auto& victimRecorder = victim.AddComponent<Recorder>();
  victimRecorder.log = &log;
  victim.SetActive(false);
  world.Spawn(node);
  world.Spawn(victim);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"create", "enabled"}));

  log.lines.clear();
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"input", "first frame", "physics step", "bodies and triggers", "frame",
                                                 "systems update", "late", "draw", "frame end"}));

  log.lines.clear();
  recorder.doomed = &victim;
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"input", "physics step", "bodies and triggers", "frame",
                                                 "systems update", "routine", "late", "draw",
                                                 "end of frame routine", "frame end"}));
  // The victim was never active, so it was never created and hears nothing of its removal.
  EXPECT_EQ(world.Roots().size(), 1u);
}

// Writes its name at each frame call it gets; its frame call can pause or resume another's.
struct Pauser : Component {
  static constexpr const char* kTypeName = "Pauser";
  Log* log = nullptr;
  Component* other = nullptr;
  bool pauseOther = false;
  void OnFrame() override {
    log->lines.push_back(GetNode().Name() + " frame");
    if (other) other->PauseFrameCalls(pauseOther), other = nullptr;
  }
  void OnLateFrame() override { log->lines.push_back(GetNode().Name() + " late"); }
};

// A paused component gets no frame calls, its late ones still; resumed by one before it in the
// frame, it gets the frame's call in its place, as a component switched on there does.
TEST(FrameLoop, APausedComponentIsPassedByUntilItResumes) {
  Log log;
  World world;
  std::vector<Pauser*> pausers;
  for (const char* name : {"A", "B", "C"}) {
    Node& node = world.CreateNode(name);
    pausers.push_back(&node.AddComponent<Pauser>());
    pausers.back()->log = &log;
    world.Spawn(node);
  }
  Pauser& a = *pausers[0];
  Pauser& b = *pausers[1];
  Pauser& c = *pausers[2];
  auto frame = [&] {
    log.lines.clear();
    world.RunFrame(1 / 60.f);
    return log.lines;
  };
  using Lines = std::vector<std::string>;
  frame();
  b.PauseFrameCalls(true);
  EXPECT_EQ(frame(), (Lines{"A frame", "C frame", "A late", "B late", "C late"}));
  b.SetEnabled(false);
  b.SetEnabled(true);
  EXPECT_EQ(frame(), (Lines{"A frame", "C frame", "A late", "B late", "C late"})) << "still paused";
  a.other = &b;
  EXPECT_EQ(frame(), (Lines{"A frame", "B frame", "C frame", "A late", "B late", "C late"}));
  c.other = &a;
  c.pauseOther = true;
  EXPECT_EQ(frame(), (Lines{"A frame", "B frame", "C frame", "A late", "B late", "C late"})) << "A had its call";
  EXPECT_EQ(frame(), (Lines{"B frame", "C frame", "A late", "B late", "C late"}));
  EXPECT_TRUE(a.FrameCallsPaused());
  world.Destroy(b.GetNode());
  world.Destroy(c.GetNode());
  frame();
  a.PauseFrameCalls(false);
  EXPECT_EQ(frame(), (Lines{"A frame", "A late"}));
}

// The same across a longer list, where one call reaches a component many places further on.
TEST(FrameLoop, ACallThatResumesOrPausesOneFarBehindItCountsInTheSameFrame) {
  Log log;
  World world;
  std::vector<Pauser*> pausers;
  for (int i = 0; i < 20; ++i) {
    Node& node = world.CreateNode(std::to_string(i));
    pausers.push_back(&node.AddComponent<Pauser>());
    pausers.back()->log = &log;
    world.Spawn(node);
  }
  world.RunFrame(1 / 60.f);
  for (int i = 1; i < 20; ++i)
    if (i != 12 && i != 19) pausers[static_cast<std::size_t>(i)]->PauseFrameCalls(true);
  pausers[0]->other = pausers[9];
  pausers[9]->other = pausers[12];
  pausers[9]->pauseOther = true;
  auto frameCalls = [&] {
    log.lines.clear();
    world.RunFrame(1 / 60.f);
    std::erase_if(log.lines, [](const std::string& line) { return line.ends_with("late"); });
    return log.lines;
  };
  EXPECT_EQ(frameCalls(), (std::vector<std::string>{"0 frame", "9 frame", "19 frame"}));
  EXPECT_EQ(frameCalls(), (std::vector<std::string>{"0 frame", "9 frame", "19 frame"}));
}

struct StepCounter : Component {
  static constexpr const char* kTypeName = "StepCounter";
  int steps = 0;
  float stepDelta = 0;
  void OnPhysicsStep() override {
    ++steps;
    stepDelta = GetWorld().DeltaTime();
  }
};

TEST(FrameLoop, PhysicsStepsFollowScaledTime) {
  struct Case {
    float timeScale;
    int frames, steps;
    float delta;  // the game time of a frame
  };
  const Case cases[] = {
      {1.0f, 60, 60, 1 / 60.f},  {2.0f, 60, 120, 2 / 60.f}, {0.5f, 60, 30, 0.5f / 60.f}, {0.0f, 60, 0, 0.0f},
      {20.0f, 10, 160, 16 / 60.f},  // a frame holds at most 16 steps, and game time is capped alike
  };
  for (const Case& c : cases) {
    World world;
    world.SetTimeScale(c.timeScale);
    Node& node = world.CreateNode("n");
    auto& counter = node.AddComponent<StepCounter>();
    world.Spawn(node);
    world.RunFrame(1 / 60.f);  // the first frame brings the first-frame call
    counter.steps = 0;
    for (int i = 0; i < c.frames; ++i) world.RunFrame(1 / 60.f);
    EXPECT_EQ(counter.steps, c.steps) << "time scale " << c.timeScale;
    if (c.steps) {
      EXPECT_FLOAT_EQ(counter.stepDelta, world.FixedStep());
    }
    EXPECT_NEAR(world.DeltaTime(), c.delta, 1e-6f) << "time scale " << c.timeScale;
  }
}

// Walks along +z at 1 m/s in the physics steps, and notes the clock when a 10 s wait ends.
struct ClockedWalker : Component {
  static constexpr const char* kTypeName = "ClockedWalker";
  double resumedAt = -1.0;
  std::uint64_t stepsAtResume = 0;
  float zAtResume = 0.0f;
  void OnFirstFrame() override { StartRoutine(Wait()); }
  void OnPhysicsStep() override {
    GetNode().SetPosition(GetNode().Position() + glm::vec3(0, 0, 1) * GetWorld().DeltaTime());
  }
  Routine Wait() {
    co_await Seconds{10.0f};
    resumedAt = GetWorld().Time();
    stepsAtResume = GetWorld().PhysicsStepCount();
    zAtResume = GetNode().Position().z;
  }
};

TEST(FrameLoop, GameTimePhysicsAndTimersKeepOneClock) {
  struct Case {
    float timeScale, frameTime;
    int framesToTen;  // frames until the 10 s wait is met
  };
  // x5 at 20 frames a second is the highest designed speed on a slow machine: 15 steps a frame.
  // Frames of 1/3 s at x5 want 100 steps; each holds 16, and game time slows alike.
  const Case cases[] = {{5.0f, 1 / 20.f, 40}, {5.0f, 1 / 3.f, 38}, {1.0f, 1 / 60.f, 600}};
  for (const Case& c : cases) {
    World world;
    world.SetTimeScale(c.timeScale);
    Node& node = world.CreateNode("walker");
    auto& walker = node.AddComponent<ClockedWalker>();
    world.Spawn(node);
    world.RunFrame(c.frameTime);  // first frame: the wait begins at this frame's time
    const double began = world.Time();
    const std::uint64_t stepsBefore = world.PhysicsStepCount();
    const float zBefore = node.Position().z;
    int frames = 0;
    while (walker.resumedAt < 0 && frames < 10000) world.RunFrame(c.frameTime), ++frames;
    SCOPED_TRACE(testing::Message() << "x" << c.timeScale << " at " << c.frameTime << " s frames");
    EXPECT_EQ(frames, c.framesToTen);
    const double waited = walker.resumedAt - began;
    const double stepped = static_cast<double>(walker.stepsAtResume - stepsBefore) * world.FixedStep();
    EXPECT_GE(waited, 10.0 - 1e-6);
    EXPECT_NEAR(stepped, waited, world.FixedStep());              // physics kept up with the timers
    EXPECT_NEAR(walker.zAtResume - zBefore, waited, 2 * world.FixedStep());  // and so did the walker
  }
}

TEST(FrameLoop, SystemsRunInTheirOrderWhateverTheOrderAdded) {
  struct Named : WorldSystem {
    std::vector<std::string>* log;
    std::string name;
    Named(std::vector<std::string>& l, std::string n) : log(&l), name(std::move(n)) {}
    void OnFrameBegin() override { log->push_back(name); }
  };
  std::vector<std::string> log;
  World world;
  RecordingLogSink sink;
  world.Log().Attach(sink);
  Named store(log, "store"), pointer(log, "pointer"), script(log, "script"), physics(log, "physics");
  world.AddSystem(store, SystemOrder::Store);
  world.AddSystem(physics, SystemOrder::Physics);
  world.AddSystem(pointer, SystemOrder::Pointer);
  world.AddSystem(script, SystemOrder::PointerScript);
  world.AddSystem(pointer, SystemOrder::Pointer);  // twice: refused
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"script", "pointer", "physics", "store"}));
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_NE(sink.lines[0].find("added already"), std::string::npos);

  // A system added from inside a frame is refused and never runs.
  struct AddsDuringFrame : WorldSystem {
    World* world;
    WorldSystem* late;
    void OnFrameBegin() override { world->AddSystem(*late, SystemOrder::Test); }
  };
  Named late(log, "late");
  AddsDuringFrame adder;
  adder.world = &world;
  adder.late = &late;
  world.AddSystem(adder, SystemOrder::Test);
  log.clear();
  world.RunFrame(1 / 60.f);
  world.RemoveSystem(adder);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "late"), 0);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_NE(sink.lines[1].find("during a frame"), std::string::npos);
}

TEST(FrameLoop, TimeAdvancesByScaledFrameTime) {
  World world;
  world.SetTimeScale(2.0f);
  for (int i = 0; i < 30; ++i) world.RunFrame(1 / 60.f);
  EXPECT_NEAR(world.Time(), 1.0, 1e-5);
  EXPECT_EQ(world.FrameCount(), 30u);
  EXPECT_FLOAT_EQ(world.UnscaledDeltaTime(), 1 / 60.f);
}

}  // namespace
}  // namespace airport
