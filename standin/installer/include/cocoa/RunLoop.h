// The main thread's run loop as the Installer runs it: the calls that other threads queued for the main thread
// (the answers of metadata queries among them).
#pragma once

#include <chrono>
#include <cstddef>

namespace cocoa {

// Runs the queued calls on the main thread, waiting at most inWait for a first one; returns how many ran (none
// on any other thread).
size_t RunMainLoopOnce(std::chrono::milliseconds inWait);
// Runs the loop until no metadata query is gathering; false when one still gathers after inLimit.
bool RunMainLoopUntilQueriesGathered(std::chrono::milliseconds inLimit);

}  // namespace cocoa
