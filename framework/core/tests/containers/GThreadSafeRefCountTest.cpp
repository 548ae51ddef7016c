// Tests of the shared use count: balanced use from many threads, and deletion by the last release.
#include "core/GThreadSafeRefCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Shared : public GThreadSafeRefCount {
public:
  explicit Shared(std::atomic<int>& ioDeletions) : mDeletions(ioDeletions) {}
  ~Shared() override { ++mDeletions; }

private:
  std::atomic<int>& mDeletions;
};

}  // namespace

// The count starts at 0 after construction, so the first AddRef takes it to 1; the two AddRef
// calls and one Release leave 1 and no deletion, and the next Release takes it to 0 and deletes
// the object, which is not touched after that.
TEST(GThreadSafeRefCount, StartsAtZeroAndTheLastReleaseDeletes) {
  std::atomic<int> deletions{0};
  auto* shared = new Shared(deletions);
  EXPECT_EQ(shared->GetRefCount(), 0);
  shared->AddRef();
  shared->AddRef();
  shared->Release();
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(shared->GetRefCount(), 1);
  shared->Release();
  EXPECT_EQ(deletions, 1);
}

// The main thread's own reference keeps the count at 1 or more throughout, so no thread's balanced
// pair of releases can reach zero; a lost update would show as a final count other than 1 or as an
// early deletion.
TEST(GThreadSafeRefCount, CountSurvivesContention) {
  std::atomic<int> deletions{0};
  auto* shared = new Shared(deletions);
  shared->AddRef();
  constexpr int kThreads = 8;
  constexpr int kRounds = 200000;
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Every thread waits here until go is set, so the 8 threads run their rounds at the same
      // time rather than one after another.
      while (!go.load())
        std::this_thread::yield();
      for (int i = 0; i < kRounds; ++i) {
        shared->AddRef();
        shared->AddRef();
        shared->Release();
        shared->Release();
      }
    });
  }
  go = true;
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(shared->GetRefCount(), 1);
  shared->Release();
  EXPECT_EQ(deletions, 1);
}

// Each of the 4 threads releases one of the 4 references, and only the release that brings the
// count to zero may delete, so deletions must rise by exactly one per round across 200 rounds.
TEST(GThreadSafeRefCount, ExactlyOneOfManyLastReleasesDeletes) {
  std::atomic<int> deletions{0};
  for (int round = 0; round < 200; ++round) {
    auto* shared = new Shared(deletions);
    constexpr int kThreads = 4;
    for (int t = 0; t < kThreads; ++t)
      shared->AddRef();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([shared] { shared->Release(); });
    for (std::thread& thread : threads)
      thread.join();
    ASSERT_EQ(deletions, round + 1);
  }
}
