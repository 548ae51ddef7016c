// GBufferedInStreamDecorator: three blocks (current, previous, next) and a mark count over a source stream.
#include "core/GBufferedInStreamDecorator.h"

#include <algorithm>

#include "core/GErrorCodes.h"
#include "core/GException.h"

namespace {
// The block size is passed to the source's Read as an i32, so it must fit in one.
constexpr u32 kMaxBlockSize = 0x7FFFFFFF;
}  // namespace

// The source is not owned here. mMarkCount of -1 means no mark is set.
GBufferedInStreamDecorator::GBufferedInStreamDecorator(GInStream* inSource, u32 inBlockSize)
    : mBlockSize(inBlockSize), mSource(inSource), mOwnsSource(false), mInPrevious(false), mPosition(0), mMarkCount(-1) {
  if (inBlockSize < kMinBlockSize || inBlockSize > kMaxBlockSize)
    throw GSimpleException(GError::kInvalidParameter);
}

// The clone copies the current and previous blocks and the position, reads on from its own cloned
// source, and owns and deletes that source.
GBufferedInStreamDecorator::GBufferedInStreamDecorator(const GBufferedInStreamDecorator& inOther,
                                                       GInStream* inOwnedSource)
    : GBufferedInStream(),
      mBlockSize(inOther.mBlockSize),
      mSource(inOwnedSource),
      mOwnsSource(true),
      mCurrent(inOther.mCurrent.mData, inOther.mCurrent.mLength),
      mPrevious(inOther.mPrevious.mData, inOther.mPrevious.mLength),
      mInPrevious(inOther.mInPrevious),
      mPosition(inOther.mPosition),
      mMarkCount(inOther.mMarkCount) {}

GBufferedInStreamDecorator::~GBufferedInStreamDecorator() {
  if (mOwnsSource)
    delete mSource;
}

GInStream* GBufferedInStreamDecorator::Clone() {
  GInStream* source = mSource->Clone();
  if (source == nullptr)
    return nullptr;
  return new GBufferedInStreamDecorator(*this, source);
}

// If Unread stepped back into the previous block, that block was exhausted, so swapping returns to
// the later block at position 0 without reading. Otherwise a new block is read, and the old
// current becomes the previous block, keeping one block of history.
bool GBufferedInStreamDecorator::Fill() {
  if (mInPrevious) {
    mInPrevious = false;
    mCurrent.Swap(mPrevious);
    mPosition = 0;
    return true;
  }
  if (mSource->Read(mNext, static_cast<i32>(mBlockSize)) < 1)
    return false;
  mPrevious.Swap(mCurrent);
  mCurrent.Swap(mNext);
  mNext.SetLength(0);
  mPosition = 0;
  return true;
}

// Replaces outData and gathers up to inCount bytes across blocks. Returns -1 for a count below 1
// or when nothing is left.
i32 GBufferedInStreamDecorator::Read(GBuffer& outData, i32 inCount) {
  if (outData.mLength != 0)
    outData.SetLength(0);
  if (inCount < 1)
    return -1;
  i32 taken = 0;
  for (;;) {
    const i32 take = std::min(mCurrent.mLength - mPosition, inCount - taken);
    if (take > 0) {
      outData.Append(mCurrent.mData + mPosition, take);
      mPosition += take;
      taken += take;
    }
    if (taken >= inCount || !Fill())
      break;
  }
  if (mMarkCount >= 0)
    mMarkCount += taken;
  return taken > 0 ? taken : -1;
}

// Gives only the rest of the current block, filling when it is exhausted. Returns 0 at the end.
i32 GBufferedInStreamDecorator::Peek(const u8*& outData) {
  outData = nullptr;
  while (mPosition >= mCurrent.mLength) {
    if (!Fill())
      return 0;
  }
  outData = mCurrent.mData + mPosition;
  return mCurrent.mLength - mPosition;
}

// Moves forward across blocks without copying, and returns the number of bytes actually skipped.
i64 GBufferedInStreamDecorator::Skip(i64 inCount) {
  if (inCount < 1)
    return 0;
  i64 taken = 0;
  for (;;) {
    const i64 take = std::min<i64>(mCurrent.mLength - mPosition, inCount - taken);
    if (take > 0) {
      mPosition += static_cast<i32>(take);
      taken += take;
    }
    if (taken >= inCount || !Fill())
      break;
  }
  if (mMarkCount >= 0)
    mMarkCount += static_cast<i32>(taken);
  return taken;
}

void GBufferedInStreamDecorator::Rewind() {
  mSource->Rewind();
  mCurrent.SetLength(0);
  mPrevious.SetLength(0);
  mNext.SetLength(0);
  mInPrevious = false;
  mPosition = 0;
  mMarkCount = -1;
}

// Can go back only through the current block plus one previous block, and returns the number
// actually moved. For example, at position 3 with a 10-byte previous block, Unread(5) moves back
// 3, switches blocks, sets the position to 8 and returns 5. Once already in the previous block, it
// cannot go further.
i32 GBufferedInStreamDecorator::Unread(i32 inCount) {
  if (inCount < 1)
    return 0;
  i32 back = std::min(inCount, mPosition);
  mPosition -= back;
  if (back < inCount && !mInPrevious) {
    mCurrent.Swap(mPrevious);
    mInPrevious = true;
    const i32 more = std::min(inCount - back, mCurrent.mLength);
    mPosition = mCurrent.mLength - more;
    back += more;
  }
  // Unreading more than was read since the mark drops the mark to -1.
  if (mMarkCount >= 0)
    mMarkCount = std::max(-1, mMarkCount - back);
  return back;
}

void GBufferedInStreamDecorator::Mark() { mMarkCount = 0; }

// A mark is used once. This unreads the bytes counted since Mark, returns 0 when none were read,
// and returns -1 when no mark was set.
i32 GBufferedInStreamDecorator::ResetToMark() {
  const i32 count = mMarkCount;
  mMarkCount = -1;
  if (count > 0)
    return Unread(count);
  return count;
}
