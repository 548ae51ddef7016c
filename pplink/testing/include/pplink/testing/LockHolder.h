// A child process that holds the lock of one shared block for as long as a test says, as a process does that is
// slow to release it (or that will not: a holder whose pid the system gave to another process).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

#include "testing/ChildProcess.h"

namespace ipctest {

// A forked child attached to the lock segment of the block inBlock (created when missing) through the link's own
// mutex; it takes and frees the lock word when told. It ends with the object (freeing the lock) or by itself
// after a minute.
class LockHolder {
public:
  explicit LockHolder(const std::string& inBlock);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  pid_t GetPid() const { return mChild != nullptr ? mChild->GetPid() : -1; }
  // True once the child is attached to the lock segment.
  bool WaitAttached();
  // Has the child take the lock word and hold it until Free, or, with inFor above 0, free it by itself that
  // long after taking it; true once the child holds it (within the link's own limit of waiting for it).
  bool Take(std::chrono::milliseconds inFor = std::chrono::milliseconds(0));
  // Has the child free the lock word; true once it did (at once when it holds nothing).
  bool Free();
  // True once the child freed the lock word by itself after the time given to Take.
  bool WaitFreed(std::chrono::milliseconds inLimit = std::chrono::milliseconds(20000));

private:
  bool Answer(char inExpected, std::chrono::milliseconds inLimit);

  int mCommands[2] = {-1, -1};
  int mAnswers[2] = {-1, -1};
  std::unique_ptr<testsupport::ChildProcess> mChild;
};

}  // namespace ipctest
