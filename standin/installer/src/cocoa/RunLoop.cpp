// The main thread's run loop over the macOS stand-in's queue of main-thread calls.
#include "cocoa/RunLoop.h"

#include "cocoa/MetadataQuery.h"
#include "standin/MainThread.h"

namespace cocoa {

size_t RunMainLoopOnce(std::chrono::milliseconds inWait) { return standin::RunMainThreadCalls(inWait); }

bool RunMainLoopUntilQueriesGathered(std::chrono::milliseconds inLimit) {
  const auto end = std::chrono::steady_clock::now() + inLimit;
  while (MetadataQuery::CountGatheringQueries() != 0) {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    standin::RunMainThreadCalls(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace cocoa
