#pragma once

namespace airport {

class GameSession;
struct Options;

// The game in a window on a loaded session, which it begins once the window is open: plays until
// the window closes, the --seconds have passed or the run is interrupted, then prints the
// session's summary line with what the window cost (frame rate cap, processor time, renderer);
// with --screenshot it draws one picture and ends. Without a display it says so in one line, with
// how to run headless, before the session touches any saved progress. Returns the exit code (0; 1
// when the window or the picture cannot be made or a --call fails; 128 + the signal of an
// interruption).
int RunWindow(GameSession& session, const Options& options);

}  // namespace airport
