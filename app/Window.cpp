#include "app/Window.h"

#include <cstdio>
#include <string>

#include "app/GameSession.h"
#include "app/JsonLines.h"
#include "app/Options.h"
#include "app/WindowApp.h"
#include "platform/scene/ValueJson.h"

namespace airport {

namespace {

// One JSON line, like the headless run's, with what the window cost.
std::string Summary(double gameSeconds, const PlayReport& report) {
  const double wall = report.wallSeconds;
  std::string line = "{\"game_seconds\":";
  AppendSeconds(line, gameSeconds);
  line += ",\"frames\":" + std::to_string(report.frames) + ",\"wall_seconds\":";
  AppendJsonNumber(line, wall);
  line += ",\"frames_per_wall_second\":";
  AppendJsonNumber(line, wall > 0.0 ? static_cast<double>(report.frames) / wall : 0.0);
  line += ",\"frame_rate_cap\":" + std::to_string(report.frameRateCap) + ",\"cpu_seconds\":";
  AppendJsonNumber(line, report.cpuSeconds);
  line += ",\"cpu_per_wall_second\":";
  AppendJsonNumber(line, wall > 0.0 ? report.cpuSeconds / wall : 0.0);
  line += ",\"renderer\":";
  AppendJsonText(line, report.renderer);
  line += ",\"samples\":" + std::to_string(report.samples) + "}\n";
  return line;
}

}  // namespace

int RunWindow(GameSession& session, const Options& options) {
  const bool picture = !options.screenshot.empty();
  WindowApp app(session);
  std::string error;
  if (!app.Open(!picture, error)) {
    std::fprintf(stderr, "airport: %s; to play without a window run: build/airport --headless --seconds 60\n",
                 error.c_str());
    return 1;
  }
  if (picture) {
    if (app.Screenshot(options.screenshot.string(), options.screenshotAt, options.dt, error)) return 0;
  } else {
    PlayReport report;
    if (app.Play(options.seconds, report, error)) {
      if (options.seconds > 0.0) std::fputs(Summary(session.GetWorld().Time(), report).c_str(), stdout);
      return 0;
    }
  }
  std::fprintf(stderr, "airport: %s\n", error.c_str());
  return 1;
}

}  // namespace airport
