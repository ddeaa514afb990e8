#pragma once

namespace airport {

// SIGINT and SIGTERM end a run in order: the handler only notes the signal, and the frame loop,
// which asks between frames, stops, saves and exits with 128 + the signal. A second signal of the
// same kind ends the program at once, as if nothing caught it.
void CatchInterruptions();
// The signal that asked the run to end, or 0.
int InterruptingSignal();

}  // namespace airport
