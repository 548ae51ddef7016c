// The host program's interruption by SIGINT or SIGTERM.
#pragma once

namespace aihost {

// Installs handlers of SIGINT and SIGTERM that only note the signal, so that the host can close the plug-in's
// windows (DialogAnswerer), skip the rest of its commands and still send Shutdown before it ends. Repeated
// signals are noted the same way. Call from the main thread before the plug-in starts.
void CatchInterrupts();

// The first signal that interrupted the host; 0 when none has (or CatchInterrupts was not called).
int InterruptSignal();

}  // namespace aihost
