#pragma once

namespace airport {

// Game time adds up frame times in floating point: a time given on the command line or in a
// script is due in the first frame that reaches it within a microsecond.
inline bool IsDue(double at, double now) { return now + 1e-6 >= at; }

}  // namespace airport
