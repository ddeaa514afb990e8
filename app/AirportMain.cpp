/*
 * Turns a command line into one run of the game and its exit code. The options are parsed first,
 * then the component types are registered, because the watch and call options are checked against
 * them, and only then is a session made and loaded. The window takes over a session that is loaded
 * but not begun, while the headless path begins it here.
 */
#include "app/AirportMain.h"

#include <cstdio>
#include <span>
#include <string>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Interruption.h"
#include "app/Options.h"
#include "platform/core/Reflection.h"
#ifdef AIRPORT_HAS_WINDOW
#include "app/Window.h"
#endif

namespace airport {

namespace {

int WrongOption(const std::string& problem) {
  std::fprintf(stderr, "airport: %s\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

}  // namespace

int RunAirport(int argc, const char* const* argv, void (*registerTypes)(ComponentRegistry&)) {
  const std::size_t count = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;  // argv[0] may be all there is, or nothing
  // With argc 3 the span covers the 2 arguments after the program name; with argc 0 argv is not
  // advanced and the count is 0.
  const ParsedOptions parsed = ParseOptions(std::span<const char* const>(argc > 0 ? argv + 1 : argv, count));
  if (!parsed.error.empty()) return WrongOption(parsed.error);
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  ComponentRegistry registry;
  registerTypes(registry);
  if (std::string problem = CheckToolOptions(options, registry); !problem.empty()) return WrongOption(problem);
  if (options.headless && !options.screenshot.empty()) return WrongOption("--screenshot draws in the window: it cannot go with --headless");
#ifndef AIRPORT_HAS_WINDOW
  if (!options.headless) return WrongOption("this build has no window: run it with --headless");
#endif

  // Set up before the load, so that a signal arriving during it is noted and the headless loop
  // ends before its first frame.
  CatchInterruptions();
  GameSession session(options, registry);
  if (std::string problem = session.Load(); !problem.empty()) {
    if (session.OptionRefused()) return WrongOption(problem);
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  for (const std::string& warning : TimingWarnings(options)) std::fprintf(stderr, "airport: warning: %s\n", warning.c_str());
#ifdef AIRPORT_HAS_WINDOW
  if (!options.headless) return RunWindow(session, options);
#endif
  session.Begin();
  return RunHeadless(session);
}

}  // namespace airport
