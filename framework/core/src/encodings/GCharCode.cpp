// GCharCode: inline or pooled storage of the bytes of one character code.
#include "core/GCharCode.h"

#include <cstring>

#include "core/GAllocator.h"
#include "core/GBuffer.h"

// An mLength of 0 is the empty code. Codes of up to kInlineSize bytes live in mBytes; longer codes
// keep a pointer to an allocated block in mBytes instead.
GCharCode::GCharCode() : mLength(0), mBytes() {}

GCharCode::GCharCode(u8 inByte) : GCharCode() { SetByte(inByte); }

GCharCode::GCharCode(u16 inUnit) : GCharCode() { SetUnit(inUnit); }

GCharCode::GCharCode(u32 inValue, u32 inByteCount) : GCharCode() { SetValue(inValue, inByteCount); }

GCharCode::GCharCode(const GCharCode& inOther) : GCharCode() { SetBytes(inOther.GetBytes(), inOther.mLength); }

GCharCode& GCharCode::operator=(const GCharCode& inOther) {
  if (this != &inOther)
    SetBytes(inOther.GetBytes(), inOther.mLength);
  return *this;
}

GCharCode::~GCharCode() { Clear(); }

// The pointer is copied out of the byte array with memcpy because the array has neither pointer
// type nor pointer alignment. It is meaningful only while mLength exceeds kInlineSize.
u8* GCharCode::GetBlock() const {
  u8* block;
  std::memcpy(&block, mBytes, sizeof(block));
  return block;
}

// Frees any old block, then returns room for inLength bytes: either the inline array or a fresh
// allocator block whose pointer is stored inline. The old bytes are gone, so callers must copy
// their source first.
u8* GCharCode::Resize(u32 inLength) {
  Clear();
  mLength = static_cast<u8>(inLength);
  if (inLength <= kInlineSize)
    return mBytes;
  u8* block = static_cast<u8*>(GAllocator::GetInstance()->Allocate(inLength));
  std::memcpy(mBytes, &block, sizeof(block));
  return block;
}

void GCharCode::SetByte(u8 inByte) { SetBytes(&inByte, 1); }

void GCharCode::SetUnit(u16 inUnit) {
  // Stores the unit big-endian: 0x20AC becomes the bytes 0x20, 0xAC.
  const u8 bytes[2] = {static_cast<u8>(inUnit >> 8), static_cast<u8>(inUnit)};
  SetBytes(bytes, 2);
}

void GCharCode::SetValue(u32 inValue, u32 inByteCount) {
  // A count above 4 leaves the code unchanged. Otherwise the low inByteCount bytes go out
  // big-endian, so (0x1234, 2) gives 0x12, 0x34, and a count of 0 clears the code.
  if (inByteCount > 4)
    return;
  u8 bytes[4];
  for (u32 i = 0; i < inByteCount; ++i)
    bytes[i] = static_cast<u8>(inValue >> (8 * (inByteCount - 1 - i)));
  SetBytes(bytes, static_cast<i32>(inByteCount));
}

void GCharCode::SetBytes(const void* inBytes, i32 inCount) {
  // Null, empty or over-long input clears the code rather than keeping its old value.
  if (inBytes == nullptr || inCount < 1 || static_cast<u32>(inCount) > kMaxLength) {
    Clear();
    return;
  }
  // The source may be this code's own storage: copy it aside before the storage changes.
  const u32 count = static_cast<u32>(inCount);
  if (count <= kInlineSize) {
    u8 copy[kInlineSize];
    std::memcpy(copy, inBytes, count);
    std::memcpy(Resize(count), copy, count);
    return;
  }
  // The long path allocates and copies before Clear frees the old block, so copying from this
  // code's own block still works.
  u8* block = static_cast<u8*>(GAllocator::GetInstance()->Allocate(count));
  std::memcpy(block, inBytes, count);
  Clear();
  mLength = static_cast<u8>(count);
  std::memcpy(mBytes, &block, sizeof(block));
}

void GCharCode::SetBytes(const GBuffer& inBytes) { SetBytes(inBytes.mData, inBytes.mLength); }

void GCharCode::SetUTF16(const GBuffer& inUTF16) {
  // The buffer holds host-order units, which are stored big-endian as in SetUnit. An odd trailing
  // byte is dropped, so 5 bytes give 2 units.
  const i32 units = inUTF16.mData == nullptr ? 0 : inUTF16.mLength / 2;
  if (units < 1 || static_cast<u32>(units) * 2 > kMaxLength) {
    Clear();
    return;
  }
  u8* bytes = Resize(static_cast<u32>(units) * 2);
  for (i32 i = 0; i < units; ++i) {
    u16 unit;
    std::memcpy(&unit, inUTF16.mData + 2 * i, 2);
    bytes[2 * i] = static_cast<u8>(unit >> 8);
    bytes[2 * i + 1] = static_cast<u8>(unit);
  }
}

void GCharCode::GetUTF16(GBuffer& outUTF16) const {
  const u8* bytes = GetBytes();
  // Reverses SetUTF16: each pair of stored bytes is read big-endian and written as a host-order
  // unit. An odd last byte is skipped.
  const i32 units = mLength / 2;
  outUTF16.SetLength(2 * units);
  if (units == 0)
    return;
  u8* target = outUTF16.GetWritableData();
  for (i32 i = 0; i < units; ++i) {
    const u16 unit = static_cast<u16>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    std::memcpy(target + 2 * i, &unit, 2);
  }
}

void GCharCode::GetBytes(GBuffer& outBytes) const { outBytes.Set(GetBytes(), mLength); }

const u8* GCharCode::GetBytes() const { return mLength > kInlineSize ? GetBlock() : mBytes; }

u32 GCharCode::ToUInt32() const {
  // Empty codes and codes longer than four bytes give 0. Otherwise the bytes are read big-endian,
  // so 0x12, 0x34 gives 0x1234.
  if (mLength < 1 || mLength > 4)
    return 0;
  u32 value = 0;
  for (u32 i = 0; i < mLength; ++i)
    value = (value << 8) | mBytes[i];
  return value;
}

void GCharCode::Clear() {
  // Only a code longer than kInlineSize owns a block, and the block is freed with its size.
  if (mLength > kInlineSize)
    GAllocator::GetInstance()->Free(GetBlock(), mLength);
  mLength = 0;
}

bool GCharCode::operator==(const GCharCode& inOther) const {
  return mLength == inOther.mLength && std::memcmp(GetBytes(), inOther.GetBytes(), mLength) == 0;
}

u32 GCharCode::Hash() const {
  // Seeded with the length, so codes that differ only by leading zero bytes hash apart. For
  // example, the bytes 0x00, 0x41 give 2*31+0 = 62, then 62*31+65 = 1987.
  u32 hash = mLength;
  const u8* bytes = GetBytes();
  for (u32 i = 0; i < mLength; ++i)
    hash = hash * 31 + bytes[i];
  return hash;
}

GBuffer& GBuffer::AppendCharacter(const GCharCode& inCode) {
  // Appends the code's raw bytes, in their stored big-endian order.
  Append(inCode.GetBytes(), static_cast<i32>(inCode.GetLength()));
  return *this;
}
