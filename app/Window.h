#pragma once

namespace airport {

class GameSession;
struct Options;

// The game in a window on a started session: plays until the window closes (with --seconds, until
// that much game time has passed, then prints a summary line of what the window cost), or, with
// --screenshot, draws one picture and ends. Without a display it says so in one line, with how to
// run headless. Returns the exit code (0, or 1 when the window or the picture cannot be made or a
// --call fails).
int RunWindow(GameSession& session, const Options& options);

}  // namespace airport
