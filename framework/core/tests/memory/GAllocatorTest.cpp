// Tests of the pooled allocator.
//
// The allocator is one per process and other code in this executable may hold blocks of it, so every test
// starts with a full trim (which only gives back memory nobody uses) and then looks at what it did itself:
// chunk counts and byte counts are deltas, and chunks are filled completely before their order is checked.
#include "core/GAllocator.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GEmptyMessage.h"
#include "core/GException.h"
#include "core/GReceiver.h"
#include "testing/ChildProcess.h"

namespace {

size_t RoundUp8(size_t inSize) { return (inSize + 7) / 8 * 8; }

class GAllocatorTest : public ::testing::Test {
protected:
  void SetUp() override { mAlloc->Trim(GAllocator::kNoLimit); }

  // Takes cells of inCellSize until the pool makes a new chunk, then fills that chunk completely. Returns the
  // new chunk's cells in the order they were handed out; cells taken from older chunks on the way go back.
  std::vector<void*> FillNewChunk(size_t inCellSize) {
    const u32 before = mAlloc->GetChunkCountForTesting(inCellSize);
    std::vector<void*> older;
    void* first = mAlloc->Allocate(inCellSize);
    while (mAlloc->GetChunkCountForTesting(inCellSize) == before) {
      older.push_back(first);
      first = mAlloc->Allocate(inCellSize);
    }
    for (void* p : older) {
      mAlloc->Free(p, inCellSize);
    }
    std::vector<void*> cells{first};
    const size_t count = GAllocator::kChunkSize / RoundUp8(inCellSize);
    while (cells.size() < count) {
      cells.push_back(mAlloc->Allocate(inCellSize));
    }
    return cells;
  }

  void FreeAll(const std::vector<void*>& inBlocks, size_t inSize) {
    for (void* p : inBlocks) {
      mAlloc->Free(p, inSize);
    }
  }

  GAllocator* mAlloc = GAllocator::GetInstance();
};

TEST(GAllocator, FreedCellIsHandedOutNext) {
  GAllocator* a = GAllocator::GetInstance();
  void* p = a->Allocate(24);
  a->Free(p, 24);
  EXPECT_EQ(a->Allocate(24), p);
  a->Free(p, 24);
}

// --- Size classes -------------------------------------------------------------------------------------------

struct SharingCase {
  const char* name;
  size_t first;   // allocated and freed
  size_t second;  // allocated next
  bool sameBlock;
};
void PrintTo(const SharingCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class GAllocatorSizeClassTest : public GAllocatorTest, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(GAllocatorSizeClassTest, FreedBlockServesExactlyItsClass) {
  const SharingCase& c = GetParam();
  void* p = mAlloc->Allocate(c.first);
  mAlloc->Free(p, c.first);
  void* q = mAlloc->Allocate(c.second);
  EXPECT_EQ(p == q, c.sameBlock);
  mAlloc->Free(q, c.second);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, GAllocatorSizeClassTest,
                         ::testing::Values(SharingCase{"ZeroIsTheEightByteClass", 0, 8, true},
                                           SharingCase{"OneAndEightShareACell", 8, 1, true},
                                           SharingCase{"NineIsTheNextCellClass", 8, 9, false},
                                           SharingCase{"121And128ShareACell", 128, 121, true},
                                           SharingCase{"129And136ShareACachedBlock", 136, 129, true},
                                           SharingCase{"137IsTheNextCachedClass", 136, 137, false},
                                           SharingCase{"2041And2048ShareACachedBlock", 2048, 2041, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CachedBytesCase {
  const char* name;
  size_t size;
  u64 trimmedBytes;  // what a full trim gives back once the block is freed
};
void PrintTo(const CachedBytesCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class GAllocatorCachedBytesTest : public GAllocatorTest, public ::testing::WithParamInterface<CachedBytesCase> {};

TEST_P(GAllocatorCachedBytesTest, FullTrimReturnsTheRoundedSizeOfACachedBlock) {
  const CachedBytesCase& c = GetParam();
  void* p = mAlloc->Allocate(c.size);
  std::memset(p, 0xA5, c.size);  // the whole requested size is usable
  mAlloc->Free(p, c.size);
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), c.trimmedBytes);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, GAllocatorCachedBytesTest,
                         ::testing::Values(CachedBytesCase{"Size129IsCachedAs136", 129, 136},
                                           CachedBytesCase{"Size2048IsCached", 2048, 2048},
                                           CachedBytesCase{"Size2049IsAPlainBlock", 2049, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Chunks, hints and reuse --------------------------------------------------------------------------------

TEST_F(GAllocatorTest, NewChunkIsThreadedInAddressOrder) {
  const std::vector<void*> cells = FillNewChunk(24);
  ASSERT_EQ(cells.size(), 43690u);
  for (size_t k = 0; k < cells.size(); ++k) {
    ASSERT_EQ(cells[k], static_cast<char*>(cells[0]) + 24 * k) << "cell " << k;
  }
  FreeAll(cells, 24);
}

TEST_F(GAllocatorTest, NewChunkGoesToTheHeadAndTheCurrentChunkIsPreferred) {
  const u32 before = mAlloc->GetChunkCountForTesting(24);
  const std::vector<void*> a = FillNewChunk(24);
  const std::vector<void*> b = FillNewChunk(24);
  const std::vector<void*> c = FillNewChunk(24);
  EXPECT_EQ(mAlloc->GetChunkCountForTesting(24), before + 3);

  // c is the current chunk. A cell freed into it wins over cells freed later into older chunks.
  mAlloc->Free(c[3], 24);
  mAlloc->Free(a[5], 24);
  mAlloc->Free(b[7], 24);
  EXPECT_EQ(mAlloc->Allocate(24), c[3]);
  // With c full the walk starts at the head of the list, newest first: b before a.
  EXPECT_EQ(mAlloc->Allocate(24), b[7]);
  EXPECT_EQ(mAlloc->Allocate(24), a[5]);

  FreeAll(a, 24);
  FreeAll(b, 24);
  FreeAll(c, 24);
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 3 * GAllocator::kChunkSize);
  EXPECT_EQ(mAlloc->GetChunkCountForTesting(24), before);
}

TEST_F(GAllocatorTest, FreedBlocksAreHandedOutLastInFirstOut) {
  const std::vector<void*> cells = FillNewChunk(24);
  mAlloc->Free(cells[10], 24);
  mAlloc->Free(cells[20], 24);
  EXPECT_EQ(mAlloc->Allocate(24), cells[20]);
  EXPECT_EQ(mAlloc->Allocate(24), cells[10]);
  FreeAll(cells, 24);

  void* x = mAlloc->Allocate(1000);
  void* y = mAlloc->Allocate(1000);
  mAlloc->Free(x, 1000);
  mAlloc->Free(y, 1000);
  EXPECT_EQ(mAlloc->Allocate(1000), y);
  EXPECT_EQ(mAlloc->Allocate(1000), x);
  mAlloc->Free(x, 1000);
  mAlloc->Free(y, 1000);
}

struct SmallObject : GFastAllocatable {
  char mData[40];
};

TEST_F(GAllocatorTest, FastAllocatableObjectsLiveInThePools) {
  SmallObject* o = new SmallObject;
  const auto at = reinterpret_cast<std::uintptr_t>(o);
  delete o;
  void* p = mAlloc->Allocate(sizeof(SmallObject));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p), at);  // the cell deleted last is handed out next
  mAlloc->Free(p, sizeof(SmallObject));
}

// --- Trim -----------------------------------------------------------------------------------------------------

struct TrimCase {
  const char* name;
  std::vector<std::pair<size_t, u32>> cached;  // (size, count) freed before the trim
  u32 limit;
  u64 firstTrim;        // bytes the trim under test gives back
  bool releasesChunks;  // whether it also released the free chunk
};
void PrintTo(const TrimCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class GAllocatorTrimTest : public GAllocatorTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(GAllocatorTrimTest, ReleasesLargestCachedFirstAndChunksOnlyBelowTheLimit) {
  const TrimCase& c = GetParam();
  FreeAll(FillNewChunk(40), 40);  // one chunk with no cell in use
  const u32 chunks = mAlloc->GetChunkCountForTesting(40);
  u64 total = GAllocator::kChunkSize;
  for (const auto& [size, count] : c.cached) {
    std::vector<void*> blocks;
    for (u32 i = 0; i < count; ++i) {
      blocks.push_back(mAlloc->Allocate(size));
    }
    FreeAll(blocks, size);
    total += u64{count} * RoundUp8(size);
  }

  EXPECT_EQ(mAlloc->Trim(c.limit), c.firstTrim);
  EXPECT_EQ(mAlloc->GetChunkCountForTesting(40), c.releasesChunks ? chunks - 1 : chunks);
  // Whatever is left goes with a full trim; the hints of the released chunk must be gone with it.
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), total - c.firstTrim);
  mAlloc->Free(mAlloc->Allocate(40), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, GAllocatorTrimTest,
    ::testing::Values(
        TrimCase{
            "MoreBlocksThanTheLimit", {{136, 500}, {1024, 500}, {2048, 500}}, 1000, 500 * 2048 + 500 * 1024, false},
        TrimCase{"ExactlyTheLimit", {{1024, 500}, {2048, 500}}, 1000, 500 * 2048 + 500 * 1024, false},
        TrimCase{"FewerBlocksThanTheLimit", {{136, 10}}, 1000, 10 * 136 + GAllocator::kChunkSize, true},
        TrimCase{"NoLimit",
                 {{129, 500}, {1024, 500}, {2048, 500}},
                 GAllocator::kNoLimit,
                 500 * 136 + 500 * 1024 + 500 * 2048 + GAllocator::kChunkSize,
                 true},
        TrimCase{"ZeroLimitReleasesNothing", {{136, 10}}, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GAllocatorTest, IdleTrimReleasesAtMostOneThousandCachedBlocks) {
  std::vector<void*> blocks;
  for (int i = 0; i < 1001; ++i) {
    blocks.push_back(mAlloc->Allocate(512));
  }
  FreeAll(blocks, 512);
  mAlloc->IdleTrim();
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 512u);
}

TEST_F(GAllocatorTest, EveryTenMillionAndFirstFreeTrimsEverything) {
  void* cached = mAlloc->Allocate(2048);
  void* other = mAlloc->Allocate(1024);
  mAlloc->Free(cached, 2048);
  mAlloc->SetFreeCounterForTesting(GAllocator::kPeriodicTrimFrees - 1);

  mAlloc->Free(other, 1024);
  EXPECT_EQ(mAlloc->GetFreeCounterForTesting(), GAllocator::kPeriodicTrimFrees);
  EXPECT_EQ(mAlloc->Allocate(2048), cached);  // nothing was trimmed yet

  mAlloc->Free(cached, 2048);
  EXPECT_EQ(mAlloc->GetFreeCounterForTesting(), 0u);
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 0u);  // both blocks went with the periodic trim
}

TEST_F(GAllocatorTest, NullFreesAreNotCounted) {
  mAlloc->SetFreeCounterForTesting(7);
  mAlloc->Free(nullptr, 24);
  mAlloc->Free(nullptr, 1000);
  mAlloc->Free(nullptr, 5000);
  EXPECT_EQ(mAlloc->GetFreeCounterForTesting(), 7u);
}

// --- Out of memory --------------------------------------------------------------------------------------------

int sLowMemoryCalls = 0;
bool sNestInSignal = false;
bool sNestedThrewAtOnce = false;
i32 sNestingInSignal = 0;
int sPreviousCalls = 0;

// Counts the low-memory signal; optionally runs out of memory again while it is being sent.
class LowMemoryWatcher : public GReceiver<GEmptyMessage> {
public:
  LowMemoryWatcher() { Subscribe(GAllocator::kLowMemorySignalID); }
  void Receive(u32, const GEmptyMessage&) override {
    ++sLowMemoryCalls;
    sNestingInSignal = GAllocator::GetNestingCounterForTesting();
    if (sNestInSignal) {
      try {
        GAllocator::NewHandler();
      } catch (const GMemoryException& e) {
        sNestedThrewAtOnce = e.GetCode() == 2451;
      }
    }
  }
};

void PreviousReturns() { ++sPreviousCalls; }
void PreviousThrowsBadAlloc() {
  ++sPreviousCalls;
  throw std::bad_alloc();
}
void PreviousThrowsOther() {
  ++sPreviousCalls;
  throw std::runtime_error("previous");
}

class GAllocatorNewHandlerTest : public GAllocatorTest {
protected:
  void SetUp() override {
    GAllocatorTest::SetUp();
    sLowMemoryCalls = 0;
    sNestInSignal = false;
    sNestedThrewAtOnce = false;
    sPreviousCalls = 0;
    mWatcher = std::make_unique<LowMemoryWatcher>();
    mKept = GAllocator::SetPreviousHandlerForTesting(nullptr);
  }
  void TearDown() override {
    mWatcher.reset();
    if (!GAllocator::HasReserveForTesting()) {  // let the handler itself take a new reserve
      GAllocator::SetPreviousHandlerForTesting(&PreviousReturns);
      GAllocator::NewHandler();
    }
    GAllocator::SetPreviousHandlerForTesting(mKept);
  }

  // A cached block that the handler's trim must give back.
  void LeaveCachedBlock() { mAlloc->Free(mAlloc->Allocate(2048), 2048); }

  std::new_handler mKept = nullptr;
  std::unique_ptr<LowMemoryWatcher> mWatcher;
};

enum class Outcome { kReturns, kMemoryException, kOtherException };

struct HandlerCase {
  const char* name;
  std::new_handler previous;
  Outcome outcome;
};
void PrintTo(const HandlerCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class GAllocatorHandlerChainTest : public GAllocatorNewHandlerTest,
                                   public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(GAllocatorHandlerChainTest, ReleasesReserveSignalsTrimsAndChains) {
  const HandlerCase& c = GetParam();
  GAllocator::SetPreviousHandlerForTesting(c.previous);
  LeaveCachedBlock();
  ASSERT_TRUE(GAllocator::HasReserveForTesting());

  Outcome got = Outcome::kReturns;
  try {
    GAllocator::NewHandler();
  } catch (const GMemoryException& e) {
    got = Outcome::kMemoryException;
    EXPECT_EQ(e.GetCode(), 2451u);
    EXPECT_NE(dynamic_cast<const std::bad_alloc*>(&e), nullptr);
  } catch (const std::runtime_error&) {
    got = Outcome::kOtherException;
  }
  EXPECT_EQ(got, c.outcome);
  EXPECT_EQ(sLowMemoryCalls, 1);
  EXPECT_EQ(sNestingInSignal, 0);
  EXPECT_EQ(sPreviousCalls, c.previous != nullptr ? 1 : 0);
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 0u);  // everything was trimmed
  // Only a previous handler that helped leads to a new reserve.
  EXPECT_EQ(GAllocator::HasReserveForTesting(), c.outcome == Outcome::kReturns);
  EXPECT_EQ(GAllocator::GetNestingCounterForTesting(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    PreviousHandlers, GAllocatorHandlerChainTest,
    ::testing::Values(HandlerCase{"NoPreviousHandler", nullptr, Outcome::kMemoryException},
                      HandlerCase{"PreviousReturns", &PreviousReturns, Outcome::kReturns},
                      HandlerCase{"PreviousThrowsBadAlloc", &PreviousThrowsBadAlloc, Outcome::kMemoryException},
                      HandlerCase{"PreviousThrowsSomethingElse", &PreviousThrowsOther, Outcome::kOtherException}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GAllocatorNewHandlerTest, SecondEventFindsNoReserveAndStillTrimsAndThrows) {
  EXPECT_THROW(GAllocator::NewHandler(), GMemoryException);
  ASSERT_FALSE(GAllocator::HasReserveForTesting());
  LeaveCachedBlock();
  EXPECT_THROW(GAllocator::NewHandler(), GMemoryException);
  EXPECT_EQ(sLowMemoryCalls, 2);
  EXPECT_EQ(mAlloc->Trim(GAllocator::kNoLimit), 0u);
  EXPECT_EQ(GAllocator::GetNestingCounterForTesting(), 1);
}

TEST_F(GAllocatorNewHandlerTest, NestedOutOfMemoryThrowsAtOnce) {
  sNestInSignal = true;
  EXPECT_THROW(GAllocator::NewHandler(), GMemoryException);
  EXPECT_TRUE(sNestedThrewAtOnce);
  EXPECT_EQ(sLowMemoryCalls, 1);  // the nested call did not get as far as the signal
  EXPECT_EQ(GAllocator::GetNestingCounterForTesting(), 1);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Exit codes of the child below.
enum ChildResult {
  kChildOk = 0,
  kChildNoException = 10,
  kChildWrongException,
  kChildReserveKept,
  kChildSignalCount,
};

int RunOutOfMemoryChild() {
  alarm(30);  // the time limit of the child
  sLowMemoryCalls = 0;
  LowMemoryWatcher watcher;
  GAllocator::SetPreviousHandlerForTesting(nullptr);
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) {
      pages = 0;
    }
    std::fclose(f);
  }
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64u << 20);
  const rlimit rl{limit, limit};
  setrlimit(RLIMIT_AS, &rl);
  GAllocator* alloc = GAllocator::GetInstance();
  for (int event = 1; event <= 2; ++event) {
    try {
      for (int i = 0; i < 1000; ++i) {
        alloc->Allocate(1 << 20);  // kept: the point is to run out
      }
      return kChildNoException;
    } catch (const GMemoryException& e) {
      if (e.GetCode() != 2451) {
        return kChildWrongException;
      }
    } catch (...) {
      return kChildWrongException;
    }
    if (GAllocator::HasReserveForTesting()) {
      return kChildReserveKept;
    }
    if (sLowMemoryCalls != event) {
      return kChildSignalCount;
    }
  }
  return kChildOk;
}

TEST(GAllocatorOutOfMemory, RealExhaustionEndsInMemoryExceptionTwice) {
  if (kUnderAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any RLIMIT_AS the child could set";
  }
  testsupport::ChildProcess child(RunOutOfMemoryChild);
  ASSERT_GT(child.GetPid(), 0);
  const int code = child.Wait();
  ASSERT_NE(code, -1) << "child ended by signal " << child.GetEndSignal() << " or outlived its time limit";
  EXPECT_EQ(code, kChildOk);
}

// --- Random use against a reference ---------------------------------------------------------------------------

// Allocates and frees random sizes of every class, fills each block with its own byte and checks on free that
// it is intact, and that no block handed out overlaps a live one. Returns a description of the first fault.
std::string RunRandomUse(u32 inSeed, int inSteps) {
  GAllocator* alloc = GAllocator::GetInstance();
  std::mt19937 rng(inSeed);
  struct Block {
    size_t size;
    unsigned char fill;
  };
  std::map<std::uintptr_t, Block> live;
  std::vector<std::uintptr_t> order;
  auto randomSize = [&rng]() -> size_t {
    switch (rng() % 3) {
      case 0:
        return 1 + rng() % 128;
      case 1:
        return 129 + rng() % (2048 - 128);
      default:
        return 2049 + rng() % 3000;
    }
  };
  std::string fault;
  for (int step = 0; step < inSteps && fault.empty(); ++step) {
    if (order.empty() || (order.size() < 3000 && rng() % 5 < 3)) {
      const size_t size = randomSize();
      unsigned char* p = static_cast<unsigned char*>(alloc->Allocate(size));
      const auto at = reinterpret_cast<std::uintptr_t>(p);
      auto next = live.lower_bound(at);
      if (next != live.end() && at + size > next->first) {
        fault = "block overlaps the live block after it at step " + std::to_string(step);
      } else if (next != live.begin() && std::prev(next)->first + std::prev(next)->second.size > at) {
        fault = "block overlaps the live block before it at step " + std::to_string(step);
      }
      const auto fill = static_cast<unsigned char>(rng());
      std::memset(p, fill, size);
      live[at] = Block{size, fill};
      order.push_back(at);
    } else {
      const size_t index = rng() % order.size();
      const std::uintptr_t at = order[index];
      order[index] = order.back();
      order.pop_back();
      const Block block = live[at];
      live.erase(at);
      const unsigned char* p = reinterpret_cast<const unsigned char*>(at);
      for (size_t i = 0; i < block.size && fault.empty(); ++i) {
        if (p[i] != block.fill) {
          fault = "live block changed at byte " + std::to_string(i) + ", step " + std::to_string(step);
        }
      }
      alloc->Free(reinterpret_cast<void*>(at), block.size);
    }
  }
  for (const auto& [at, block] : live) {
    alloc->Free(reinterpret_cast<void*>(at), block.size);
  }
  return fault;
}

TEST(GAllocatorRandom, LiveBlocksNeverOverlapAndKeepTheirContents) {
  for (u32 seed : {1u, 77u, 20261216u}) {
    EXPECT_EQ(RunRandomUse(seed, 40000), "") << "seed " << seed;
  }
}

TEST(GAllocatorRandom, FourThreadsNeverShareABlock) {
  std::string faults[4];
  std::vector<std::thread> threads;
  for (u32 t = 0; t < 4; ++t) {
    threads.emplace_back([t, &faults] { faults[t] = RunRandomUse(1000 + t, 40000); });
  }
  for (std::thread& th : threads) {
    th.join();
  }
  for (u32 t = 0; t < 4; ++t) {
    EXPECT_EQ(faults[t], "") << "thread " << t << ", seed " << 1000 + t;
  }
}

}  // namespace
