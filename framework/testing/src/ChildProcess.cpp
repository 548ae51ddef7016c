// A child process of a test or a benchmark.
#include "testing/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/WaitUntil.h"

namespace testsupport {

// fork runs in the member initialiser. In the child (mPid 0) the body runs and the constructor
// never returns. The parent returns at once holding the child's pid, or -1 when fork failed.
ChildProcess::ChildProcess(const std::function<int()>& inBody) : mPid(fork()) {
  if (mPid != 0)
    return;
  int code;
  try {
    code = inBody();
  } catch (...) {
    // An exception escaping the body ends the child with code 98, so the child never unwinds back
    // into the caller's code.
    code = 98;
  }
  // _exit skips the atexit handlers and stdio buffers that the child inherited from the parent.
  _exit(code);
}

ChildProcess ChildProcess::Adopt(pid_t inPid) { return ChildProcess(inPid); }

ChildProcess::ChildProcess(ChildProcess&& ioOther) noexcept : mPid(ioOther.mPid), mEndSignal(ioOther.mEndSignal) {
  // The moved-from object gets -1, so its destructor neither kills nor reaps the child that now
  // belongs to this one.
  ioOther.mPid = -1;
}

ChildProcess::~ChildProcess() {
  if (mPid <= 0)
    return;
  // Killing and then a blocking waitpid reap the child, so no zombie outlives the object.
  kill(mPid, SIGKILL);
  waitpid(mPid, nullptr, 0);
}

void ChildProcess::Signal(int inSignal) const {
  if (mPid > 0)
    kill(mPid, inSignal);
}

int ChildProcess::Wait(std::chrono::milliseconds inLimit) {
  if (mPid <= 0)
    return -1;
  int status = 0;
  // waitpid with WNOHANG returns the pid only once the child has ended, so this polls until the
  // child is reaped or the limit passes.
  const bool ended = WaitUntil([&] { return waitpid(mPid, &status, WNOHANG) == mPid; }, inLimit);
  if (!ended) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  mPid = -1;
  // Holds the ending signal only for a child that a signal ended; a normal exit or a timeout gives
  // 0.
  mEndSignal = ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (!ended || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

// Returns the pid of a child that has already been reaped.
pid_t MakeDeadPid() {
  ChildProcess child([] { return 0; });
  const pid_t pid = child.GetPid();
  child.Wait();
  return pid;
}

}  // namespace testsupport
