#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>

#include "app/JsonLines.h"
#include "app/Options.h"
#include "platform/core/World.h"
#include "platform/ui/PointerInput.h"

namespace airport {

class ComponentRegistry;
class JsonLinesAnalytics;
class MainCamera;
class Navigation;
class PhysicsWorld;
class PointerScriptPlayer;
class ScheduledCalls;
class Store;
class StoreFlush;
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

  // Reads the pointer script and the scene and checks that the scene has the nodes that the
  // watches and calls name; once all is sound, opens the progress store, writes the --store seeds
  // and the scene starts. Empty, or why nothing started: then no saved progress was touched.
  std::string Start();
  // Whether the problem Start gave lies in an option: a --watch or --call that the component
  // types or the scene cannot serve.
  bool OptionRefused() const { return optionRefused_; }
  // Runs one frame of the options' frame time. Empty, or why the run must stop.
  const std::string& RunFrame();
  // The same with the frame's real length (the window's frame time).
  const std::string& RunFrame(float frameTime);

  World& GetWorld() { return *world_; }
  PointerInput& Pointer() { return pointer_; }
  // The screen and its main camera.
  MainCamera& Screen() { return *screen_; }
  double LoadSeconds() const { return loadSeconds_; }

private:
  const Options& options_;
  const ComponentRegistry& registry_;
  // What the world's components may still use while the world ends.
  std::unique_ptr<LogSink> logSink_;  // the trace, or plain lines on stderr
  std::unique_ptr<Store> store_;
  std::unique_ptr<JsonLinesAnalytics> analytics_;
  std::unique_ptr<World> world_;
  std::optional<JsonLines> lines_;
  Trace* trace_ = nullptr;  // the log sink, when tracing
  // The platform's services and the tools; they end before the world.
  PointerInput pointer_;
  std::unique_ptr<MainCamera> screen_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<StoreFlush> flush_;
  std::unique_ptr<PointerScriptPlayer> script_;
  std::unique_ptr<ScheduledCalls> calls_;
  std::unique_ptr<Watcher> watcher_;
  double loadSeconds_ = 0.0;
  bool optionRefused_ = false;
};

// Checks every --watch and --call (with its --arg) against the component types: empty, or one line
// naming the option that cannot be served.
std::string CheckToolOptions(const Options& options, const ComponentRegistry& registry);

}  // namespace airport
