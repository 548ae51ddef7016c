// The shared block: counted holds of its lock, the cursor and the typed reads and writes.
#include "pplink/GIPSharedMemory.h"

#include <algorithm>

#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCModule.h"
#include "pplink/PUNIXIPSharedMemoryImp.h"

namespace {

constexpr u32 kDataPrefix = 2;
constexpr u32 kLockPrefix = 3;
// How often an open starts again on the lock that its name gives now, when the lock it attached to lost its name
// meanwhile, before it gives up with 40167.
constexpr int kNamedLockTries = 3;

GIPCIdentifier MakeDataIdentifier(const GBuffer& inBlockName) {
  return GIPCIdentifier(GIPCModule::GetObjectPrefix(kDataPrefix)) + GIPCIdentifier(inBlockName);
}

// Holds the block's lock for one scope.
class BlockHold {
public:
  explicit BlockHold(GIPSharedMemory& inBlock) : mBlock(inBlock) { mBlock.Lock(); }
  // Takes over the hold the caller has just taken.
  enum Adopt { kAdopt };
  BlockHold(GIPSharedMemory& inBlock, Adopt) : mBlock(inBlock) {}
  ~BlockHold() { mBlock.Unlock(); }
  BlockHold(const BlockHold&) = delete;
  BlockHold& operator=(const BlockHold&) = delete;

private:
  GIPSharedMemory& mBlock;
};

}  // namespace

GIPSharedMemory::GIPSharedMemory(const GBuffer& inSessionName, const GBuffer& inBlockName, i32 inOwnerPid)
    : mCursor(0), mLockCount(0), mMutex(kLockPrefix, inBlockName, inOwnerPid), mSegment(nullptr) {
  LockNamed();
  BlockHold hold(*this, BlockHold::kAdopt);
  mSegment = new PUNIXIPSharedMemoryImp(inSessionName, MakeDataIdentifier(inBlockName), inOwnerPid);
}

GIPSharedMemory::GIPSharedMemory(const GBuffer& inSessionName, const GBuffer& inBlockName, u32 inUserSize,
                                 bool& outCreated, bool inStayLocked, i32 inOwnerPid)
    : mCursor(0), mLockCount(0), mMutex(kLockPrefix, inBlockName, inOwnerPid), mSegment(nullptr) {
  LockNamed();
  BlockHold hold(*this, BlockHold::kAdopt);
  mSegment =
      new PUNIXIPSharedMemoryImp(inSessionName, MakeDataIdentifier(inBlockName), inUserSize, outCreated, inOwnerPid);
  if (inStayLocked)
    Lock();
}

GIPSharedMemory::~GIPSharedMemory() {
  if (mSegment != nullptr) {
    bool locked = false;
    GConsumeError("a lock that cannot be taken does not stop the close", [&] {
      Lock();
      locked = true;
    });
    if (!locked)
      CloseWithoutLock();
    delete mSegment;
  }
  mLockCount = 0;
  if (mMutex.IsLocked()) {
    mMutex.Unlock();
    mMutex.SetLocked(false);
  }
}

void GIPSharedMemory::Lock() {
  if (mLockCount == 0) {
    mMutex.Lock();
    mMutex.SetLocked(true);
    // A process that resizes the data segment under the lock is seen here, before anything touches it.
    if (mSegment != nullptr && !mSegment->IsWhole()) {
      mMutex.Unlock();
      mMutex.SetLocked(false);
      throw GSimpleException(GIPCError::kMapFailed);
    }
  }
  ++mLockCount;
}

void GIPSharedMemory::CloseWithoutLock() {
  if (mSegment == nullptr)
    return;
  // Without the lock the attach list is not this process's to change: the segment is only closed, and its entry
  // goes with the next sweep after this process has ended.
  mSegment->Close();
  delete mSegment;
  mSegment = nullptr;
}

void GIPSharedMemory::LockNamed() {
  for (int tries = 1;; ++tries) {
    Lock();
    // A lock whose name was removed after this object attached to it (as left over by an ended process, while
    // the block had no data yet) is no longer the one other processes take.
    if (mMutex.IsNamed())
      return;
    Unlock();
    if (tries == kNamedLockTries)
      throw GSimpleException(GIPCError::kMapFailed);
    mMutex.Reattach();
  }
}

void GIPSharedMemory::Unlock() {
  if (mLockCount == 0)
    return;
  if (--mLockCount > 0)
    return;
  mMutex.Unlock();
  mMutex.SetLocked(false);
}

i32 GIPSharedMemory::GetUserSize() {
  BlockHold hold(*this);
  return mSegment->GetUserSize();
}

i32 GIPSharedMemory::ReadRaw(void* outData, i32 inSize) {
  BlockHold hold(*this);
  const i64 left = GetBytesLeft();
  if (left <= 0 || inSize <= 0)
    return 0;
  const i32 count = static_cast<i32>(std::min<i64>(left, inSize));
  mSegment->ReadAt(static_cast<i32>(mCursor), outData, count);
  mCursor += static_cast<u32>(count);
  return count;
}

i32 GIPSharedMemory::WriteRaw(const void* inData, i32 inSize) {
  BlockHold hold(*this);
  const i64 left = GetBytesLeft();
  if (left <= 0 || inSize <= 0)
    return 0;
  const i32 count = static_cast<i32>(std::min<i64>(left, inSize));
  mSegment->WriteAt(static_cast<i32>(mCursor), inData, count);
  mCursor += static_cast<u32>(count);
  return count;
}

i32 GIPSharedMemory::ReadBytes(GBuffer& outBytes, i32 inSize) {
  BlockHold hold(*this);
  if (inSize <= 0) {
    outBytes.SetLength(0);
    return 0;
  }
  outBytes.Reserve(inSize);
  const i32 count = ReadRaw(outBytes.GetWritableData(), inSize);
  outBytes.SetLength(count);
  return count;
}

i32 GIPSharedMemory::WriteBytes(const GBuffer& inBytes) {
  BlockHold hold(*this);
  if (inBytes.IsEmpty())
    return 0;
  return WriteRaw(inBytes.mData, inBytes.mLength);
}

void GIPSharedMemory::ReadUInt32(u32& outValue) {
  BlockHold hold(*this);
  const u32 cursor = mCursor;
  if (GetBytesLeft() < 4)
    throw GSimpleException(GIPCError::kNoDataToRead);
  u32 value = 0;
  if (ReadRaw(&value, 4) < 4) {
    mCursor = cursor;
    throw GSimpleException(GIPCError::kReadFailed);
  }
  outValue = value;
}

void GIPSharedMemory::WriteUInt32(const u32& inValue) {
  BlockHold hold(*this);
  const u32 cursor = mCursor;
  if (GetBytesLeft() < 4)
    throw GSimpleException(GIPCError::kNoSpaceToWrite);
  if (WriteRaw(&inValue, 4) < 4) {
    mCursor = cursor;
    throw GSimpleException(GIPCError::kWriteFailed);
  }
}

void GIPSharedMemory::WriteSizedBytes(const GBuffer& inBytes) {
  BlockHold hold(*this);
  const u32 cursor = mCursor;
  const i32 length = inBytes.IsEmpty() ? 0 : inBytes.mLength;
  if (GetBytesLeft() < 4 + static_cast<i64>(length))
    throw GSimpleException(GIPCError::kNoSpaceToWrite);
  WriteUInt32(static_cast<u32>(length));
  if (WriteBytes(inBytes) < length) {
    mCursor = cursor;
    throw GSimpleException(GIPCError::kWriteFailed);
  }
}

void GIPSharedMemory::ReadSizedBytes(GBuffer& outBytes) {
  BlockHold hold(*this);
  const u32 cursor = mCursor;
  u32 length = 0;
  ReadUInt32(length);
  if (GetBytesLeft() < static_cast<i64>(length)) {
    mCursor = cursor;
    throw GSimpleException(GIPCError::kNoDataToRead);
  }
  if (ReadBytes(outBytes, static_cast<i32>(length)) < static_cast<i32>(length)) {
    mCursor = cursor;
    throw GSimpleException(GIPCError::kReadFailed);
  }
}

i64 GIPSharedMemory::GetBytesLeft() { return static_cast<i64>(mSegment->GetUserSize()) - static_cast<i64>(mCursor); }
