// What the lock and data segments share: the process queries, the 1 ms wait step, opening and creating objects of
// the own user only, and safe removal of names.
#pragma once

#include <chrono>

#include "core/GTypes.h"

namespace PUNIXSharedObject {

// How long an opener waits for a segment to be finished by its creator before treating it as left behind (2 s;
// GIPCTimings).
std::chrono::milliseconds GetReadyTimeout();
// How long a waiter waits for a lock word that a running process holds before it gives up (40172; 5 s,
// GIPCTimings). A real hold is a few reads or writes of a block; a word that stays taken this long names a process
// that will not release it (a holder that died, whose pid the system gave to another process).
std::chrono::milliseconds GetHoldLimit();
// The mode of every object this process creates: owner-only, whatever the umask. The Printer Processor runs as
// the user who exports, so it opens them all the same.
constexpr u32 kObjectMode = 0600;

// The calling process's id.
i32 GetOwnProcessID();
// Whether a process with that id runs (false below 1).
bool IsProcessRunning(i32 inPid);
// One step of every wait of the segments: 1 ms.
void SleepStep();

// Opens the existing object inName for reading and writing: its descriptor, or -1 (errno set) when it cannot be
// opened for a reason other than access. An object that this user may not open, or that another user owns, is
// refused at once with 40173 naming it: nothing of it is read, waited for or removed.
int OpenOwn(const char* inName);
// Creates the object inName (it must not exist) with kObjectMode: its descriptor, or -1 (errno set).
int CreateOwn(const char* inName);
// Throws GCustomException inCode with the code's text, its "%1" the object inName and its "%2" (when inPid is not
// 0) the process inPid.
[[noreturn]] void ThrowNamed(u32 inCode, const char* inName, u32 inPid = 0);

// Whether the object name inName still names the object open on inDescriptor.
bool IsSame(const char* inName, int inDescriptor);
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
