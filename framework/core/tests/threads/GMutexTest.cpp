// Tests of the recursive mutex and thread identity.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/GMutex.h"
#include "core/GThread.h"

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
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const u32 id = GThread::GetCurrentThreadID();
    const bool ok = id != parent && id == static_cast<u32>(getpid());
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
