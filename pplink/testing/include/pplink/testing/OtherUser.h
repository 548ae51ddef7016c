// Acting as another user of the machine in a test: owning objects as that user and opening them as one.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace ipctest {

// The other user: the system's account "nobody", which every Debian system has and which owns nothing of the
// link, so that no account is made or removed for a test.
constexpr uid_t kOtherUser = 65534;
// Why a test that acts as the other user is skipped when CanActAsOtherUser is false.
constexpr char kNeedsRoot[] = "acting as another user (fchown, setresuid) needs root";

// Whether this process may give objects to the other user and run children as it (it runs as root).
bool CanActAsOtherUser();

// Makes the calling process the other user (real, effective and saved user and group ids, no supplementary
// groups); false when that is refused. For a child that is about to act or start a program as that user.
bool BecomeOtherUser();

// Runs inBody in a forked child whose real, effective and saved user and group ids are kOtherUser. The child's
// exit code: inBody's result, 126 when the switch failed, -1 when it did not end within inLimit (it is killed).
int RunAsOtherUser(const std::function<int()>& inBody,
                   std::chrono::milliseconds inLimit = std::chrono::milliseconds(20000));

}  // namespace ipctest
