// The framework's pooled allocator for small and medium blocks, and the base of classes that use it.
#pragma once

#include <cstddef>
#include <new>

#include "core/GMutex.h"
#include "core/GTypes.h"

// Process-wide allocator. Blocks of 1..128 bytes come from 16 pools of fixed-size cells carved out of 1 MB
// chunks; blocks of 129..2048 bytes are recycled through 240 per-size LIFO lists; larger blocks are plain
// new[]. There is no per-block header: a block must be freed with exactly the size it was allocated with.
// Every operation holds the instance's recursive mutex. The instance is made on first use and never destroyed;
// it installs the process's new-handler, which keeps a 10 MB emergency reserve.
class GAllocator {
public:
  static constexpr size_t kChunkSize = 1048576;
  static constexpr size_t kMaxCellSize = 128;
  static constexpr size_t kMaxCachedSize = 2048;
  static constexpr size_t kReserveSize = 10485760;
  static constexpr u32 kNoLimit = 0xFFFFFFFF;
  static constexpr u32 kPeriodicTrimFrees = 10000000;
  // The signal (GEmptyMessage) that the new-handler sends when memory runs out.
  static constexpr u32 kLowMemorySignalID = 102;

  // The instance; the first call creates it.
  static GAllocator* GetInstance() { return sInstance != nullptr ? sInstance : CreateInstance(); }

  // A block of at least inSize bytes (0 is served like 1). Throws GMemoryException when memory runs out.
  void* Allocate(size_t inSize);
  // Gives back a block allocated with inSize; a null inPtr does nothing.
  void Free(void* inPtr, size_t inSize);
  // Releases cached blocks, largest size first (at most inMaxBlocks of them unless kNoLimit) and, when the
  // limit was not reached, every chunk with no cell in use; returns the bytes given back to the system.
  u64 Trim(u32 inMaxBlocks);
  // Trim with a limit of 1000.
  void IdleTrim();

  // The process's new-handler while the allocator exists: releases the reserve, sends the low-memory signal
  // (kLowMemorySignalID), trims everything and chains to the previous handler; throws GMemoryException when
  // nothing helps.
  static void NewHandler();

  // Test access: the number of frees since the last periodic trim.
  u32 GetFreeCounterForTesting() const { return mFreeCounter; }
  void SetFreeCounterForTesting(u32 inValue);
  // Test access: the number of chunks of the pool that serves inCellSize (1..128).
  u32 GetChunkCountForTesting(size_t inCellSize);
  // Test access: replaces the kept previous new-handler and returns the one it replaced.
  static std::new_handler SetPreviousHandlerForTesting(std::new_handler inHandler);
  // Test access: whether the emergency reserve is held, and the handler's nesting counter.
  static bool HasReserveForTesting();
  static i32 GetNestingCounterForTesting();

  GAllocator(const GAllocator&) = delete;
  GAllocator& operator=(const GAllocator&) = delete;

private:
  struct Chunk {
    char* mBlock;
    void* mFreeList;
    u64 mCellSize;
    u32 mFreeCount;
    u32 mCellCount;
    Chunk* mNext;
  };
  struct Pool {
    u64 mCellSize;
    Chunk* mChunks;
    Chunk* mCurrent;
    Chunk* mLastFreed;
  };

  GAllocator();
  ~GAllocator() = delete;
  static GAllocator* CreateInstance();

  static GAllocator* sInstance;

  void* AllocateCell(Pool& ioPool);
  void FreeCell(Pool& ioPool, void* inPtr);
  // The slow paths: the first chunk of the list with a free cell (walked from the head, each visited chunk
  // becoming the current one) or a new chunk at the head; the chunk holding inPtr (each visited chunk becoming
  // the last freed-into one), or null.
  static Chunk* FindOrMakeChunk(Pool& ioPool);
  static Chunk* FindChunk(Pool& ioPool, const void* inPtr);
  static bool Contains(const Chunk* inChunk, const void* inPtr) {
    const char* p = static_cast<const char*>(inPtr);
    return inChunk->mBlock <= p && p < inChunk->mBlock + kChunkSize;
  }

  static size_t Round(size_t inSize) { return (inSize + 7) & ~static_cast<size_t>(7); }

  GMutex mMutex;
  Pool* mPools[kMaxCellSize / 8 + 1];
  void* mCached[kMaxCachedSize / 8 + 1];
  u32 mFreeCounter;
};

// Base of classes whose objects live in the pooled allocator.
class GFastAllocatable {
public:
  static void* operator new(size_t inSize);
  // Sized release; an exception inside it ends the process.
  static void operator delete(void* inPtr, size_t inSize) noexcept;
};
