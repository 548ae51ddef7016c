// What the lock and data segments share: the process queries, the 1 ms wait step and safe removal of names.
#pragma once

#include <chrono>

#include "core/GTypes.h"

namespace PUNIXSharedObject {

// How long an opener waits for a segment to be finished by its creator before treating it as left behind.
constexpr std::chrono::milliseconds kReadyTimeout{2000};

// The calling process's id.
i32 GetOwnProcessID();
// Whether a process with that id runs (false below 1).
bool IsProcessRunning(i32 inPid);
// One step of every wait of the segments: 1 ms.
void SleepStep();

// Removes the object name inName when it still names the object open on inDescriptor, so that a segment
// made anew by another process under the same name survives.
void UnlinkIfSame(const char* inName, int inDescriptor);

// The size of the object open on inDescriptor; -1 when it cannot be read.
i64 GetObjectSize(int inDescriptor);
// Whether the object open on inDescriptor still holds at least inSize bytes, so that a mapping of that many
// bytes can be touched without a bus error (another process may have cut the object down meanwhile).
bool HoldsAtLeast(int inDescriptor, i64 inSize);

// Whether inOwnerPid names the owner of an object (a receiver, for its mailboxes) that is another process and
// still runs. Such an owner's object is never removed or made anew by this process, however it looks; 0 and
// below name no owner.
bool IsOtherRunningOwner(i32 inOwnerPid);

}  // namespace PUNIXSharedObject
