// One run of the driver program: sets up the volume root, the index and the language, loads the bundle and
// plays the steps, writing what the pane shows and does.
#pragma once

#include <ostream>

#include "DriverOptions.h"

namespace installer {

// Exit codes of the program.
enum DriverExit {
  kDriverDone = 0,           // every step was played (a refused exit is a result, not a fault)
  kDriverNoPane = 1,         // the bundle or its pane could not be loaded
  kDriverBadOptions = 2,     // the command line is not valid (the root among it: missing, or no folder)
  kDriverQueryTimedOut = 3,  // a query of the pane did not gather in time
  kDriverWindowFailed = 4,   // an answered window did not come on the screen, or a screenshot was not saved
};

// Plays inOptions, writing the transcript to outTranscript: the volume root, the pane's title and button and the
// Installer's buttons, then after each step the page (installations, selection, path text, tool tip), the alerts
// and log lines the step caused, the answer of an exit or how a window ended, and at the end the shared "PPATH"
// and the link in the target volume's "/private/tmp".
int RunDriverSession(const DriverOptions& inOptions, std::ostream& outTranscript);

}  // namespace installer
