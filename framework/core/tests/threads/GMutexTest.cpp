// Tests of the recursive mutex and thread identity.
#include "core/GMutex.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/GThread.h"
#include "testing/ChildProcess.h"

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
  std::thread a(work), b(work), c(work), d(work);
  a.join();
  b.join();
  c.join();
  d.join();
  EXPECT_EQ(counter, 400000);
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
