#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace airport {

// An operation to invoke at a game time (--call ... --arg V --at T).
struct ScheduledCall {
  std::string target;  // "node/path#Component.Operation"
  std::optional<std::string> argument;  // as --arg gave it; the operation says how it is read
  double at = 0.0;
};

// A progress entry written before the scene starts (--store KEY=KIND:V).
struct StoreSeed {
  std::string key;
  StoreValue value;
};

// The game's command line. Each option is one line of the table in Options.cpp.
struct Options {
  // --- the run ---
  bool help = false;
  bool headless = false;
  std::optional<double> seconds;  // the game time to run; a headless run without it only loads
  float dt = 1.0f / 60.0f;
  std::uint32_t seed = 1;
  float timeScale = 1.0f;
  std::filesystem::path scene = AIRPORT_DEFAULT_SCENE;
  bool loading = false;  // start at the loading scene, which loads `scene` in the background
  std::filesystem::path saveDir;           // empty: the user's data folder
  std::vector<StoreSeed> stores;           // only with a saveDir of the caller's own
  glm::vec2 screenSize{540.0f, 960.0f};  // pixels; headless runs use it for the pointer script
  std::filesystem::path screenshot;      // window: draw game time screenshotAt into this PNG and exit
  double screenshotAt = 0.0;

  bool autopilot = false;  // a bot plays through the pointer, seeded by `seed`

  // --- inspection and scripted input ---
  std::vector<std::string> watches;  // see WatchTarget
  bool trace = false;
  std::filesystem::path inputScript;
  std::vector<ScheduledCall> calls;
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line naming the option that is wrong; empty when all are sound
};

// The arguments after the program's name.
ParsedOptions ParseOptions(std::span<const char* const> args);
// Every option with its value and what it does.
std::string Usage();
// Sound options that will not do what they say: a --call or --screenshot timed past the end of the
// run. One line each, without the program's name.
std::vector<std::string> TimingWarnings(const Options& options);

}  // namespace airport
