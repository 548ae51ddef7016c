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

GIPCIdentifier MakeDataIdentifier(const GBuffer& inBlockName) {
  return GIPCIdentifier(GIPCModule::GetObjectPrefix(kDataPrefix)) + GIPCIdentifier(inBlockName);
}

// Holds the block's lock for one scope.
class BlockHold {
public:
  explicit BlockHold(GIPSharedMemory& inBlock) : mBlock(inBlock) { mBlock.Lock(); }
  ~BlockHold() { mBlock.Unlock(); }
  BlockHold(const BlockHold&) = delete;
  BlockHold& operator=(const BlockHold&) = delete;

private:
  GIPSharedMemory& mBlock;
};

}  // namespace

GIPSharedMemory::GIPSharedMemory(const GBuffer& inSessionName, const GBuffer& inBlockName, i32 inOwnerPid)
    : mCursor(0), mLockCount(0), mMutex(kLockPrefix, inBlockName, inOwnerPid), mSegment(nullptr) {
  BlockHold hold(*this);
  mSegment = new PUNIXIPSharedMemoryImp(inSessionName, MakeDataIdentifier(inBlockName), inOwnerPid);
}

GIPSharedMemory::GIPSharedMemory(const GBuffer& inSessionName, const GBuffer& inBlockName, u32 inUserSize,
                                 bool& outCreated, bool inStayLocked, i32 inOwnerPid)
    : mCursor(0), mLockCount(0), mMutex(kLockPrefix, inBlockName, inOwnerPid), mSegment(nullptr) {
  BlockHold hold(*this);
  mSegment =
      new PUNIXIPSharedMemoryImp(inSessionName, MakeDataIdentifier(inBlockName), inUserSize, outCreated, inOwnerPid);
  if (inStayLocked)
    Lock();
}

GIPSharedMemory::~GIPSharedMemory() {
  GConsumeError("a lock that cannot be taken does not stop the close", [this] { Lock(); });
  delete mSegment;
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
