// The process queries, the wait step and the removal of names shared by the segment classes.
#include "PUNIXSharedObject.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GPlatform.h"
#include "core/GProcessInfo.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "pplink/GIPCTimings.h"

namespace PUNIXSharedObject {

i32 GetOwnProcessID() { return GProcessInfo::GetInstance()->GetCurrentProcessID(); }

bool IsProcessRunning(i32 inPid) { return GProcessInfo::GetInstance()->IsProcessRunning(inPid); }

void SleepStep() { GPlatform::Sleep(1); }

std::chrono::milliseconds GetReadyTimeout() { return GIPCTimings::Get().mReadyTimeout; }

std::chrono::milliseconds GetHoldLimit() { return GIPCTimings::Get().mHoldLimit; }

int OpenOwn(const char* inName) {
  // No O_CREAT, so only an existing object opens.
  const int descriptor = shm_open(inName, O_RDWR, 0);
  if (descriptor < 0) {
    // EACCES means another user's object: it throws instead of returning -1, so the caller never
    // goes on to create or sweep it.
    if (errno == EACCES)
      ThrowNamed(GIPCError::kOtherUsersObject, inName);
    return -1;
  }
  struct stat info;
  // Even an object this process could open must belong to its effective user; the descriptor is
  // closed before throwing.
  if (fstat(descriptor, &info) != 0 || info.st_uid != geteuid()) {
    close(descriptor);
    ThrowNamed(GIPCError::kOtherUsersObject, inName);
  }
  return descriptor;
}

int CreateOwn(const char* inName) {
  // O_EXCL makes creation fail when the name exists, so another process's object is never adopted.
  const int descriptor = shm_open(inName, O_RDWR | O_CREAT | O_EXCL, kObjectMode);
  if (descriptor < 0)
    return -1;
  // The umask may have taken bits the owner needs; the object gets exactly its mode.
  if (fchmod(descriptor, kObjectMode) != 0) {
    // errno is saved because shm_unlink and close may overwrite it; the caller sees fchmod's
    // error.
    const int error = errno;
    shm_unlink(inName);
    close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

void ThrowNamed(u32 inCode, const char* inName, u32 inPid) {
  GStringID text(inCode);
  text.AddStringArg(GString(inName));
  if (inPid != 0)
    text.AddUIntArg(static_cast<i32>(inPid));
  throw GCustomException(inCode, text.ToString());
}

bool IsSame(const char* inName, int inDescriptor) {
  struct stat own;
  if (fstat(inDescriptor, &own) != 0)
    return false;
  // The object the name now opens is compared by device and inode with the open one; a name made
  // anew by another process has a different inode.
  const int named = shm_open(inName, O_RDONLY, 0);
  if (named < 0)
    return false;
  struct stat current;
  const bool same = fstat(named, &current) == 0 && current.st_dev == own.st_dev && current.st_ino == own.st_ino;
  close(named);
  return same;
}

void UnlinkIfSame(const char* inName, int inDescriptor) {
  if (IsSame(inName, inDescriptor))
    shm_unlink(inName);
}

i64 GetObjectSize(int inDescriptor) {
  struct stat info;
  // -1 on failure makes HoldsAtLeast false and keeps MapHeaderWhenReady waiting.
  if (fstat(inDescriptor, &info) != 0)
    return -1;
  return info.st_size;
}

bool HoldsAtLeast(int inDescriptor, i64 inSize) { return GetObjectSize(inDescriptor) >= inSize; }

bool IsOtherRunningOwner(i32 inOwnerPid) {
  // This process's own pid is never taken as another owner, so objects it owns itself can still be
  // swept.
  return inOwnerPid > 0 && inOwnerPid != GetOwnProcessID() && IsProcessRunning(inOwnerPid);
}

}  // namespace PUNIXSharedObject
