// A second user for one test: a user id that no account of the machine has, so that nothing is made or removed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace plugintest {

// Why a test that acts as the second user is skipped when CanActAsAnotherUser is false.
constexpr char kNeedsRoot[] = "acting as a second user (chown, setresuid) needs root";

// Whether this process may give items to another user and run children as one (it runs as root).
bool CanActAsAnotherUser();
// A user id (and group id, the same number) that no account and no group of the machine has.
uid_t ThrowawayUser();
// Runs inBody in a forked child whose real, effective and saved user and group ids are inUser, without
// supplementary groups. Its exit code: inBody's result, 126 when the switch failed, -1 when it did not end within
// inLimit (it is killed).
int RunAs(uid_t inUser, const std::function<int()>& inBody,
          std::chrono::milliseconds inLimit = std::chrono::milliseconds(20000));
// Makes the calling process inUser as RunAs does; false when that is refused.
bool Become(uid_t inUser);

}  // namespace plugintest
