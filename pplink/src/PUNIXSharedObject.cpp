// The process queries, the wait step and the removal of names shared by the segment classes.
#include "PUNIXSharedObject.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GPlatform.h"
#include "core/GProcessInfo.h"

namespace PUNIXSharedObject {

i32 GetOwnProcessID() { return GProcessInfo::GetInstance()->GetCurrentProcessID(); }

bool IsProcessRunning(i32 inPid) { return GProcessInfo::GetInstance()->IsProcessRunning(inPid); }

void SleepStep() { GPlatform::Sleep(1); }

void UnlinkIfSame(const char* inName, int inDescriptor) {
  struct stat own;
  if (fstat(inDescriptor, &own) != 0)
    return;
  const int named = shm_open(inName, O_RDONLY, 0);
  if (named < 0)
    return;
  struct stat current;
  const bool same = fstat(named, &current) == 0 && current.st_dev == own.st_dev && current.st_ino == own.st_ino;
  close(named);
  if (same)
    shm_unlink(inName);
}

i64 GetObjectSize(int inDescriptor) {
  struct stat info;
  if (fstat(inDescriptor, &info) != 0)
    return -1;
  return info.st_size;
}

bool HoldsAtLeast(int inDescriptor, i64 inSize) { return GetObjectSize(inDescriptor) >= inSize; }

bool IsOtherRunningOwner(i32 inOwnerPid) {
  return inOwnerPid > 0 && inOwnerPid != GetOwnProcessID() && IsProcessRunning(inOwnerPid);
}

}  // namespace PUNIXSharedObject
