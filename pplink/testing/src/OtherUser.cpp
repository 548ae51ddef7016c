// Children that run as another user.
#include "pplink/testing/OtherUser.h"

#include <grp.h>
#include <unistd.h>

#include "testing/ChildProcess.h"

namespace ipctest {

// Only a process with effective uid 0 may switch to kOtherUser.
bool CanActAsOtherUser() { return geteuid() == 0; }

// Groups and gid are dropped before the uid, because once the uid is no longer root the process
// may no longer change them.
bool BecomeOtherUser() {
  return setgroups(0, nullptr) == 0 && setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
         setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
}

// The child exits with 126 when the switch fails; otherwise the body's return value is the exit
// code Wait gives back.
int RunAsOtherUser(const std::function<int()>& inBody, std::chrono::milliseconds inLimit) {
  testsupport::ChildProcess child([&] { return BecomeOtherUser() ? inBody() : 126; });
  return child.Wait(inLimit);
}

}  // namespace ipctest
