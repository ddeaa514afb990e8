#include "app/Window.h"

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
  const bool done = picture ? app.Screenshot(options.screenshot.string(), options.screenshotAt, options.dt, error)
                            : app.Play(error);
  if (done) return 0;
  std::fprintf(stderr, "airport: %s\n", error.c_str());
  return 1;
}

}  // namespace airport
