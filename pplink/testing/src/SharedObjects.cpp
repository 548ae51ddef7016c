// Raw access to the link's POSIX shared-memory objects for tests and benchmarks.
#include "pplink/testing/SharedObjects.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "testing/WaitUntil.h"

namespace ipctest {

namespace {

// The POSIX names of a block's data and lock objects.
std::string DataObject(const std::string& inBlock) { return "/VorShD" + inBlock; }
// The leading slash is part of the POSIX name; LeftLinkObjects sees the same names under /dev/shm
// without it.
std::string LockObject(const std::string& inBlock) { return "/VorShL" + inBlock; }

// Pid 1234 and queue 0 give "P1234MQ0"; LeftLinkObjects parses this form back.
std::string MailboxBlock(pid_t inPid, i32 inQueue) {
  return "P" + std::to_string(inPid) + "MQ" + std::to_string(inQueue);
}

}  // namespace

// "T<pid>_<n>", e.g. "T1234_0" then "T1234_1"; the atomic counter keeps names unique across
// threads and the pid across processes.
std::string MakeBlockName() {
  static std::atomic<int> counter{0};
  return "T" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

// An object that exists but cannot be opened for reading also gives false.
bool ObjectExists(const std::string& inName) {
  const int fd = shm_open(inName.c_str(), O_RDONLY, 0);
  if (fd < 0)
    return false;
  close(fd);
  return true;
}

// The whole object is read at its current size; a missing object gives an empty vector.
std::vector<u8> ReadObject(const std::string& inName) {
  const int fd = shm_open(inName.c_str(), O_RDONLY, 0);
  if (fd < 0)
    return {};
  struct stat info;
  fstat(fd, &info);
  std::vector<u8> bytes(static_cast<size_t>(info.st_size));
  if (!bytes.empty())
    (void)!pread(fd, bytes.data(), bytes.size(), 0);
  close(fd);
  return bytes;
}

// Creates the object with mode 0600 if missing and sets its size to exactly inBytes.size(),
// growing or shrinking it. A failed ASSERT ends only this helper, not the calling test.
void WriteObject(const std::string& inName, const std::vector<u8>& inBytes) {
  const int fd = shm_open(inName.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0) << inName;
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(inBytes.size())), 0);
  if (!inBytes.empty()) {
    ASSERT_EQ(pwrite(fd, inBytes.data(), inBytes.size(), 0), static_cast<ssize_t>(inBytes.size()));
  }
  close(fd);
}

// A missing object is left alone without a failure.
void ResizeObject(const std::string& inName, u32 inSize) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  EXPECT_EQ(ftruncate(fd, inSize), 0) << inName;
  close(fd);
}

// Host byte order; 0 when the object is missing or shorter than inOffset + 4.
u32 ReadObjectWord(const std::string& inName, u32 inOffset) {
  const std::vector<u8> bytes = ReadObject(inName);
  u32 value = 0;
  if (bytes.size() >= inOffset + 4)
    std::memcpy(&value, bytes.data() + inOffset, 4);
  return value;
}

void WriteObjectWord(const std::string& inName, u32 inOffset, u32 inValue) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << inName;
  ASSERT_EQ(pwrite(fd, &inValue, 4, inOffset), 4);
  close(fd);
}

// Tells a recreated object from a kept one; 0 when missing.
u64 ObjectInode(const std::string& inName) {
  const int fd = shm_open(inName.c_str(), O_RDONLY, 0);
  if (fd < 0)
    return 0;
  struct stat info;
  fstat(fd, &info);
  close(fd);
  return info.st_ino;
}

// Looks at the object's file under /dev/shm, where Linux shows POSIX shared memory; the permission
// bits with setuid, setgid and sticky, or 0 when missing.
u32 ObjectMode(const std::string& inName) {
  struct stat info;
  if (stat(("/dev/shm" + inName).c_str(), &info) != 0)
    return 0;
  return info.st_mode & 07777;
}

// (uid_t)-1 when missing.
uid_t ObjectOwner(const std::string& inName) {
  struct stat info;
  if (stat(("/dev/shm" + inName).c_str(), &info) != 0)
    return static_cast<uid_t>(-1);
  return info.st_uid;
}

void GiveObject(const std::string& inName, uid_t inUid, u32 inMode) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << inName;
  // The group is set to the same id as the user.
  EXPECT_EQ(fchown(fd, inUid, inUid), 0) << inName << ": " << std::strerror(errno);
  EXPECT_EQ(fchmod(fd, inMode), 0) << inName << ": " << std::strerror(errno);
  close(fd);
}

std::vector<u8> Bytes(u32 inValue) {
  std::vector<u8> bytes(4);
  std::memcpy(bytes.data(), &inValue, 4);
  return bytes;
}

// Parts joined in order: Join({Bytes(1), Bytes(12)}) gives 8 bytes.
std::vector<u8> Join(std::initializer_list<std::vector<u8>> inParts) {
  std::vector<u8> joined;
  for (const std::vector<u8>& part : inParts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

void RemoveDirectoryObjects() {
  shm_unlink(DataObject("GIPC_PP").c_str());
  shm_unlink(LockObject("GIPC_PP").c_str());
}

void RemoveMailboxObjects(pid_t inPid, i32 inQueue) {
  shm_unlink(DataObject(MailboxBlock(inPid, inQueue)).c_str());
  shm_unlink(LockObject(MailboxBlock(inPid, inQueue)).c_str());
}

std::string MailboxObjectName(pid_t inPid, i32 inQueue) { return DataObject(MailboxBlock(inPid, inQueue)); }

// Directory objects always count; a mailbox object counts only when its process no longer exists
// (ESRCH). A live process or one of another user (EPERM) does not count, nor do test blocks such
// as "T1234_0".
std::set<std::string> LeftLinkObjects() {
  std::set<std::string> names;
  DIR* folder = opendir("/dev/shm");
  if (folder == nullptr)
    return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.rfind("VorShD", 0) != 0 && name.rfind("VorShL", 0) != 0)
      continue;
    const std::string block = name.substr(6);
    int pid = 0;
    int queue = 0;
    char after = 0;
    // "P1234MQ0" gives 2; anything after the queue number fills after and gives 3, so that name is
    // not taken as a mailbox.
    const bool mailbox = std::sscanf(block.c_str(), "P%dMQ%d%c", &pid, &queue, &after) == 2;
    if (block == "GIPC_PP" || (mailbox && kill(pid, 0) != 0 && errno == ESRCH))
      names.insert(name);
  }
  closedir(folder);
  return names;
}

// Polls until nothing is left beyond inBefore or inLimit runs out, and returns the names still
// left, empty when all have gone.
std::set<std::string> LinkObjectsLeftSince(const std::set<std::string>& inBefore, std::chrono::milliseconds inLimit) {
  std::set<std::string> left;
  testsupport::WaitUntil(
      [&] {
        left.clear();
        for (const std::string& name : LeftLinkObjects()) {
          if (inBefore.count(name) == 0)
            left.insert(name);
        }
        return left.empty();
      },
      inLimit);
  return left;
}

}  // namespace ipctest
