/*
 * Runs frames back to back, without waiting for real time, until the session is done, and times
 * the whole loop; a failed frame ends it with exit code 1 and no summary line.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/GameSession.h"

namespace airport {

int RunHeadless(GameSession& session) {
  const auto start = std::chrono::steady_clock::now();
  while (!session.Done()) {
    if (const std::string& problem = session.RunFrame(); !problem.empty()) {
      std::fprintf(stderr, "airport: %s\n", problem.c_str());
      return 1;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fputs(session.SummaryLine(wall).c_str(), stdout);
  return session.ExitCode();
}

}  // namespace airport
