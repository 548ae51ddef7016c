// A child process of a test or a benchmark, with a bounded wait for its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace testsupport {

// One child: forked to run a function, or taken over after another start (posix_spawn). The destructor kills
// (SIGKILL) and reaps a child that still runs, so that no test leaves one behind. One thread at a time.
class ChildProcess {
public:
  // Forks; the child runs inBody and ends with _exit of what it returns (98 when inBody throws), so it never
  // returns into the test. A failed fork leaves GetPid() at -1.
  explicit ChildProcess(const std::function<int()>& inBody);
  // Takes over the running child inPid (-1: none).
  static ChildProcess Adopt(pid_t inPid);
  ChildProcess(ChildProcess&& ioOther) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The child's pid; -1 when there is none or it has been reaped.
  pid_t GetPid() const { return mPid; }
  // Sends inSignal while the child has not been reaped.
  void Signal(int inSignal) const;
  // Reaps the child: its exit code, or -1 when it had to be killed after inLimit, a signal ended it or there
  // is no child.
  int Wait(std::chrono::milliseconds inLimit = std::chrono::milliseconds(60000));
  // The signal that ended the child reaped by Wait; 0 when it exited by itself.
  int GetEndSignal() const { return mEndSignal; }

private:
  explicit ChildProcess(pid_t inPid) : mPid(inPid) {}

  pid_t mPid;
  int mEndSignal = 0;
};

// The pid of a process that has already ended and been reaped (until the system hands the number out again).
pid_t MakeDeadPid();

}  // namespace testsupport
