// A bounded wait on a condition.
#include "testing/WaitUntil.h"

#include <thread>

namespace testsupport {

// The condition is checked before the deadline, so one that already holds returns true even with a
// zero limit. Between checks the thread sleeps about a millisecond.
bool WaitUntil(const std::function<bool()>& inCondition, std::chrono::milliseconds inLimit) {
  const auto deadline = std::chrono::steady_clock::now() + inLimit;
  for (;;) {
    if (inCondition())
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testsupport
