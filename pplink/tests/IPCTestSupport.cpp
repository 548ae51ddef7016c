// Helpers of the link's tests.
#include "IPCTestSupport.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/GFramework.h"
#include "pplink/GIPCModule.h"

namespace ipctest {

namespace {

// The framework kept up for the whole run, so that a test's last GIPCModule::Terminate leaves the platform's
// services and the encodings of texts and names in place.
class FrameworkEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GFramework::Init(); }
  void TearDown() override { GFramework::Terminate(); }
};

::testing::Environment* const kFramework = ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

}  // namespace

// The child's exit code is what inBody returns, or 98 when inBody throws. The parent keeps the
// child's pid, or -1 when fork fails.
ChildProcess::ChildProcess(const std::function<int()>& inBody) : mPid(fork())
{
  if (mPid != 0)
    return;
  int code = 99;
  try {
    code = inBody();
  } catch (...) {
    code = 98;
  }
  // _exit skips atexit handlers and static destructors, so the child does not run the parent's
  // test-program teardown, such as GFramework::Terminate.
  _exit(code);
}

ChildProcess::~ChildProcess()
{
  // mPid is -1 after Wait or a failed fork, and then there is nothing to kill.
  if (mPid <= 0)
    return;
  kill(mPid, SIGKILL);
  waitpid(mPid, nullptr, 0);
}

int ChildProcess::Wait(milliseconds inLimit)
{
  if (mPid <= 0)
    return -1;
  int status = 0;
  // waitpid with WNOHANG is polled every 1 ms. It returns the pid only once the child has ended
  // and been reaped, and only then does status hold its result.
  const bool ended = WaitUntil([&] { return waitpid(mPid, &status, WNOHANG) == mPid; }, inLimit);
  if (!ended) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  // The child is reaped here in every case, so the destructor must not kill or wait on this pid
  // again.
  mPid = -1;
  if (!ended || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

Notice::Notice()
{
  // With both ends -1, WaitFor's poll ignores the descriptor and returns false after the limit.
  if (pipe(mFds) != 0)
    mFds[0] = mFds[1] = -1;
}

Notice::~Notice()
{
  close(mFds[0]);
  close(mFds[1]);
}

void Notice::Send()
{
  const char byte = 1;
  (void)!write(mFds[1], &byte, 1);
}

bool Notice::WaitFor(milliseconds inLimit)
{
  pollfd fd{mFds[0], POLLIN, 0};
  // Each Send puts one byte in the pipe and each WaitFor takes one, so two Sends satisfy two
  // WaitFors. A timeout or error gives false.
  if (poll(&fd, 1, static_cast<int>(inLimit.count())) != 1)
    return false;
  char byte = 0;
  return read(mFds[0], &byte, 1) == 1;
}

pid_t MakeDeadPid()
{
  // The child is reaped by Wait before its pid is returned.
  ChildProcess child([] { return 0; });
  const pid_t pid = child.GetPid();
  child.Wait();
  return pid;
}

bool WaitUntil(const std::function<bool()>& inCondition, milliseconds inLimit)
{
  // steady_clock does not move with wall-clock changes. The condition is tested at least once,
  // even with a zero limit.
  const auto deadline = std::chrono::steady_clock::now() + inLimit;
  for (;;) {
    if (inCondition())
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
}

std::string MakeBlockName()
{
  static std::atomic<int> counter{0};
  // The pid keeps concurrent test processes apart, and the counter keeps tests in one process
  // apart: pid 4242 gives "T4242_0", then "T4242_1".
  return "T" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

bool ObjectExists(const std::string& inName)
{
  const int fd = shm_open(inName.c_str(), O_RDONLY, 0);
  if (fd < 0)
    return false;
  close(fd);
  return true;
}

std::vector<u8> ReadObject(const std::string& inName)
{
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

void WriteObject(const std::string& inName, const std::vector<u8>& inBytes)
{
  const int fd = shm_open(inName.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0) << inName;
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(inBytes.size())), 0);
  if (!inBytes.empty()) {
    ASSERT_EQ(pwrite(fd, inBytes.data(), inBytes.size(), 0), static_cast<ssize_t>(inBytes.size()));
  }
  close(fd);
}

void ResizeObject(const std::string& inName, u32 inSize)
{
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  EXPECT_EQ(ftruncate(fd, inSize), 0) << inName;
  close(fd);
}

u32 ReadObjectWord(const std::string& inName, u32 inOffset)
{
  const std::vector<u8> bytes = ReadObject(inName);
  u32 value = 0;
  // For offset 8 the object needs at least 12 bytes; a shorter or missing object reads as 0.
  if (bytes.size() >= inOffset + 4)
    std::memcpy(&value, bytes.data() + inOffset, 4);
  return value;
}

void WriteObjectWord(const std::string& inName, u32 inOffset, u32 inValue)
{
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << inName;
  ASSERT_EQ(pwrite(fd, &inValue, 4, inOffset), 4);
  close(fd);
}

u64 ObjectInode(const std::string& inName)
{
  const int fd = shm_open(inName.c_str(), O_RDONLY, 0);
  if (fd < 0)
    return 0;
  struct stat info;
  fstat(fd, &info);
  close(fd);
  return info.st_ino;
}

std::vector<u8> Bytes(u32 inValue)
{
  std::vector<u8> bytes(4);
  std::memcpy(bytes.data(), &inValue, 4);
  return bytes;
}

std::vector<u8> Join(std::initializer_list<std::vector<u8>> inParts)
{
  std::vector<u8> joined;
  for (const std::vector<u8>& part : inParts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

void IPCTest::SetUp()
{
  GIPCModule::Init();
  mBlock = MakeBlockName();
  // This removes objects of the same name left by an earlier run, so each test starts with none.
  RemoveObjects();
}

void IPCTest::TearDown()
{
  // The objects are unlinked while the module is still initialised, before GIPCModule::Terminate.
  RemoveObjects();
  GIPCModule::Terminate();
}

void IPCTest::RemoveObjects() const
{
  shm_unlink(DataName().c_str());
  shm_unlink(LockName().c_str());
}

}  // namespace ipctest
