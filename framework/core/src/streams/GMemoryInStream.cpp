// GMemoryInStream: reading a buffer in place, with put-back to its start and a mark.
#include "core/GMemoryInStream.h"

#include <algorithm>

// The buffer is borrowed, not owned; a mark of -1 means none is set.
GMemoryInStream::GMemoryInStream(const GBuffer* inData) : mData(inData), mOwnsData(false), mPosition(0), mMark(-1) {}

GMemoryInStream::~GMemoryInStream() {
  if (mOwnsData)
    delete mData;
}

GInStream* GMemoryInStream::Clone() {
  // The clone owns a new GBuffer built from this one's bytes and length, and starts at the same
  // position and mark.
  auto* clone = new GMemoryInStream(new GBuffer(mData->mData, mData->mLength));
  clone->mOwnsData = true;
  clone->mPosition = mPosition;
  clone->mMark = mMark;
  return clone;
}

i32 GMemoryInStream::Read(GBuffer& outData, i32 inCount) {
  // What is left caps the count: size 10 at position 8 with inCount 5 reads 2; at the end it is 0,
  // giving -1 and an emptied buffer.
  const i32 count = std::min(inCount, GetSize() - mPosition);
  if (count < 1) {
    if (outData.mLength != 0)
      outData.SetLength(0);
    return -1;
  }
  outData.Set(mData->mData + mPosition, count);
  mPosition += count;
  return count;
}

i32 GMemoryInStream::Peek(const u8*& outData) {
  const i32 count = GetSize() - mPosition;
  // Points into the buffer itself and leaves the position unmoved; at the end 0 and nullptr.
  outData = count > 0 ? mData->mData + mPosition : nullptr;
  return count > 0 ? count : 0;
}

i64 GMemoryInStream::Skip(i64 inCount) {
  if (inCount < 1)
    return 0;
  // Clamped to what is left, so a skip past the end stops there.
  const i32 count = static_cast<i32>(std::min<i64>(inCount, GetSize() - mPosition));
  mPosition += count;
  return count;
}

void GMemoryInStream::Rewind() {
  mPosition = 0;
  mMark = -1;
}

i32 GMemoryInStream::Unread(i32 inCount) {
  if (inCount < 1)
    return 0;
  // Never goes before the start: position 3 with inCount 5 moves back 3.
  const i32 back = std::min(inCount, mPosition);
  mPosition -= back;
  return back;
}

void GMemoryInStream::Mark() { mMark = mPosition; }

i32 GMemoryInStream::ResetToMark() {
  // Without a mark nothing moves; a reset uses the mark up.
  if (mMark < 0)
    return -1;
  const i32 back = mPosition - mMark;
  mPosition = mMark;
  mMark = -1;
  return back;
}

i32 GMemoryInStream::GetSize() const { return mData->mLength; }
