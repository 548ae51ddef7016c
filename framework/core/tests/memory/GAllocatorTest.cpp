// Tests of the pooled allocator.
#include <gtest/gtest.h>

#include "core/GAllocator.h"

TEST(GAllocator, FreedCellIsHandedOutNext) {
  GAllocator* a = GAllocator::GetInstance();
  void* p = a->Allocate(24);
  a->Free(p, 24);
  EXPECT_EQ(a->Allocate(24), p);
  a->Free(p, 24);
}
