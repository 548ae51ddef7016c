// The link's objects that processes left in /dev/shm when they ended without closing them, and their removal.
#pragma once

#include <string>
#include <vector>

#include "core/GTypes.h"

namespace ppstandin {

// What RemoveLeftObjects did: object names as /dev/shm lists them (without the leading "/").
struct LeftObjects {
  std::vector<std::string> mRemoved;  // removed by this call
  std::vector<std::string> mLeft;     // still there, though left by a process that no longer runs
};

// Removes what the processes inPids left of the link when they ended without closing it (killed with SIGKILL,
// crashed), as far as it is theirs and nobody uses it any more:
//   1. their records in the mailbox directory "GIPC_PP", so that no sender looks for their mailboxes any more;
//   2. their mailboxes (the numbers the directory listed for them, and 0 to 3, the numbers a stand-in opens):
//      the data object once no running process is attached to it, then its lock object;
//   3. the directory: its data object once no running process is attached to it, then its lock object.
// A process of inPids that still runs is left alone, and so is a directory that a running process is attached
// to. Names come from the link's own naming, every data object is looked at under its block's lock, and a
// process's attachment goes as the link's own sweep takes it out. The lock object of a block whose data has
// gone is removed under its lock, so that a process that is on its way to making the data object starts again
// on a new lock object instead of keeping the removed one; a lock object of another user is never removed, also
// by root. Errors of the blocks are caught: what could not be removed is in mLeft.
LeftObjects RemoveLeftObjects(const std::vector<i32>& inPids);

}  // namespace ppstandin
