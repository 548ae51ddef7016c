// The short bounds and waits that the link's test programs run with.
#pragma once

#include "pplink/GIPCTimings.h"

namespace ipctest {

// The link's waits shortened for tests (GIPCTimings): a lock word held by a running process is given up after
// 1.5 s (the product: 5 s; still beyond the one second after which a dead holder is looked at), a segment left
// unfinished after 0.5 s (2 s), and the manager's checks are 100 ms apart (300 ms), so that its whole wait of 11
// checks is 1.1 s. The test programs of the link and of the stand-in Printer Processor run with these from
// their first test to their last.
GIPCTimings ShortTimings();

// Puts inTimings (ShortTimings unless given) in force for its scope, and the timings that were in force before
// back at its end.
class ShortWaits {
public:
  explicit ShortWaits(const GIPCTimings& inTimings = ShortTimings()) : mBefore(GIPCTimings::Get()) {
    GIPCTimings::SetForTesting(inTimings);
  }
  ~ShortWaits() { GIPCTimings::SetForTesting(mBefore); }
  ShortWaits(const ShortWaits&) = delete;
  ShortWaits& operator=(const ShortWaits&) = delete;

private:
  GIPCTimings mBefore;
};

// The manager's whole wait under the timings in force: 11 checks, each followed by one step of sleep.
std::chrono::milliseconds FullWait();

}  // namespace ipctest
