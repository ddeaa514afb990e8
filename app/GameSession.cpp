/*
 * Builds, drives and tears down one run around a world. The constructor makes the world, its log
 * and the screen; Load resolves the options and reads the scenes; Begin opens the store and spawns
 * what Load left behind; RunFrame then advances the world and passes on a failure. The calls must
 * come in that order, since Begin needs the scene and the SceneManager from Load. Much of the work
 * in a frame is done by systems added to the world, which the destructor takes out again before
 * the world ends.
 */
#include "app/GameSession.h"

#include <chrono>
#include <cstdio>

#include "app/GameCounts.h"
#include "app/Interruption.h"
#include "app/PointerScript.h"
#include "app/RunStats.h"
#include "app/SaveNotice.h"
#include "app/ScheduledCalls.h"
#include "app/ToolTarget.h"
#include "app/ToolTime.h"
#include "app/Trace.h"
#include "app/Watcher.h"
#include "app/autopilot/Autopilot.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/camera/MainCamera.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/ValueJson.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Store.h"

namespace airport {

// Writes the frame's changes of progress once, after everything else of the frame.
class StoreFlush final : public WorldSystem {
public:
  explicit StoreFlush(Store& store) : store_(store) {}
  void OnFrameEnd() override { store_.Flush(); }

private:
  Store& store_;
};

namespace {

void WriteLine(std::FILE* out, std::string_view text) {
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// The debug log as plain lines on stderr, when not tracing.
class StderrLog final : public LogSink {
public:
  void Line(std::string_view text) override { WriteLine(stderr, text); }
};

// RunFrame returns a reference, so its empty result needs an object that outlives the call.
const std::string kNoError;

// The scenes by the names their loaders give them.
constexpr const char* kLoadScene = "LoadScene";
// RunFrame asks the SceneManager for this name to learn that the game scene has arrived.
constexpr const char* kGameScene = "GameScene";
// This path and the next are fixed at build time; the game scene's path comes from the options.
const std::filesystem::path kLoadingSceneFile = AIRPORT_LOADING_SCENE;
const std::filesystem::path kAssetsFile = AIRPORT_ASSETS_SCENE;

}  // namespace

// What the store says goes to the world's log while the world lives, and to stderr once it has
// ended: the store's last flush comes after the world, and its log, are gone.
class StoreLog final : public LogSink {
public:
  // Attaches itself to its own log, so what the store writes to `log` comes back to Line, which
  // picks the destination.
  explicit StoreLog(World& world) : world_(&world) { log.Attach(*this); }
  void WorldEnded() { world_ = nullptr; }
  void Line(std::string_view text) override {
    if (world_)
      world_->Log().Write(text);
    else
      WriteLine(stderr, text);
  }

  DebugLog log;

private:
  World* world_;
};

GameSession::GameSession(const Options& options, const ComponentRegistry& registry)
    : options_(options), registry_(registry) {
  WorldSettings settings;
  settings.seed = options.seed;
  settings.drawn = !options.headless;
  world_ = std::make_unique<World>(settings);
  lines_.emplace(stdout, *world_);
  if (options.trace) {
    // Ownership goes to logSink_, while trace_ stays a plain pointer to the same object, null when
    // not tracing. The trace writes through lines_, which therefore has to exist first.
    auto trace = std::make_unique<Trace>(*lines_);
    trace_ = trace.get();
    logSink_ = std::move(trace);
  } else {
    logSink_ = std::make_unique<StderrLog>();
  }
  world_->Log().Attach(*logSink_);
  storeLog_ = std::make_unique<StoreLog>(*world_);
  screen_ = std::make_unique<MainCamera>(*world_, options.screenSize);
}

GameSession::~GameSession() {
  // The tools and the platform's services leave first; the store takes the world's last changes
  // once the world has ended.
  auto leave = [this](auto& tool) {
    // A tool is null when its option was not given or when Load stopped early, so the destructor
    // also works after a partial start.
    if (!tool) return;
    world_->RemoveSystem(*tool);
    tool.reset();
  };
  leave(autopilot_);
  // The stats and the counts were not added as systems, so they are only destroyed, while the
  // world they refer to still lives.
  stats_.reset();
  counts_.reset();
  leave(notice_);
  leave(watcher_);
  leave(calls_);
  leave(script_);
  leave(flush_);
  // The shared pointer is cleared before its object is destroyed, so the world is not left with a
  // dangling one.
  if (scenes_) world_->SetShared<SceneManager>(nullptr);
  leave(scenes_);
  navigation_.reset();
  physics_.reset();
  screen_.reset();
  // The pointer is a plain member, not an owned object, so it is taken out by hand instead of
  // through leave.
  world_->RemoveSystem(pointer_);
  world_->SetShared<PointerInput>(nullptr);
  world_.reset();
  storeLog_->WorldEnded();
  // Without Begin there is no store, and a run that ended in Load writes nothing here.
  if (store_) store_->Flush(Store::Retry::Now);
}

// Resolves each option into a throwaway target just to learn of a problem, and stops at the first
// one. It needs no world, so RunAirport can call it before making a session; Load resolves the
// options again to keep the results.
std::string CheckToolOptions(const Options& options, const ComponentRegistry& registry) {
  for (const std::string& watch : options.watches) {
    WatchTarget target;
    if (std::string problem = ResolveWatch(watch, registry, target); !problem.empty())
      return "--watch " + watch + ": " + problem;
  }
  for (const ScheduledCall& call : options.calls) {
    CallTarget target;
    if (std::string problem = ResolveCall(call.target, call.argument, registry, target); !problem.empty())
      return "--call " + target.text + ": " + problem;
  }
  return "";
}

namespace {

// The type held by the variant picks the setter: an int32 goes to SetInt, a float to SetFloat, and
// the rest must be a string, since std::get throws for any other type.
void Seed(Store& store, const StoreSeed& seed) {
  if (const std::int32_t* whole = std::get_if<std::int32_t>(&seed.value))
    store.SetInt(seed.key, *whole);
  else if (const float* number = std::get_if<float>(&seed.value))
    store.SetFloat(seed.key, *number);
  else
    store.SetString(seed.key, std::get<std::string>(seed.value));
}

// Every watch and call against the loaded scene: empty, or one line naming the option it cannot serve.
std::string CheckToolNodes(const World& world, const std::vector<WatchTarget>& watches,
                           const std::vector<ScheduledCalls::Call>& calls) {
  for (const WatchTarget& watch : watches)
    if (std::string problem = CheckWatchNode(watch, world); !problem.empty()) return "--watch " + watch.text + ": " + problem;
  for (const ScheduledCalls::Call& call : calls)
    if (std::string problem = CheckCallNodes(call.target, world); !problem.empty())
      return "--call " + call.target.text + ": " + problem;
  return "";
}

}  // namespace

// Works in stages and returns at the first problem. A problem that lies in a watch or call also
// sets optionRefused_, which RunAirport turns into exit code 2 instead of 1. Systems are added
// only after the scene has passed its checks.
std::string GameSession::Load() {
  if (std::string problem = CheckToolOptions(options_, registry_); !problem.empty()) {
    optionRefused_ = true;
    return problem;
  }
  std::vector<WatchTarget> watches(options_.watches.size());
  // The returned problem can be ignored here, because the same text has just passed
  // CheckToolOptions against the same registry.
  for (std::size_t i = 0; i < watches.size(); ++i) ResolveWatch(options_.watches[i], registry_, watches[i]);
  std::vector<ScheduledCalls::Call> calls(options_.calls.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    ResolveCall(options_.calls[i].target, options_.calls[i].argument, registry_, calls[i].target);
    calls[i].at = options_.calls[i].at;
  }
  std::vector<PointerStep> steps;
  if (!options_.inputScript.empty())
    if (std::string problem = ReadPointerScript(options_.inputScript, steps); !problem.empty()) return problem;

  // The measured time covers the assets and the starting scene, not the pointer script read above.
  const auto loadStart = std::chrono::steady_clock::now();
  scenes_ = std::make_unique<SceneManager>(
      *world_, registry_,
      std::vector<SceneManager::SceneFile>{{kLoadScene, kLoadingSceneFile}, {kGameScene, options_.scene}});
  // The assets come first because the scene is loaded with them at hand.
  if (std::string problem = scenes_->LoadAssets(kAssetsFile); !problem.empty()) return problem;
  SceneLoadResult loaded =
      LoadSceneFile(*world_, registry_, options_.loading ? kLoadingSceneFile : options_.scene, &scenes_->Assets());
  loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
  if (!loaded.error.empty()) return loaded.error;
  // The names are looked up between loading and spawning, so a node that does not exist stops the
  // run before Begin opens the store.
  if (std::string problem = CheckToolNodes(*world_, watches, calls); !problem.empty()) {
    optionRefused_ = true;
    return problem;
  }
  scene_ = std::move(loaded.scene);
  // Headless frames wait for the loader, so that a run from the loading scene repeats exactly.
  scenes_->SetWaitForWorkers(options_.headless);
  world_->AddSystem(*scenes_, SystemOrder::Scenes);
  world_->SetShared<SceneManager>(scenes_.get());

  // Each system's place within a frame is its SystemOrder; Begin adds the store's.
  if (!steps.empty()) {
    script_ = std::make_unique<PointerScriptPlayer>(*world_, pointer_, options_.screenSize, std::move(steps));
    world_->AddSystem(*script_, SystemOrder::PointerScript);
  }
  world_->AddSystem(pointer_, SystemOrder::Pointer);
  world_->SetShared<PointerInput>(&pointer_);
  physics_ = std::make_unique<PhysicsWorld>(*world_);
  navigation_ = std::make_unique<Navigation>(*world_);
  if (!calls.empty()) {
    // The calls get the JSON lines only when tracing, and null otherwise.
    calls_ = std::make_unique<ScheduledCalls>(*world_, std::move(calls), trace_ ? &*lines_ : nullptr);
    world_->AddSystem(*calls_, SystemOrder::ScheduledCalls);
  }
  if (!watches.empty()) {
    watcher_ = std::make_unique<Watcher>(*world_, std::move(watches), *lines_);
    world_->AddSystem(*watcher_, SystemOrder::Watch);
  }
  return "";
}

void GameSession::Begin() {
  // Only a sound scene may touch the player's progress.
  const DataFolder folder = options_.saveDir.empty() ? DataFolder::ForUser() : DataFolder(options_.saveDir);
  store_ = std::make_unique<Store>(Store::OpenFile(folder.ProgressFile(), storeLog_->log));
  // Seeds are written before anything is spawned, so the counters read the seeded values when they
  // load theirs.
  for (const StoreSeed& seed : options_.stores) Seed(*store_, seed);
  world_->SetShared<Store>(store_.get());
  analytics_ = std::make_unique<JsonLinesAnalytics>(folder.AnalyticsFile(), world_->Log());
  // When tracing, the trace becomes the world's analytics sink and is given the file's sink to
  // forward to; otherwise the world uses the file's sink directly.
  if (trace_) {
    trace_->ForwardTo(*analytics_);
    world_->SetShared<AnalyticsSink>(trace_);
  } else {
    world_->SetShared<AnalyticsSink>(analytics_.get());
  }
  flush_ = std::make_unique<StoreFlush>(*store_);
  world_->AddSystem(*flush_, SystemOrder::Store);
  notice_ = std::make_unique<SaveNotice>(*world_, registry_, *store_);
  world_->AddSystem(*notice_, SystemOrder::Store);  // after the flush: it shows how the flush went

  world_->SetTimeScale(options_.timeScale);
  // The counters load their stored values before anything of a scene can hear of it.
  SpawnScene(*world_, scenes_->Assets().scene);
  // The manager gets the roots before they are spawned, under the name that RunFrame later asks
  // for when this is the game scene.
  scenes_->AddLoaded(options_.loading ? kLoadScene : kGameScene, scene_.roots);
  SpawnScene(*world_, scene_);
  // Made after the spawn, because the counts look for their objects in the world. In a run from
  // the loading scene they are replaced once the game scene arrives.
  counts_ = std::make_unique<GameCounts>(*world_);
  stats_ = std::make_unique<RunStats>(*world_);
  if (!options_.loading) WatchGameScene();
  if (watcher_) watcher_->Sample();  // the values the scene starts with
}

// Runs at most once per session: from Begin when the run starts in the game scene, or from
// RunFrame after the first frame that has it loaded. In the second case the counts from Begin had
// only seen the assets and the loading scene, so new ones are made to connect to the game scene's
// objects, and the old tallies are dropped.
void GameSession::WatchGameScene() {
  if (options_.loading) counts_ = std::make_unique<GameCounts>(*world_);  // counted from its arrival
  if (options_.autopilot) {
    // The bot's finger takes the place of a pointer script: it feeds the pointer before it samples.
    autopilot_ = std::make_unique<Autopilot>(*world_, pointer_, options_.seed);
    world_->AddSystem(*autopilot_, SystemOrder::PointerScript);
  }
}

std::string GameSession::Start() {
  if (std::string problem = Load(); !problem.empty()) return problem;
  Begin();
  return "";
}

const std::string& GameSession::RunFrame() { return RunFrame(options_.dt); }

const std::string& GameSession::RunFrame(float frameTime) {
  const auto start = std::chrono::steady_clock::now();
  world_->RunFrame(frameTime);
  // Only the world's own work is timed, before the bookkeeping below.
  if (stats_) stats_->AfterFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  ++frames_;
  const auto end = std::chrono::steady_clock::now();
  if (firstFrameSeconds_ < 0.0) firstFrameSeconds_ = std::chrono::duration<double>(end - made_).count();
  // Asked after the frame, because the SceneManager is itself a system of the world and can bring
  // a scene in during it. The negative start value makes this happen once.
  if (gameSceneSeconds_ < 0.0 && scenes_->IsLoaded(kGameScene)) {
    gameSceneSeconds_ = std::chrono::duration<double>(end - made_).count();
    if (options_.loading) WatchGameScene();
  }
  // A scene that failed to load is reported ahead of a failed call.
  if (!scenes_->Failure().empty()) return scenes_->Failure();
  return calls_ ? calls_->Error() : kNoError;
}

// An interruption ends either kind of run. A headless run without --seconds gets an end of 0 and
// is due before its first frame, while a window run without it has no end and goes on until
// something else stops it.
bool GameSession::Done() const {
  if (InterruptingSignal() != 0) return true;
  const std::optional<double> end = options_.headless ? options_.seconds.value_or(0.0) : options_.seconds;
  return end && IsDue(*end, world_->Time());
}

// SIGINT is 2 and gives 130; SIGTERM is 15 and gives 143.
int GameSession::ExitCode() const {
  const int signal = InterruptingSignal();
  return signal == 0 ? 0 : 128 + signal;
}

std::string GameSession::SummaryLine(double wallSeconds) const {
  std::string summary = "{\"game_seconds\":";
  AppendSeconds(summary, world_->Time());
  summary += ",\"frames\":" + std::to_string(frames_) + ",\"wall_seconds\":";
  AppendJsonNumber(summary, wallSeconds);
  summary += ",\"frames_per_wall_second\":";
  // A wall time of 0 gives a rate of 0 instead of a division by zero; 600 frames in 2 seconds give
  // 300.
  AppendJsonNumber(summary, wallSeconds > 0.0 ? static_cast<double>(frames_) / wallSeconds : 0.0);
  summary += ",\"load_seconds\":";
  AppendJsonNumber(summary, loadSeconds_);
  summary += ",\"seed\":" + std::to_string(options_.seed);
  // The option's frame time describes the run only when headless, since a window passes real frame
  // lengths.
  if (options_.headless) {
    summary += ",\"dt\":";
    AppendJsonNumber(summary, options_.dt);
  }
  // Both append text that begins with a comma, so they must follow a member; before Begin they are
  // null and add nothing.
  if (counts_) counts_->AppendTo(summary);
  if (stats_) stats_->AppendTo(summary);
  summary += ",\"first_frame_seconds\":";
  AppendJsonNumber(summary, firstFrameSeconds_);
  // The value is -1 when the run ended before the game scene arrived.
  summary += ",\"game_scene_seconds\":";
  AppendJsonNumber(summary, gameSceneSeconds_);
  summary += InterruptingSignal() != 0 ? ",\"interrupted\":true}\n" : ",\"interrupted\":false}\n";
  return summary;
}

}  // namespace airport
