// Starts a helper executable as a child for process-table tests and stops it again.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

// The child runs inPath (as the user inUid when given, which needs root) until Stop, which closes its stdin
// and reaps it. Ready() is true once the child has signalled that it runs (waited for at most 10 seconds).
class HelperProcess {
public:
  explicit HelperProcess(const std::string& inPath, std::optional<uid_t> inUid = std::nullopt) {
    int input[2], output[2];
    if (pipe(input) != 0)
      return;
    if (pipe(output) != 0) {
      close(input[0]);
      close(input[1]);
      return;
    }
    mPid = fork();
    if (mPid == 0) {
      dup2(input[0], 0);
      dup2(output[1], 1);
      close(input[1]);
      close(output[0]);
      if (inUid && (setresgid(*inUid, *inUid, *inUid) != 0 || setresuid(*inUid, *inUid, *inUid) != 0))
        _exit(126);
      char* argv[] = {const_cast<char*>(inPath.c_str()), nullptr};
      execv(argv[0], argv);
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    mInput = input[1];
    pollfd ready{output[0], POLLIN, 0};
    char byte = 0;
    mReady = mPid > 0 && poll(&ready, 1, 10000) == 1 && read(output[0], &byte, 1) == 1 && byte == 'r';
    close(output[0]);
  }
  ~HelperProcess() { Stop(); }
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  pid_t Pid() const { return mPid; }
  bool Ready() const { return mReady; }

  // Ends the child and reaps it; its pid no longer names a process afterwards.
  void Stop() {
    if (mInput >= 0)
      close(mInput);
    mInput = -1;
    if (mPid > 0 && !mReady)
      kill(mPid, SIGKILL);
    if (mPid > 0)
      waitpid(mPid, nullptr, 0);
    mReady = false;
  }

private:
  pid_t mPid = -1;
  int mInput = -1;
  bool mReady = false;
};
