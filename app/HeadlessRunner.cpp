#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/GameSession.h"
#include "app/JsonLines.h"
#include "app/ToolTime.h"
#include "platform/scene/ValueJson.h"

namespace airport {

int RunHeadless(GameSession& session, const Options& options) {
  const World& world = session.GetWorld();
  std::uint64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  while (!IsDue(options.seconds, world.Time())) {
    if (const std::string& problem = session.RunFrame(); !problem.empty()) {
      std::fprintf(stderr, "airport: %s\n", problem.c_str());
      return 1;
    }
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::string summary = "{\"game_seconds\":";
  AppendSeconds(summary, world.Time());
  summary += ",\"frames\":" + std::to_string(frames) + ",\"wall_seconds\":";
  AppendJsonNumber(summary, wall);
  summary += ",\"frames_per_wall_second\":";
  AppendJsonNumber(summary, wall > 0.0 ? static_cast<double>(frames) / wall : 0.0);
  summary += ",\"load_seconds\":";
  AppendJsonNumber(summary, session.LoadSeconds());
  summary += ",\"seed\":" + std::to_string(options.seed) + ",\"dt\":";
  AppendJsonNumber(summary, options.dt);
  summary += "}\n";
  std::fputs(summary.c_str(), stdout);
  return 0;
}

}  // namespace airport
