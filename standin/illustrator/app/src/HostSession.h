// One run of the host program: load the bundle, Startup, the document and the menu commands, Shutdown, unload,
// and the report of what was left acquired or allocated.
#pragma once

#include <ostream>

#include "HostOptions.h"

namespace aihost {

// Exit codes of the host program.
enum HostExit : int {
  kExitClean = 0,         // every message gave 0, nothing was left behind
  kExitPluginFailed = 1,  // a message gave non-zero or threw, or a chosen menu item was missing or disabled
  kExitUsage = 2,         // the command line was refused
  kExitNotLoaded = 3,     // the bundle could not be loaded or the document not opened
  kExitLeaks = 4,         // the plug-in left suites acquired or objects allocated
  kExitUnanswered = 5,    // a modal window of the plug-in could not be answered in time and was closed
  kExitInterrupted = 6,   // SIGINT or SIGTERM came: the plug-in's windows were closed, the rest of the menu
                          // commands skipped, and Shutdown was still sent
  kExitNoRecord = 7,      // the record (--record) could not be written
};

// Runs the host for the options, writing the report to ioOut and errors ("aihost: error 'PARM': ...") to ioErr,
// and at the end the record of the run (HostRecord.h) to the file of --record; gives the exit code. The first
// failure decides the code; leaks count only when nothing failed before. A record that cannot be written is
// reported and ends the run with kExitNoRecord, whatever came before.
int RunHostSession(const HostOptions& inOptions, std::ostream& ioOut, std::ostream& ioErr);

}  // namespace aihost
