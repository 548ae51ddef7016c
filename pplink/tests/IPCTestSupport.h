// Helpers of the link's tests: child processes with time limits, private block names and raw segment access.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "core/GTypes.h"

namespace ipctest {

using std::chrono::milliseconds;

// A forked child running inBody; its exit code is what inBody returns. The child never returns into the test.
class ChildProcess {
public:
  explicit ChildProcess(const std::function<int()>& inBody);
  // Kills and reaps a child that is still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t GetPid() const { return mPid; }
  // Reaps the child; its exit code, or -1 when it had to be killed after inLimit or died of a signal.
  int Wait(milliseconds inLimit = milliseconds(60000));

private:
  pid_t mPid;
};

// A one-way notification between processes over a pipe.
class Notice {
public:
  Notice();
  ~Notice();
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

  void Send();
  // True when the notice came within inLimit.
  bool WaitFor(milliseconds inLimit = milliseconds(60000));

private:
  int mFds[2];
};

// The pid of a process that has already ended and been reaped.
pid_t MakeDeadPid();

// Waits in 1 ms steps until inCondition holds; false when it did not within inLimit.
bool WaitUntil(const std::function<bool()>& inCondition, milliseconds inLimit = milliseconds(10000));

// A block name private to this process and test: "T" + pid + "_" + counter.
std::string MakeBlockName();

// Whether a shared-memory object of that POSIX name exists.
bool ObjectExists(const std::string& inName);
// The whole content of the object; empty when it does not exist.
std::vector<u8> ReadObject(const std::string& inName);
// Creates (or replaces) the object with exactly these bytes.
void WriteObject(const std::string& inName, const std::vector<u8>& inBytes);
// Cuts the object down (or extends it) to inSize bytes, as a careless peer may while others have it mapped.
void ResizeObject(const std::string& inName, u32 inSize);
// A u32 of the object at inOffset (host order).
u32 ReadObjectWord(const std::string& inName, u32 inOffset);
// Stores a u32 into the object at inOffset (host order).
void WriteObjectWord(const std::string& inName, u32 inOffset, u32 inValue);
// The object's inode, to tell a re-created object from the old one; 0 when it does not exist.
u64 ObjectInode(const std::string& inName);

// The u32 as its four bytes in host (little-endian) order.
std::vector<u8> Bytes(u32 inValue);
// Concatenation of byte runs.
std::vector<u8> Join(std::initializer_list<std::vector<u8>> inParts);

// Starts the naming layer (the platform and the encodings run for the whole test program), gives each test a private block name and removes its objects
// before and after the test.
class IPCTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string DataName() const { return "/VorShD" + mBlock; }
  std::string LockName() const { return "/VorShL" + mBlock; }
  void RemoveObjects() const;

  std::string mBlock;
};

}  // namespace ipctest
