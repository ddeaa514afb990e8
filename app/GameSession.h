#pragma once

#include <glm/vec2.hpp>

#include <chrono>

#include <memory>
#include <optional>
#include <string>

#include "app/JsonLines.h"
#include "app/Options.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/PointerInput.h"

namespace airport {

class Autopilot;
class ComponentRegistry;
class GameCounts;
class JsonLinesAnalytics;
class MainCamera;
class Navigation;
class PhysicsWorld;
class PointerScriptPlayer;
class RunStats;
class SaveNotice;
class SceneManager;
class ScheduledCalls;
class Store;
class StoreFlush;
class StoreLog;
class Trace;
class LogSink;
class Watcher;

// One run of the game, driven by the headless runner or the window: the world and its platform
// services, the progress store, the analytics sink, the pointer, the scene and the inspection
// tools that the options ask for (none costs anything when not asked for).
class GameSession {
public:
  GameSession(const Options& options, const ComponentRegistry& registry);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Start is Load and then Begin; a window opens in between, so that a run that cannot have one
  // ends before touching the player's data.
  //
  // Reads the pointer script, the shared data assets and the scene, checks that they have the
  // nodes that the watches and calls name, and readies the platform's services and the tools.
  // Empty, or why nothing can start; either way no saved progress was touched.
  std::string Load();
  // Opens the progress store, writes the --store seeds, opens the analytics file and starts the
  // assets (the counters load their stored values) and then the loaded scene.
  void Begin();
  std::string Start();
  // Whether the problem Load gave lies in an option: a --watch or --call that the component
  // types or the scene cannot serve.
  bool OptionRefused() const { return optionRefused_; }
  // Runs one frame of the options' frame time. Empty, or why the run must stop (a --call that
  // failed, a scene that failed to load).
  const std::string& RunFrame();
  // The same with the frame's real length (the window's frame time).
  const std::string& RunFrame(float frameTime);

  // The run has reached its --seconds (a headless run without them at once), or was interrupted.
  bool Done() const;
  // 0, or 128 + the signal that interrupted the run.
  int ExitCode() const;
  // The run's last line of output: one JSON object with game_seconds, frames, wall_seconds (the
  // caller's), frames_per_wall_second, load_seconds, seed, dt (headless only), the game's counts
  // (GameCounts), what the run cost (RunStats), first_frame_seconds and game_scene_seconds (wall
  // time from the start to the end of the first frame, and of the first with the game scene) and
  // interrupted.
  std::string SummaryLine(double wallSeconds) const;

  World& GetWorld() { return *world_; }
  PointerInput& Pointer() { return pointer_; }
  // The screen and its main camera.
  MainCamera& Screen() { return *screen_; }
  double LoadSeconds() const { return loadSeconds_; }
  // The progress store, once the session has begun.
  const Store& Progress() const { return *store_; }
  // What the frames so far cost, once the session has begun.
  const RunStats& Stats() const { return *stats_; }

private:
  // The tools that follow the game scene (the counts, the autopilot), once it is in the world.
  void WatchGameScene();

  const Options& options_;
  const ComponentRegistry& registry_;
  // What the world's components may still use while the world ends.
  std::unique_ptr<LogSink> logSink_;  // the trace, or plain lines on stderr
  std::unique_ptr<StoreLog> storeLog_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<JsonLinesAnalytics> analytics_;
  std::unique_ptr<World> world_;
  std::optional<JsonLines> lines_;
  Trace* trace_ = nullptr;  // the log sink, when tracing
  // The platform's services and the tools; they end before the world.
  PointerInput pointer_;
  std::unique_ptr<MainCamera> screen_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<StoreFlush> flush_;
  std::unique_ptr<PointerScriptPlayer> script_;
  std::unique_ptr<ScheduledCalls> calls_;
  std::unique_ptr<Watcher> watcher_;
  std::unique_ptr<SaveNotice> notice_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<GameCounts> counts_;
  std::unique_ptr<RunStats> stats_;
  LoadedScene scene_;  // loaded, until Begin starts it
  std::uint64_t frames_ = 0;
  double loadSeconds_ = 0.0;
  // Wall seconds from the session's making to the end of its first frame, and of the first frame
  // with the game scene in the world; negative until then.
  std::chrono::steady_clock::time_point made_ = std::chrono::steady_clock::now();
  double firstFrameSeconds_ = -1.0;
  double gameSceneSeconds_ = -1.0;
  bool optionRefused_ = false;
};

// Checks every --watch and --call (with its --arg) against the component types: empty, or one line
// naming the option that cannot be served.
std::string CheckToolOptions(const Options& options, const ComponentRegistry& registry);

}  // namespace airport
