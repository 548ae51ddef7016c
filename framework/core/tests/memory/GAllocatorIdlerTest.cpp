// Tests of the allocator's idle-time trim.
#include "core/GAllocatorIdler.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/GAllocator.h"
#include "core/GSignal.h"

namespace {

// Counts its own destruction in the caller's int, which shows when SetInstance deletes an
// installed idler.
class CountedIdler : public GAllocatorIdler {
public:
  explicit CountedIdler(int& ioDeleted) : mDeleted(ioDeleted) {}
  ~CountedIdler() override { ++mDeleted; }

private:
  int& mDeleted;
};

class GAllocatorIdlerTest : public ::testing::Test {
protected:
  // A full trim first, so later trims count only the blocks this test cached.
  void SetUp() override { mAlloc->Trim(GAllocator::kNoLimit); }
  // Uninstalls the idler so later tests start without one.
  void TearDown() override { GAllocatorIdler::SetInstance(nullptr); }

  // Leaves inCount cached blocks of 512 bytes.
  void LeaveCachedBlocks(int inCount) {
    // All blocks are taken before any is freed, so they are distinct and inCount of them end up
    // cached.
    std::vector<void*> blocks;
    for (int i = 0; i < inCount; ++i) {
      blocks.push_back(mAlloc->Allocate(512));
    }
    for (void* p : blocks) {
      mAlloc->Free(p, 512);
    }
  }
  // Sending an empty message on kIdleSignalID is how these tests trigger the idler's trim.
  static void SendIdle() { GSignal<GEmptyMessage>::GetSignal(GAllocatorIdler::kIdleSignalID)->Send(GEmptyMessage()); }

  GAllocator* mAlloc = GAllocator::GetInstance();
};

// The idle trim gives back 1000 of the 1001 cached 512-byte blocks, so the following full trim
// returns the single block left, 512 bytes.
TEST_F(GAllocatorIdlerTest, IdleSignalTrimsAtMostOneThousandCachedBlocks) {
  GAllocatorIdler::SetInstance(new GAllocatorIdler);
  LeaveCachedBlocks(1001);
  SendIdle();
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 512u);
}

TEST_F(GAllocatorIdlerTest, SetInstanceDeletesTheInstalledIdlerOnlyWhenReplaced) {
  int deleted = 0;
  CountedIdler* first = new CountedIdler(deleted);
  GAllocatorIdler::SetInstance(first);
  GAllocatorIdler::SetInstance(first);  // the same one again: kept
  EXPECT_EQ(deleted, 0);
  GAllocatorIdler::SetInstance(new CountedIdler(deleted));
  EXPECT_EQ(deleted, 1);
  GAllocatorIdler::SetInstance(nullptr);
  EXPECT_EQ(deleted, 2);

  // With no idler installed the idle signal trims nothing.
  mAlloc->Trim(GAllocator::kNoLimit);  // what the idlers' own storage left free
  LeaveCachedBlocks(3);
  SendIdle();
  // Only the three blocks remain for the full trim: 3 × 512 = 1536 bytes.
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 3u * 512);
}

}  // namespace
