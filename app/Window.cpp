#include "app/Window.h"

#include <chrono>
#include <cstdio>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/WindowApp.h"

namespace airport {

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
    const auto start = std::chrono::steady_clock::now();
    if (app.Play(error)) {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::fputs(session.SummaryLine(wall).c_str(), stdout);
      return session.ExitCode();
    }
  }
  std::fprintf(stderr, "airport: %s\n", error.c_str());
  return 1;
}

}  // namespace airport
