// Tests of the recursive mutex and thread identity.
#include "core/GMutex.h"

#include <unistd.h>

#include <atomic>
#include <functional>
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

}  // namespace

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

// Eight threads read, re-enter the mutex and write back: without the outer hold, increments get lost.
TEST(GMutex, CounterUnderNestedHoldsOfEightThreadsComesOutExact) {
  GMutex mutex;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      GMutexLocker outer(mutex);
      const long seen = counter;
      {
        GMutexLocker inner(mutex);
        std::atomic_signal_fence(std::memory_order_seq_cst);
      }
      counter = seen + 1;
    }
  };
  RunOnThreads(8, work);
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
