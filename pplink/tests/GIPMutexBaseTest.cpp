// Tests of the inter-process mutex: the lock segment's bytes, attach and detach, mutual exclusion between
// processes, take-over from dead holders and the limit on waiting for a holder that runs.
#include "pplink/GIPMutexBase.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GStopwatch.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCTimings.h"
#include "pplink/PUNIXIPMutexImp.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/Notice.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/HelperProcess.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"
#include "testing/WaitUntil.h"

namespace {

using namespace ipctest;
using namespace testsupport;
using Mutex = GIPMutexBase<PUNIXIPMutexImp>;
using Clock = std::chrono::steady_clock;

constexpr u32 kLockPrefix = 3;
constexpr u32 kCountOffset = 8;
constexpr u32 kLockOffset = 12;
constexpr u32 kHeaderLockOffset = 16;

// The 80 bytes of a lock segment with the given attach count and free words.
std::vector<u8> LockSegment(u32 inCount, u32 inVersion = 1, u32 inMagic = 0x4D555458) {
  std::vector<u8> bytes = Join({Bytes(inMagic), Bytes(inVersion), Bytes(inCount), Bytes(0), Bytes(0)});
  bytes.resize(80, 0);
  return bytes;
}

double SecondsSince(Clock::time_point inStart) { return std::chrono::duration<double>(Clock::now() - inStart).count(); }

// Memory shared with forked children.
template <class T>
T* MapShared() {
  void* address = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return new (address) T();
}

class GIPMutexBaseTest : public IPCTest {
protected:
  GBuffer Block() const { return GBuffer(mBlock.c_str()); }
};

TEST_F(GIPMutexBaseTest, SegmentIsByteExactAfterOneAndTwoAttaches) {
  {
    Mutex first(kLockPrefix, Block());
    const std::vector<u8> one = {0x58, 0x54, 0x55, 0x4D, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<u8> expected = one;
    expected.resize(80, 0);
    EXPECT_EQ(ReadObject(LockName()), expected);

    Notice attached;
    Notice release;
    ChildProcess child([&] {
      Mutex second(kLockPrefix, Block());
      attached.Send();
      return release.WaitFor() ? 0 : 1;
    });
    ASSERT_TRUE(attached.WaitFor());
    expected[8] = 2;
    EXPECT_EQ(ReadObject(LockName()), expected);

    first.Lock();
    EXPECT_EQ(ReadObjectWord(LockName(), kLockOffset), static_cast<u32>(getpid()));
    first.Unlock();
    EXPECT_EQ(ReadObjectWord(LockName(), kLockOffset), 0u);

    release.Send();
    EXPECT_EQ(child.Wait(), 0);
    expected[8] = 1;
    EXPECT_EQ(ReadObject(LockName()), expected);
  }
  EXPECT_FALSE(ObjectExists(LockName())) << "the last detach removes the name";
  Mutex fresh(kLockPrefix, Block());
  EXPECT_EQ(ReadObjectWord(LockName(), kCountOffset), 1u);
}

TEST_F(GIPMutexBaseTest, DestroyingALockedMutexUnlocksIt) {
  Mutex keeper(kLockPrefix, Block());
  {
    Mutex mutex(kLockPrefix, Block());
    mutex.Lock();
    mutex.SetLocked(true);
    EXPECT_EQ(ReadObjectWord(LockName(), kLockOffset), static_cast<u32>(getpid()));
  }
  EXPECT_EQ(ReadObjectWord(LockName(), kLockOffset), 0u);
  EXPECT_EQ(ReadObjectWord(LockName(), kCountOffset), 1u);
}

struct IdentifierRow {
  const char* name;
  i32 length;
  u32 code;
};

class PUNIXIPMutexImpIdentifier : public GIPMutexBaseTest, public ::testing::WithParamInterface<IdentifierRow> {};

TEST_P(PUNIXIPMutexImpIdentifier, LengthIsChecked) {
  const IdentifierRow& row = GetParam();
  std::string text = row.length == 0 ? std::string() : "VorShL" + mBlock;
  text.resize(static_cast<size_t>(row.length), 'x');
  const auto make = [&] {
    PUNIXIPMutexImp mutex{GIPCIdentifier(text.c_str())};
    EXPECT_EQ(ReadObject("/" + text).size(), 80u);
  };
  EXPECT_THROWS_CODE(make(), row.code);
  EXPECT_FALSE(ObjectExists("/" + text));
}

const IdentifierRow kIdentifierRows[] = {
    {"TwentyNineCharacters", 29, 0},
    {"ThirtyCharacters", 30, 40201},
    {"Empty", 0, 40201},
};

INSTANTIATE_TEST_SUITE_P(Rows, PUNIXIPMutexImpIdentifier, ::testing::ValuesIn(kIdentifierRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GIPMutexBaseTest, FourProcessesCountToExactlyFortyThousand) {
  struct Shared {
    u32 ready;
    u32 go;
    u32 counter;
  };
  Shared* shared = MapShared<Shared>();
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(std::make_unique<ChildProcess>([&] {
      Mutex mutex(kLockPrefix, Block());
      __atomic_add_fetch(&shared->ready, 1u, __ATOMIC_ACQ_REL);
      // Spinning, not sleeping, so that the four start together.
      const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
      while (__atomic_load_n(&shared->go, __ATOMIC_ACQUIRE) == 0) {
        if (Clock::now() > limit)
          return 2;
      }
      for (int n = 0; n < 10000; ++n) {
        mutex.Lock();
        // A plain read and a later write: only the lock keeps the four processes from losing increments.
        volatile u32* counter = &shared->counter;
        const u32 value = *counter;
        for (volatile int pause = 0; pause < 100; ++pause) {
        }
        *counter = value + 1;
        mutex.Unlock();
      }
      return 0;
    }));
  }
  EXPECT_TRUE(WaitUntil([&] { return __atomic_load_n(&shared->ready, __ATOMIC_ACQUIRE) == 4; }));
  __atomic_store_n(&shared->go, 1u, __ATOMIC_RELEASE);
  for (auto& child : children)
    EXPECT_EQ(child->Wait(std::chrono::milliseconds(120000)), 0);
  EXPECT_EQ(shared->counter, 40000u);
  EXPECT_FALSE(ObjectExists(LockName()));
  munmap(shared, sizeof(Shared));
}

TEST_F(GIPMutexBaseTest, LockIsTakenOverFromADeadHolder) {
  Mutex keeper(kLockPrefix, Block());
  Notice locked;
  ChildProcess holder([&]() -> int {
    Mutex mutex(kLockPrefix, Block());
    mutex.Lock();
    locked.Send();
    _exit(0);
  });
  ASSERT_TRUE(locked.WaitFor());
  const u32 holderPid = static_cast<u32>(holder.GetPid());
  ASSERT_EQ(holder.Wait(), 0);
  ASSERT_EQ(ReadObjectWord(LockName(), kLockOffset), holderPid);

  double* waited = MapShared<double>();
  ChildProcess waiter([&] {
    Mutex mutex(kLockPrefix, Block());
    const Clock::time_point start = Clock::now();
    mutex.Lock();
    *waited = SecondsSince(start);
    return ReadObjectWord(LockName(), kLockOffset) == static_cast<u32>(getpid()) ? 0 : 1;
  });
  EXPECT_EQ(waiter.Wait(std::chrono::milliseconds(10000)), 0);
  // The holder is looked at once the first whole second of waiting has passed.
  EXPECT_GE(*waited, 0.9);
  munmap(waited, sizeof(double));
}

TEST_F(GIPMutexBaseTest, HeaderLockIsTakenOverFromADeadHolder) {
  Mutex keeper(kLockPrefix, Block());
  WriteObjectWord(LockName(), kHeaderLockOffset, static_cast<u32>(MakeDeadPid()));
  ChildProcess opener([&] {
    Mutex mutex(kLockPrefix, Block());
    return ReadObjectWord(LockName(), kCountOffset) == 2 ? 0 : 1;
  });
  EXPECT_EQ(opener.Wait(std::chrono::milliseconds(10000)), 0);
  EXPECT_EQ(ReadObjectWord(LockName(), kHeaderLockOffset), 0u);
  EXPECT_EQ(ReadObjectWord(LockName(), kCountOffset), 1u);
}

// A word that names a process which runs but never releases it (a holder killed while holding, whose pid the
// system gave to an unrelated process): the waiter gives up after the limit with 40172, naming the lock object
// and that process, and holds nothing.
struct RunningHolderRow {
  const char* name;
  u32 offset;
};

class GIPMutexBaseRunningHolder : public GIPMutexBaseTest, public ::testing::WithParamInterface<RunningHolderRow> {};

TEST_P(GIPMutexBaseRunningHolder, WaitEndsAfterTheLimitWith40172NamingTheHolder) {
  HelperProcess unrelated(LongNameHelperPath());
  ASSERT_TRUE(unrelated.Ready());
  const u32 holder = static_cast<u32>(unrelated.Pid());
  Mutex keeper(kLockPrefix, Block());
  WriteObjectWord(LockName(), GetParam().offset, holder);

  double* waited = MapShared<double>();
  ChildProcess waiter([&] {
    const Clock::time_point start = Clock::now();
    try {
      Mutex mutex(kLockPrefix, Block());
      mutex.Lock();
      return 1;
    } catch (const GException& e) {
      *waited = SecondsSince(start);
      const std::string text = Utf8(e.GetMessageText());
      if (e.GetCode() != 40172)
        return 2;
      if (text.find(LockName()) == std::string::npos || text.find(std::to_string(holder)) == std::string::npos)
        return 3;
    }
    return ReadObjectWord(LockName(), GetParam().offset) == holder ? 0 : 4;
  });
  EXPECT_EQ(waiter.Wait(std::chrono::milliseconds(20000)), 0)
      << "1: the lock was taken; 2: another error; 3: the text does not name the object and the holder; 4: the "
         "word changed; -1: still waiting";
  // The limit is far beyond a real hold: the waiter did not give up early.
  EXPECT_GE(*waited, std::chrono::duration<double>(GIPCTimings::Get().mHoldLimit).count() - 0.1);
  EXPECT_EQ(ReadObjectWord(LockName(), kCountOffset), 1u) << "the waiter's attach was undone";
  WriteObjectWord(LockName(), GetParam().offset, 0);
  munmap(waited, sizeof(double));
}

const RunningHolderRow kRunningHolderRows[] = {
    {"LockWord", kLockOffset},
    {"HeaderLockWord", kHeaderLockOffset},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPMutexBaseRunningHolder, ::testing::ValuesIn(kRunningHolderRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A test clock that moves on one second at every reading.
int sClockReadings = 0;
double OneSecondPerReading() { return static_cast<double>(++sClockReadings); }

// The wait is timed by the framework's stopwatch: with a clock that shows a new second at every reading, the
// dead holder is looked at on the first pass, without a second of real waiting.
TEST_F(GIPMutexBaseTest, DeadHolderIsLookedAtWhenTheStopwatchShowsANewSecond) {
  Mutex mutex(kLockPrefix, Block());
  WriteObjectWord(LockName(), kLockOffset, static_cast<u32>(MakeDeadPid()));
  sClockReadings = 0;
  GStopwatch::SetClock(&OneSecondPerReading);
  mutex.Lock();
  GStopwatch::SetClock(nullptr);
  EXPECT_EQ(ReadObjectWord(LockName(), kLockOffset), static_cast<u32>(getpid()));
  EXPECT_GE(sClockReadings, 1);
  EXPECT_LE(sClockReadings, 3);
  mutex.Unlock();
}

// A segment whose creator is still filling it in: the opener must wait for it and never touch it too early.
struct LateCreatorRow {
  const char* name;
  std::vector<u8> before;
};

class GIPMutexBaseLateCreator : public GIPMutexBaseTest, public ::testing::WithParamInterface<LateCreatorRow> {};

TEST_P(GIPMutexBaseLateCreator, OpenerWaitsUntilTheSegmentIsWhole) {
  WriteObject(LockName(), GetParam().before);
  const u64 inode = ObjectInode(LockName());
  // Set by the creator just before it makes the segment whole: an opener that returns before then did not wait.
  std::atomic<bool> whole{false};
  std::thread creator([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int fd = shm_open(LockName().c_str(), O_RDWR, 0);
    if (ftruncate(fd, 80) != 0)
      return;
    auto* words = static_cast<u32*>(mmap(nullptr, 80, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    words[1] = 1;
    words[2] = 1;
    whole.store(true);
    __atomic_store_n(&words[0], 0x4D555458u, __ATOMIC_RELEASE);
    munmap(words, 80);
    close(fd);
  });
  {
    Mutex mutex(kLockPrefix, Block());
    EXPECT_TRUE(whole.load()) << "the opener went on before the segment was whole";
    EXPECT_EQ(ObjectInode(LockName()), inode) << "the segment was kept, not made anew";
    EXPECT_EQ(ReadObjectWord(LockName(), kCountOffset), 2u);
  }
  creator.join();
}

const LateCreatorRow kLateCreatorRows[] = {
    {"NotYetSized", {}},
    {"MagicMissing", std::vector<u8>(80, 0)},
    {"VersionMissing", LockSegment(1, 0)},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPMutexBaseLateCreator, ::testing::ValuesIn(kLateCreatorRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GIPMutexBaseTest, SegmentLeftUnfinishedIsMadeAnew) {
  WriteObject(LockName(), std::vector<u8>(80, 0));
  const u64 inode = ObjectInode(LockName());
  Mutex mutex(kLockPrefix, Block());
  EXPECT_NE(ObjectInode(LockName()), inode);
  EXPECT_EQ(ReadObject(LockName()), LockSegment(1));
}

TEST_F(GIPMutexBaseTest, SegmentWithCountZeroIsMadeAnew) {
  WriteObject(LockName(), LockSegment(0));
  const u64 inode = ObjectInode(LockName());
  Mutex mutex(kLockPrefix, Block());
  EXPECT_NE(ObjectInode(LockName()), inode);
  EXPECT_EQ(ReadObject(LockName()), LockSegment(1));
}

TEST_F(GIPMutexBaseTest, UnknownVersionFailsAndLeavesTheSegment) {
  WriteObject(LockName(), LockSegment(1, 2));
  EXPECT_THROWS_CODE(Mutex mutex(kLockPrefix, Block()), 40154u);
  EXPECT_EQ(ReadObject(LockName()), LockSegment(1, 2));
}

TEST_F(GIPMutexBaseTest, LastDetachLeavesASegmentMadeAnewUnderTheSameName) {
  auto mutex = std::make_unique<Mutex>(kLockPrefix, Block());
  shm_unlink(LockName().c_str());
  WriteObject(LockName(), LockSegment(1));
  const u64 inode = ObjectInode(LockName());
  mutex.reset();
  EXPECT_EQ(ObjectInode(LockName()), inode);
  EXPECT_EQ(ReadObject(LockName()), LockSegment(1));
}

}  // namespace
