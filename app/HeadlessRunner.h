#pragma once

namespace airport {

class GameSession;
struct Options;

// Runs a started session for the options' game seconds at the fixed frame time and prints, as the
// last line of the output, one JSON object: game_seconds, frames, wall_seconds,
// frames_per_wall_second, load_seconds, seed, dt. Returns the exit code.
int RunHeadless(GameSession& session, const Options& options);

}  // namespace airport
