// A one-way notification between processes over a pipe.
#include "pplink/testing/Notice.h"

#include <poll.h>
#include <unistd.h>

namespace ipctest {

// On failure both ends are -1, so Send writes nothing and WaitFor returns false.
Notice::Notice() {
  if (pipe(mFds) != 0)
    mFds[0] = mFds[1] = -1;
}

Notice::~Notice() {
  close(mFds[0]);
  close(mFds[1]);
}

// One byte per Send and one consumed per WaitFor, so n sends wake n waits; made before a fork, the
// pipe links both processes.
void Notice::Send() {
  const char byte = 1;
  (void)!write(mFds[1], &byte, 1);
}

bool Notice::WaitFor(std::chrono::milliseconds inLimit) {
  pollfd fd{mFds[0], POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(inLimit.count())) != 1)
    return false;
  char byte = 0;
  return read(mFds[0], &byte, 1) == 1;
}

}  // namespace ipctest
