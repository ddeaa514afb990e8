#include "app/Interruption.h"

#include <signal.h>

#include <csignal>

namespace airport {

namespace {

// Written only by the handler; a signal handler may do no more than this.
volatile std::sig_atomic_t interruptingSignal = 0;

extern "C" void NoteInterruption(int signal) { interruptingSignal = signal; }

}  // namespace

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = &NoteInterruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the next one is not caught
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int InterruptingSignal() { return interruptingSignal; }

}  // namespace airport
