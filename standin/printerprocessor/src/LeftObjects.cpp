// The link's objects that processes left in /dev/shm, and their removal.
#include "LeftObjects.h"

#include <algorithm>
#include <set>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GArray.h"
#include "core/GException.h"
#include "core/GProcessInfo.h"
#include "pplink/GIPCBlockAccess.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPMutexBase.h"
#include "pplink/PUNIXIPMutexImp.h"
#include "pplink/PUNIXIPSharedMemoryImp.h"

namespace ppstandin {

namespace {

// The link's prefixes of a block's data and lock objects.
constexpr u32 kDataPrefix = 2;
constexpr u32 kLockPrefix = 3;
// The mailboxes a stand-in opens: 0 to 3.
constexpr i32 kStandinMailboxes = 4;

std::string Text(const GBuffer& inBytes) {
  return std::string(reinterpret_cast<const char*>(inBytes.mData), static_cast<size_t>(inBytes.mLength));
}

// The object name of a block's data (inPrefix 2) or lock (3) object, without the leading "/".
std::string ObjectName(u32 inPrefix, const GBuffer& inBlock) {
  return Text((GIPCIdentifier(GIPCModule::GetObjectPrefix(inPrefix)) + GIPCIdentifier(inBlock)).GetBuffer());
}

bool ObjectExists(const std::string& inName) {
  const int descriptor = shm_open(("/" + inName).c_str(), O_RDONLY, 0);
  if (descriptor < 0)
    return false;
  close(descriptor);
  return true;
}

bool IsRunning(i32 inPid) { return GProcessInfo::GetInstance()->IsProcessRunning(inPid); }

// Takes the processes that no longer run out of the attach list of inBlock's data object, under the block's
// lock; the link's sweep removes the object once its list is empty.
void SweepBlock(const GBuffer& inBlock, i32 inOwnerPid) {
  try {
    GIPMutexBase<PUNIXIPMutexImp> mutex(kLockPrefix, inBlock);
    mutex.Lock();
    mutex.SetLocked(true);
    const std::string data = "/" + ObjectName(kDataPrefix, inBlock);
    PUNIXIPSharedMemoryImp::SweepDeadProcesses(GBuffer(data.data(), static_cast<i32>(data.size())), inOwnerPid);
  } catch (const GException&) {
    // What could not be swept stays, and is reported as left.
  }
}

// Whether the object inName is there and belongs to the user this process runs as.
bool IsOwnObject(const std::string& inName) {
  const int descriptor = shm_open(("/" + inName).c_str(), O_RDONLY, 0);
  if (descriptor < 0)
    return false;
  struct stat status {};
  const bool own = fstat(descriptor, &status) == 0 && status.st_uid == geteuid();
  close(descriptor);
  return own;
}

// Removes the lock object of inBlock once its data object has gone: no process uses the lock then, except one
// that has just attached to it on its way to making the data object. The lock is taken for the look and the
// removal: such a process makes the data object only under the lock, and one that gets the lock after the
// removal finds the name gone and starts again on a lock object of that name (GIPSharedMemory). Another user's
// lock object is not this process's to remove, even where it could (as root): it stays, and is left; so does one
// whose lock is not released within its limit.
void RemoveLockWithoutData(const GBuffer& inBlock) {
  if (ObjectExists(ObjectName(kDataPrefix, inBlock)) || !IsOwnObject(ObjectName(kLockPrefix, inBlock)))
    return;
  try {
    GIPMutexBase<PUNIXIPMutexImp> mutex(kLockPrefix, inBlock);
    mutex.Lock();
    mutex.SetLocked(true);
    if (!ObjectExists(ObjectName(kDataPrefix, inBlock)))
      mutex.RemoveName();
  } catch (const GException&) {
    // What could not be removed stays, and is reported as left.
  }
}

}  // namespace

LeftObjects RemoveLeftObjects(const std::vector<i32>& inPids) {
  std::vector<i32> gone;
  for (const i32 pid : inPids) {
    if (pid > 0 && !IsRunning(pid) && std::find(gone.begin(), gone.end(), pid) == gone.end())
      gone.push_back(pid);
  }
  const GBuffer directoryBlock = GIPCDirectory::MakeName(0);
  const std::string directoryData = ObjectName(kDataPrefix, directoryBlock);
  const std::string directoryLock = ObjectName(kLockPrefix, directoryBlock);
  // The blocks of each process's mailboxes, and every object name looked at with whether it was there before.
  std::vector<std::vector<GBuffer>> mailboxes(gone.size());
  std::vector<std::string> names;
  std::set<std::string> before;
  const auto look = [&](const std::string& inName) {
    names.push_back(inName);
    if (ObjectExists(inName))
      before.insert(inName);
  };
  const auto addMailbox = [&](size_t inIndex, i32 inQueue) {
    const GBuffer block = GIPCMessageQueue::MakeName(gone[inIndex], inQueue).GetBuffer();
    mailboxes[inIndex].push_back(block);
    look(ObjectName(kDataPrefix, block));
    look(ObjectName(kLockPrefix, block));
  };
  look(directoryData);
  look(directoryLock);
  for (size_t index = 0; index < gone.size(); ++index) {
    for (i32 queue = 0; queue < kStandinMailboxes; ++queue)
      addMailbox(index, queue);
  }

  try {
    // Looking for the directory sweeps it: one that only processes that no longer run were attached to goes.
    if (GIPCDirectory::Exists(GIPCBlockAccess::GetSessionName(), directoryBlock)) {
      GIPCDirectory directory(false, 0);
      for (size_t index = 0; index < gone.size(); ++index) {
        i32 session = directory.GetSession();
        GArray<i32> queues;
        directory.FindQueues(gone[index], session, queues);
        for (i32 at = 0; at < queues.mCount; ++at) {
          if (queues[at] >= kStandinMailboxes)
            addMailbox(index, queues[at]);
        }
        directory.RemoveProcess(gone[index]);
      }
    }
  } catch (const GException&) {
    // A directory that cannot be opened is left as it is; its objects are looked at below.
  }
  for (size_t index = 0; index < gone.size(); ++index) {
    for (const GBuffer& block : mailboxes[index]) {
      if (before.count(ObjectName(kDataPrefix, block)) == 0 && before.count(ObjectName(kLockPrefix, block)) == 0)
        continue;
      SweepBlock(block, gone[index]);
      RemoveLockWithoutData(block);
    }
  }
  RemoveLockWithoutData(directoryBlock);

  LeftObjects result;
  const bool directoryInUse = ObjectExists(directoryData);
  for (const std::string& name : names) {
    if (before.count(name) == 0)
      continue;
    if (!ObjectExists(name))
      result.mRemoved.push_back(name);
    else if ((name != directoryData && name != directoryLock) || !directoryInUse)
      result.mLeft.push_back(name);
  }
  return result;
}

}  // namespace ppstandin
