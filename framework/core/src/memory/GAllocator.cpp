// The pooled allocator.
#include "core/GAllocator.h"

#include <exception>

#include "core/GEmptyMessage.h"
#include "core/GException.h"
#include "core/GSignal.h"

namespace {

// Emergency block freed by NewHandler, so the low-memory signal and the trim have memory to work
// with. It is allocated again once the previous handler returns.
char* sReserve = nullptr;
std::new_handler sPreviousHandler = nullptr;
// NewHandler decrements this on entry, and NestingRestore adds it back on every exit. The first
// entry sees 1 and proceeds. If an allocation inside it fails, the re-entry sees 0 and throws
// instead of recursing.
i32 sNesting = 1;

// Touch the instance during static initialisation, before a second thread can exist.
[[maybe_unused]] const GAllocator* const sEarlyInstance = GAllocator::GetInstance();

// Restores the handler's nesting counter on every way out.
struct NestingRestore {
  ~NestingRestore() { ++sNesting; }
};

}  // namespace

GAllocator* GAllocator::sInstance = nullptr;

GAllocator* GAllocator::CreateInstance() {
  sInstance = new GAllocator();
  return sInstance;
}

// Builds one pool per 8-byte size class up to kMaxCellSize, indexed by size / 8, so slot 0 stays
// null. The new handler is installed here, and the previous one is kept for chaining.
GAllocator::GAllocator() : mPools{}, mCached{}, mFreeCounter(0) {
  for (size_t size = 8; size <= kMaxCellSize; size += 8) {
    mPools[size / 8] = new Pool{size, nullptr, nullptr, nullptr};
  }
  sReserve = new char[kReserveSize];
  sPreviousHandler = std::set_new_handler(&GAllocator::NewHandler);
}

// Uses three tiers. Sizes up to kMaxCellSize come from chunk cells, sizes up to kMaxCachedSize
// from a per-size free list, and larger sizes straight from new[]. A request of 0 is treated as 1.
void* GAllocator::Allocate(size_t inSize) {
  // Classify by the size asked for: rounding a size near SIZE_MAX up would wrap to a small class.
  const size_t rounded = inSize > kMaxCachedSize ? inSize : Round(inSize == 0 ? 1 : inSize);
  GMutexLocker lock(mMutex);
  if (rounded <= kMaxCellSize) {
    return AllocateCell(*mPools[rounded / 8]);
  }
  if (rounded <= kMaxCachedSize) {
    // A cached free block stores the next block's address in its own first bytes.
    void*& head = mCached[rounded / 8];
    if (head != nullptr) {
      void* block = head;
      head = *static_cast<void**>(block);
      return block;
    }
    // On a miss the block is allocated at the rounded size, so Free can later cache it in the same
    // class.
    return new char[rounded];
  }
  // Blocks above the cached range are allocated at the exact size and released directly by Free.
  return new char[inSize];
}

inline void* GAllocator::AllocateCell(Pool& ioPool) {
  Chunk* chunk = ioPool.mCurrent;
  // When the current chunk has no free cell, FindOrMakeChunk picks or builds one with at least one
  // free cell.
  if (chunk == nullptr || chunk->mFreeCount == 0) {
    chunk = FindOrMakeChunk(ioPool);
  }
  void* cell = chunk->mFreeList;
  chunk->mFreeList = *static_cast<void**>(cell);
  --chunk->mFreeCount;
  return cell;
}

// Existing chunks are scanned first, and mCurrent is left on the last one visited. Only when every
// chunk is full is a new chunk pushed at the head of the list.
GAllocator::Chunk* GAllocator::FindOrMakeChunk(Pool& ioPool) {
  for (Chunk* c = ioPool.mChunks; c != nullptr; c = c->mNext) {
    ioPool.mCurrent = c;
    if (c->mFreeCount != 0) {
      return c;
    }
  }
  // If the block allocation throws, the chunk header is deleted before the exception goes on.
  Chunk* fresh = new Chunk{nullptr, nullptr, ioPool.mCellSize, 0, 0, nullptr};
  try {
    fresh->mBlock = new char[kChunkSize];
  } catch (...) {
    delete fresh;
    throw;
  }
  // Bytes left over after the last whole cell are never used.
  const u32 count = static_cast<u32>(kChunkSize / ioPool.mCellSize);
  fresh->mCellCount = count;
  fresh->mFreeCount = count;
  char* cell = fresh->mBlock;
  // Threads every cell into a singly linked free list through its first bytes, and the last cell
  // ends the list with null.
  for (u32 i = 0; i + 1 < count; ++i, cell += ioPool.mCellSize) {
    *reinterpret_cast<void**>(cell) = cell + ioPool.mCellSize;
  }
  *reinterpret_cast<void**>(cell) = nullptr;
  fresh->mFreeList = fresh->mBlock;
  fresh->mNext = ioPool.mChunks;
  ioPool.mChunks = fresh;
  ioPool.mCurrent = fresh;
  return fresh;
}

inline void GAllocator::FreeCell(Pool& ioPool, void* inPtr) {
  Chunk* chunk = ioPool.mLastFreed;
  // The chunk of the last free is tried first, which avoids walking the list when consecutive
  // frees land in the same chunk. A pointer found in no chunk is ignored.
  if (chunk == nullptr || !Contains(chunk, inPtr)) {
    chunk = FindChunk(ioPool, inPtr);
    if (chunk == nullptr) {
      return;  // not a cell of this pool: a caller error, left alone
    }
  }
  *static_cast<void**>(inPtr) = chunk->mFreeList;
  chunk->mFreeList = inPtr;
  ++chunk->mFreeCount;
}

GAllocator::Chunk* GAllocator::FindChunk(Pool& ioPool, const void* inPtr) {
  for (Chunk* c = ioPool.mChunks; c != nullptr; c = c->mNext) {
    ioPool.mLastFreed = c;
    if (Contains(c, inPtr)) {
      return c;
    }
  }
  return nullptr;
}

void GAllocator::Free(void* inPtr, size_t inSize) {
  if (inPtr == nullptr) {
    return;
  }
  // The caller must pass the size used in Allocate so the same tier and class are chosen. Any
  // other size sends the pointer to the wrong pool or list.
  const size_t rounded = inSize > kMaxCachedSize ? inSize : Round(inSize == 0 ? 1 : inSize);
  GMutexLocker lock(mMutex);
  if (rounded <= kMaxCellSize) {
    FreeCell(*mPools[rounded / 8], inPtr);
  } else if (rounded <= kMaxCachedSize) {
    void*& head = mCached[rounded / 8];
    *static_cast<void**>(inPtr) = head;
    head = inPtr;
  } else {
    delete[] static_cast<char*>(inPtr);
  }
  // The counter is post-incremented, so a full trim runs on the free that finds it already at
  // kPeriodicTrimFrees, once per kPeriodicTrimFrees + 1 frees after a reset.
  if (mFreeCounter++ >= kPeriodicTrimFrees) {
    mFreeCounter = 0;
    Trim(kNoLimit);
  }
}

// Releases cached blocks first, from the largest class down, and only these count toward
// inMaxBlocks. It then releases every chunk whose cells are all free, with no limit. The return
// value is the number of bytes freed.
u64 GAllocator::Trim(u32 inMaxBlocks) {
  GMutexLocker lock(mMutex);
  u64 released = 0;
  u32 count = 0;
  if (inMaxBlocks == 0) {
    return 0;  // a limit of no blocks is reached before the first one
  }
  for (size_t size = kMaxCachedSize; size > kMaxCellSize; size -= 8) {
    void*& head = mCached[size / 8];
    while (head != nullptr) {
      void* block = head;
      head = *static_cast<void**>(block);
      delete[] static_cast<char*>(block);
      released += size;
      if (inMaxBlocks != kNoLimit && ++count >= inMaxBlocks) {
        return released;
      }
    }
  }
  for (size_t size = 8; size <= kMaxCellSize; size += 8) {
    Pool& pool = *mPools[size / 8];
    Chunk** link = &pool.mChunks;
    while (*link != nullptr) {
      Chunk* chunk = *link;
      if (chunk->mFreeCount != chunk->mCellCount) {
        link = &chunk->mNext;
        continue;
      }
      *link = chunk->mNext;
      delete[] chunk->mBlock;
      delete chunk;
      released += kChunkSize;
      // The cached chunk pointers are cleared because they may name the chunk just deleted.
      pool.mCurrent = nullptr;
      pool.mLastFreed = nullptr;
    }
  }
  return released;
}

void GAllocator::IdleTrim() {
  GMutexLocker lock(mMutex);
  // Frees at most 1000 cached blocks per idle signal, plus every empty chunk.
  Trim(1000);
}

void GAllocator::SetFreeCounterForTesting(u32 inValue) {
  GMutexLocker lock(mMutex);
  mFreeCounter = inValue;
}

u32 GAllocator::GetChunkCountForTesting(size_t inCellSize) {
  GMutexLocker lock(mMutex);
  u32 count = 0;
  for (const Chunk* c = mPools[Round(inCellSize) / 8]->mChunks; c != nullptr; c = c->mNext) {
    ++count;
  }
  return count;
}

std::new_handler GAllocator::SetPreviousHandlerForTesting(std::new_handler inHandler) {
  const std::new_handler old = sPreviousHandler;
  sPreviousHandler = inHandler;
  return old;
}

bool GAllocator::HasReserveForTesting() { return sReserve != nullptr; }

i32 GAllocator::GetNestingCounterForTesting() { return sNesting; }

// Runs these steps in order: free the reserve, send the low-memory signal, trim everything, then
// chain to the previous handler. With no previous handler it throws GMemoryException. If the
// previous handler returns, the reserve is rebuilt before operator new retries.
void GAllocator::NewHandler() {
  const i32 before = sNesting--;
  NestingRestore restore;
  if (before <= 0) {
    throw GMemoryException();
  }
  GAllocator* allocator = GetInstance();
  delete[] sReserve;
  sReserve = nullptr;
  GSignal<GEmptyMessage>::GetSignal(kLowMemorySignalID)->Send(GEmptyMessage());
  allocator->Trim(kNoLimit);
  if (sPreviousHandler == nullptr) {
    throw GMemoryException();
  }
  try {
    sPreviousHandler();
  } catch (const std::bad_alloc&) {
    throw GMemoryException();  // the previous handler could not help either; anything else passes through
  }
  sReserve = new char[kReserveSize];
}

// Routing through the allocator needs the sized delete below, so Free gets the same size.
void* GFastAllocatable::operator new(size_t inSize) { return GAllocator::GetInstance()->Allocate(inSize); }

// operator delete is noexcept, so an exception from Free ends the program instead of escaping.
void GFastAllocatable::operator delete(void* inPtr, size_t inSize) noexcept {
  try {
    GAllocator::GetInstance()->Free(inPtr, inSize);
  } catch (...) {
    std::terminate();
  }
}
