// What a receiving process does besides reading, for the manager's tests and benchmarks.
#pragma once

#include "core/GTypes.h"

namespace ipctest {

// Appends the record {inPid, inQueue, pending 0} to the directory, as a receiving process lists its mailbox.
void ListMailbox(i32 inPid, i32 inQueue);
// Makes the process table report the calling process under inName (at most 16 characters): the kernel's
// command name keeps 15, so the first element of the command line, which the table reads for the 16th, is
// rewritten as well. For forked children only; false when the argument area is too small.
bool TakeCommandName(const char* inName);

}  // namespace ipctest
