// The host program's interruption by SIGINT or SIGTERM.
#include "HostInterrupt.h"

#include <csignal>

namespace aihost {

namespace {

volatile std::sig_atomic_t sSignal = 0;

void Note(int inSignal) {
  if (sSignal == 0)
    sSignal = inSignal;
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int InterruptSignal() { return sSignal; }

}  // namespace aihost
