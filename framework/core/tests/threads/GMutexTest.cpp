// Tests of the recursive mutex and thread identity.
#include "core/GMutex.h"

#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GThread.h"
#include "testing/ChildProcess.h"
#include "testing/ThrowsCode.h"

namespace {

// Runs inWork on inCount threads at once and waits for them all.
void RunOnThreads(int inCount, const std::function<void()>& inWork) {
  std::vector<std::thread> threads;
  for (int t = 0; t < inCount; ++t) {
    threads.emplace_back(inWork);
  }
  for (std::thread& t : threads) {
    t.join();
  }
}

// inRounds times: reads the counter, re-enters the mutex and writes the counter back one higher. Without the
// outer hold, increments of other threads in between get lost.
void CountUnderNestedHolds(GMutex& ioMutex, long& ioCounter, int inRounds) {
  for (int i = 0; i < inRounds; ++i) {
    GMutexLocker outer(ioMutex);
    const long seen = ioCounter;
    {
      GMutexLocker inner(ioMutex);
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ioCounter = seen + 1;
  }
}

// Set in the environment of the test's own program run again for the scenario below.
constexpr char kFirstThreadChild[] = "SENDRIC_GMUTEX_FIRST_THREAD_CHILD";

// Run as the first thread of a fresh process: takes a hold (twice) while the process has one thread, starts
// eight threads that contend for it, then lets go. 0 when the counter comes out exact and the hold kept the
// others out; bit 4 when the process had another thread already.
int RunFirstThreadScenario() {
  const bool single = __libc_single_threaded != 0;
  GMutex mutex;
  mutex.Lock();
  mutex.Lock();
  long counter = 0;
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      ++started;
      CountUnderNestedHolds(mutex, counter, 10000);
    });
  }
  while (started.load() < 8) {
    std::this_thread::yield();
  }
  const bool keptOut = counter == 0;
  mutex.Unlock();
  mutex.Unlock();
  for (std::thread& t : threads) {
    t.join();
  }
  return (counter == 80000 ? 0 : 1) | (keptOut ? 0 : 2) | (single ? 0 : 4);
}

}  // namespace

// The same program run again with only this test: its hold is taken with the plain steps of a process of one
// thread, and the threads started afterwards still find it held and take turns.
TEST(GMutex, HoldTakenWhileTheProcessHadOneThreadExcludesThreadsStartedLater) {
  if (std::getenv(kFirstThreadChild) != nullptr) {
    _exit(RunFirstThreadScenario());
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::string program = "/proc/self/exe";
  char* argv[] = {program.data(), const_cast<char*>(filter.c_str()), nullptr};
  std::vector<std::string> settings;
  for (char** e = environ; *e != nullptr; ++e) {
    settings.emplace_back(*e);
  }
  settings.push_back(std::string(kFirstThreadChild) + "=1");
  std::vector<char*> envp;
  for (std::string& setting : settings) {
    envp.push_back(setting.data());
  }
  envp.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  testsupport::ChildProcess child = testsupport::ChildProcess::Adopt(pid);
  EXPECT_EQ(child.Wait(), 0);
}

TEST(GMutex, SameThreadLocksRecursivelyAndOtherThreadWaitsForBothUnlocks) {
  GMutex mutex;
  mutex.Lock();
  mutex.Lock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    mutex.Lock();
    entered = true;
    mutex.Unlock();
  });
  mutex.Unlock();
  EXPECT_FALSE(entered.load());  // still held once
  mutex.Unlock();
  other.join();
  EXPECT_TRUE(entered.load());
}

TEST(GMutex, ExcludesThreadsFromEachOther) {
  GMutex mutex;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 100000; ++i) {
      GMutexLocker lock(mutex);
      ++counter;
    }
  };
  RunOnThreads(4, work);
  EXPECT_EQ(counter, 400000);
}

TEST(GMutex, CounterUnderNestedHoldsOfEightThreadsComesOutExact) {
  GMutex mutex;
  long counter = 0;
  RunOnThreads(8, [&] { CountUnderNestedHolds(mutex, counter, 20000); });
  EXPECT_EQ(counter, 8 * 20000);
}

TEST(GMutex, UnlockWithoutTheHoldThrows40203AndLeavesTheHolderAlone) {
  GMutex mutex;
  EXPECT_THROWS_CODE(mutex.Unlock(), 40203);  // never locked
  mutex.Lock();
  mutex.Unlock();
  EXPECT_THROWS_CODE(mutex.Unlock(), 40203);  // once more than locked
  mutex.Lock();
  std::thread other([&] { EXPECT_THROWS_CODE(mutex.Unlock(), 40203); });  // held by another thread
  other.join();
  mutex.Unlock();
  for (int round = 0; round < 2; ++round) {
    // a holder that finished leaves no hold behind for the threads after it
    std::thread holder([&] {
      EXPECT_THROWS_CODE(mutex.Unlock(), 40203);
      mutex.Lock();
      mutex.Unlock();
    });
    holder.join();
  }
}

// A forked child's thread has an id of its own: what the forking thread held is no hold of the child's (as with
// the POSIX recursive mutex), while a mutex that was free works in the child between the child's own threads;
// the parent's holds are untouched.
TEST(GMutex, AcrossForkHoldsStayWithTheForkingThreadAndAFreeMutexWorksInTheChild) {
  GMutex held;
  GMutex free;
  held.Lock();
  held.Lock();
  testsupport::ChildProcess child([&] {
    int fault = testsupport::ThrowsCode([&] { held.Unlock(); }, 40203) ? 0 : 1;
    long counter = 0;
    auto work = [&] {
      for (int i = 0; i < 10000; ++i) {
        GMutexLocker outer(free);
        GMutexLocker inner(free);
        ++counter;
      }
    };
    std::thread other(work);
    work();
    other.join();
    return fault | (counter == 20000 ? 0 : 2);
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 0);
  held.Unlock();
  held.Unlock();
  EXPECT_THROWS_CODE(held.Unlock(), 40203);
}

TEST(GThread, IdIsStablePerThreadAndDistinctAcrossThreads) {
  const u32 mine = GThread::GetCurrentThreadID();
  EXPECT_EQ(mine, GThread::GetCurrentThreadID());
  u32 other = 0;
  std::thread t([&] { other = GThread::GetCurrentThreadID(); });
  t.join();
  EXPECT_NE(mine, other);
  EXPECT_NE(other, 0u);
}

TEST(GThread, ForkedChildGetsItsOwnId) {
  const u32 parent = GThread::GetCurrentThreadID();
  testsupport::ChildProcess child([&] {
    const u32 id = GThread::GetCurrentThreadID();
    return id != parent && id == static_cast<u32>(getpid()) ? 0 : 1;
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 0);
}
