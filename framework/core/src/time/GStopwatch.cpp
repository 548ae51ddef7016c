// Stopwatches over the system's up-time or a test clock.
#include "core/GStopwatch.h"

#include <atomic>

namespace {

// The test clock is shared by the whole process; null means the real up-time is used.
std::atomic<GStopwatch::Clock> sTestClock{nullptr};

}  // namespace

double GStopwatch::GetCurrentTime() {
  // The acquire load pairs with the release store in SetClock, so a clock installed on another
  // thread is seen complete.
  const Clock clock = sTestClock.load(std::memory_order_acquire);
  return clock != nullptr ? clock() : GetUpTime();
}

void GStopwatch::SetClock(Clock inClock) { sTestClock.store(inClock, std::memory_order_release); }

void GStopwatch::Start() {
  // Starting a running watch keeps its original start time.
  if (mRunning)
    return;
  mRunning = true;
  mStart = GetCurrentTime();
}

void GStopwatch::Stop() {
  if (!mRunning)
    return;
  mRunning = false;
  // Laps add up, so Stop and Start pairs total their running time.
  mAccumulated += GetCurrentTime() - mStart;
}

// Restart drops the total and runs even from a stopped state.
void GStopwatch::Restart() {
  mRunning = true;
  mAccumulated = 0.0;
  mStart = GetCurrentTime();
}

double GStopwatch::GetElapsed() const { return mRunning ? mAccumulated + (GetCurrentTime() - mStart) : mAccumulated; }
