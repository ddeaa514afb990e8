/*
 * Runs a session in a window, either played or for a single picture, and turns the outcome into
 * output and an exit code. The window opens first, hidden for a picture, and only then does the
 * session begin.
 */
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

// The session's summary line with what the window cost.
std::string Summary(const GameSession& session, const PlayReport& report) {
  std::string line = session.SummaryLine(report.wallSeconds);
  // Relies on the session's line ending in exactly these two characters; the last append below
  // closes the object again.
  line.resize(line.size() - 2);  // reopen the object: drop "}\n"
  line += ",\"frame_rate_cap\":" + std::to_string(report.frameRateCap) + ",\"cpu_seconds\":";
  AppendJsonNumber(line, report.cpuSeconds);
  line += ",\"cpu_per_wall_second\":";
  // Average processor load: 3 CPU seconds over 60 wall seconds give 0.05. A run without measurable
  // length reports 0 instead of dividing by zero.
  AppendJsonNumber(line, report.wallSeconds > 0.0 ? report.cpuSeconds / report.wallSeconds : 0.0);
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
  session.Begin();
  if (picture) {
    if (app.Screenshot(options.screenshot.string(), options.screenshotAt, options.dt, error)) return 0;
  } else {
    PlayReport report;
    if (app.Play(report, error)) {
      std::fputs(Summary(session, report).c_str(), stdout);
      return session.ExitCode();
    }
  }
  // Reached when either mode fails, with `error` set by the call that failed.
  std::fprintf(stderr, "airport: %s\n", error.c_str());
  return 1;
}

}  // namespace airport
