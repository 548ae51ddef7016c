// A second thread of the test's process that waits until it is let go.
#include "testing/ParkedThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

#include "testing/WaitUntil.h"

namespace testsupport {

ParkedThread::ParkedThread()
    : mThread([this] {
        mThreadID = static_cast<pid_t>(syscall(SYS_gettid));
        WaitUntil([this] { return mRelease.load(); }, std::chrono::hours(1));
      }) {}

ParkedThread::~ParkedThread() {
  mRelease = true;
  mThread.join();
}

pid_t ParkedThread::GetThreadID() const {
  WaitUntil([this] { return mThreadID != 0; });
  return mThreadID;
}

}  // namespace testsupport
