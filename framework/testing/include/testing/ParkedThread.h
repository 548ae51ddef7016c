// A second thread of the test's process that waits until it is let go, for tests of thread and process ids.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <thread>

namespace testsupport {

// Starts a thread that records its kernel thread id and then waits, doing nothing, until the destructor lets it
// end and joins it.
class ParkedThread {
public:
  ParkedThread();
  ~ParkedThread();
  ParkedThread(const ParkedThread&) = delete;
  ParkedThread& operator=(const ParkedThread&) = delete;

  // The thread's kernel thread id (gettid), once it has recorded it (10 seconds at most); 0 when it did not.
  pid_t GetThreadID() const;

private:
  std::atomic<pid_t> mThreadID{0};
  std::atomic<bool> mRelease{false};
  std::thread mThread;
};

}  // namespace testsupport
