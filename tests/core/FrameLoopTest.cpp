// The order of one frame, and how time and the physics step follow the time scale.
#include <gtest/gtest.h>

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
  world.AddSystem(system);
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
  };
  const Case cases[] = {{1.0f, 60, 60}, {2.0f, 60, 120}, {0.5f, 60, 30}, {0.0f, 60, 0}, {20.0f, 10, 80}};
  for (const Case& c : cases) {
    World world;
    world.SetTimeScale(c.timeScale);
    Node& node = world.CreateNode("n");
    auto& counter = node.AddComponent<StepCounter>();
    world.Spawn(node);
    world.RunFrame(1 / 60.f);  // the first frame brings the first-frame call
    counter.steps = 0;
    for (int i = 0; i < c.frames; ++i) world.RunFrame(1 / 60.f);
    EXPECT_EQ(counter.steps, c.steps) << "time scale " << c.timeScale;  // at 20x the step cap of 8 holds
    if (c.steps) {
      EXPECT_FLOAT_EQ(counter.stepDelta, world.FixedStep());
    }
    EXPECT_NEAR(world.DeltaTime(), c.timeScale / 60.f, 1e-6f);
  }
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
