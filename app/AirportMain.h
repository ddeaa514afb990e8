#pragma once

namespace airport {

class ComponentRegistry;

// The whole program: reads the command line, then runs the game headless (or in the window, in a
// build that has one) with the component types that `registerTypes` puts in the registry.
// Returns the exit code: 0; 1 when the scene, the pointer script, the window or a --call fails (a
// refused scene, like a missing display, touches no saved progress); 2 for a wrong option, also a
// --watch or --call that names a node the scene does not have; 130 or 143 when SIGINT or SIGTERM
// ended the run (its progress saved).
int RunAirport(int argc, const char* const* argv, void (*registerTypes)(ComponentRegistry&));

}  // namespace airport
