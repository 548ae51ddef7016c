// A second user for one test, by an unused user id.
#include "support/ThrowawayUser.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "testing/ChildProcess.h"

namespace plugintest {

bool CanActAsAnotherUser() { return geteuid() == 0; }

uid_t ThrowawayUser() {
  static const uid_t sUser = [] {
    // Each id from 61000 to 64999 is tried until one is neither a user nor a group, since Become
    // uses it as group id too; the lambda runs once per process.
    for (uid_t user = 61000; user < 65000; ++user)
      if (getpwuid(user) == nullptr && getgrgid(static_cast<gid_t>(user)) == nullptr)
        return user;
    return static_cast<uid_t>(64999);
  }();
  return sUser;
}

bool Become(uid_t inUser) {
  const gid_t group = static_cast<gid_t>(inUser);
  // Groups are dropped and set before the user id, because once setresuid gives up root the group
  // calls would be refused.
  return setgroups(0, nullptr) == 0 && setresgid(group, group, group) == 0 && setresuid(inUser, inUser, inUser) == 0;
}

int RunAs(uid_t inUser, const std::function<int()>& inBody, std::chrono::milliseconds inLimit) {
  // 126 means the switch failed, so inBody never runs with root's ids.
  testsupport::ChildProcess child([&] { return Become(inUser) ? inBody() : 126; });
  return child.Wait(inLimit);
}

}  // namespace plugintest
