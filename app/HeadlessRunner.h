#pragma once

namespace airport {

class GameSession;

// Runs a begun session at the fixed frame time for its game seconds, or until interrupted, and
// prints, as the last line of the output, the session's summary line. Returns the exit code: 0,
// 1 when a --call fails, 128 + the signal of an interruption.
int RunHeadless(GameSession& session);

}  // namespace airport
