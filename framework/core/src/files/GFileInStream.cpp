// The byte input of a file: streams sharing one file object, each at its own position.
#include "core/GFileInStream.h"

#include <new>

#include "core/GAllocator.h"
#include "core/GBuffer.h"
#include "core/GExceptionContext.h"
#include "core/GMutex.h"

namespace {

// Reads above this count are first clamped to what the file holds, so that a huge count never reserves more
// than the file can give.
constexpr i32 kLargeRead = 1 << 20;

}  // namespace

// The file is opened for reading before the shared handle exists. Any failure deletes the file, so
// no handle is left half made.
GFileInStream::GFileInStream(const GPathName& inPathName) : mHandle(nullptr), mPosition(0) {
  GFile* file = new GFile(inPathName, false);
  try {
    file->OpenOnce(PUNIXFileImp::kRead);
    void* block = GAllocator::GetInstance()->Allocate(sizeof(Handle));
    mHandle = new (block) Handle{file, 1};
  } catch (...) {
    delete file;
    throw;
  }
}

// The clone shares the handle and starts at the given position. Each stream keeps its own position
// over the one file object.
GFileInStream::GFileInStream(Handle* inHandle, u64 inPosition) : mHandle(inHandle), mPosition(inPosition) {
  ++mHandle->mCount;
}

// Only the last stream on the handle deletes the file and frees the handle.
GFileInStream::~GFileInStream() {
  if (--mHandle->mCount > 0)
    return;
  delete mHandle->mFile;
  GAllocator::GetInstance()->Free(mHandle, sizeof(Handle));
}

GInStream* GFileInStream::Clone() { return new GFileInStream(mHandle, mPosition); }

i32 GFileInStream::Read(GBuffer& outData, i32 inCount) {
  GFile& file = *mHandle->mFile;
  GMutexLocker lock(file.GetMutex());
  i32 count = inCount;
  // A large count is clamped to the bytes left. For example, with a 3 MiB file at position 2.5
  // MiB, a 2 MiB request reads 0.5 MiB. At or past the end, the count drops to kLargeRead.
  if (count > kLargeRead) {
    const u64 size = GetSize();
    if (mPosition<size&& static_cast<u64>(count)> size - mPosition)
      count = static_cast<i32>(size - mPosition);
    else if (mPosition >= size)
      count = kLargeRead;
  }
  // Another stream may have moved the shared file, so its cached position is compared and reset to
  // this stream's position, with the seek left pending.
  if (file.GetCachedPosition() != mPosition) {
    file.SetCachedPosition(mPosition);
    file.SetSeekPending();
  }
  const i32 got = file.Read(outData, count);
  // Zero bytes read means the end, returned as -1 with the position unchanged.
  if (got == 0)
    return -1;
  mPosition += static_cast<u64>(got);
  return got;
}

i64 GFileInStream::Skip(i64 inCount) {
  if (inCount < 1)
    return 0;
  // No seek is made, only the size is read. For example, with a size of 100 and a position of 90,
  // a skip of 50 moves by 10 and returns 10.
  const u64 size = GetSize();
  const u64 left = mPosition < size ? size - mPosition : 0;
  const u64 distance = static_cast<u64>(inCount) < left ? static_cast<u64>(inCount) : left;
  mPosition += distance;
  return static_cast<i64>(distance);
}

void GFileInStream::Rewind() { mPosition = 0; }

u64 GFileInStream::GetSize() {
  GFile& file = *mHandle->mFile;
  GMutexLocker lock(file.GetMutex());
  if (file.GetCachedLength() == PUNIXFileImp::kUnset) {
    GExceptionContextScope context(file.GetPathName());
    file.SetCachedLength(file.GetLength());
  }
  return file.GetCachedLength();
}
