// Helper executables of known command names, run as children.
#include "testing/HelperProcess.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace testsupport {

const char* PrinterProcessorHelperPath() { return SENDRIC_HELPER_16_PATH; }

const char* LongNameHelperPath() { return SENDRIC_HELPER_20_PATH; }

// Two pipes: input becomes the child's stdin and output its stdout. The child then execs inPath,
// first switching the real, effective and saved ids to inUid when one is given.
HelperProcess::HelperProcess(const std::string& inPath, std::optional<uid_t> inUid) {
  int input[2], output[2];
  if (pipe(input) != 0)
    return;
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  mChild = std::make_unique<ChildProcess>([&] {
    dup2(input[0], 0);
    dup2(output[1], 1);
    close(input[1]);
    close(output[0]);
    // The group is set before the user, because once setresuid has given up privilege setresgid
    // may no longer be allowed.
    if (inUid && (setresgid(*inUid, *inUid, *inUid) != 0 || setresuid(*inUid, *inUid, *inUid) != 0))
      return 126;
    char* argv[] = {const_cast<char*>(inPath.c_str()), nullptr};
    execv(argv[0], argv);
    return 127;
  });
  mPid = mChild->GetPid();
  // The parent closes the child's ends of both pipes and keeps only the write end of stdin in
  // mInput.
  close(input[0]);
  close(output[1]);
  mInput = input[1];
  pollfd ready{output[0], POLLIN, 0};
  char byte = 0;
  // The helper counts as ready only if, within 10 seconds, the first byte it writes is 'r'. A
  // failed fork, a timeout, end of file or any other byte leaves mReady false.
  mReady = mPid > 0 && poll(&ready, 1, 10000) == 1 && read(output[0], &byte, 1) == 1 && byte == 'r';
  close(output[0]);
}

HelperProcess::~HelperProcess() { Stop(); }

// Closing stdin first gives a ready helper end of file so it can leave by itself. A helper that
// never became ready is killed. Wait then reaps it, and a second call finds nothing left to do.
void HelperProcess::Stop() {
  if (mInput >= 0)
    close(mInput);
  mInput = -1;
  if (mChild != nullptr && !mReady)
    mChild->Signal(SIGKILL);
  if (mChild != nullptr)
    mChild->Wait();
  mChild.reset();
  mReady = false;
}

}  // namespace testsupport
