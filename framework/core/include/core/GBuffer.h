// The framework's byte string: owned or borrowed bytes with a length, the storage of texts and binary data.
#pragma once

#include <cstring>

#include "core/GTypes.h"

class GCharCode;

// A length-counted run of bytes that either owns a block of the pooled allocator or borrows bytes somebody
// else keeps alive. It carries 8-bit text, UTF-16 text in host byte order (the unit forms work on 16-bit units,
// the buffer holding length / 2 of them) and raw binary data.
//
// Fields: mData (first byte, null when the buffer never held bytes), mLength (content bytes) and mCapacity:
// bit 31 set means mData is an owned pooled block of (low 31 bits) bytes, always at least mLength + 2, the two
// bytes after the content being reserved for a double NUL; bit 31 clear means the bytes are borrowed and the
// low 31 bits are how many bytes the lender vouches are readable. Borrowed bytes are never written or freed:
// every edit first moves them into an owned block.
//
// Copying an owned buffer copies its bytes; copying a borrowed one shares them; copying an empty one gives an
// empty buffer. Sizes that would not fit the 31-bit capacity or the i32 length throw GMemoryException.
//
// Thread rules: no lock, one thread at a time. Even the reading operations GetCString, ToLong and ToInt64 may
// write the reserved bytes or turn a borrowed buffer into an owned one. Positions and counts given to the
// editing operations are trusted (0 <= inPos, inPos + inCount <= mLength).
class GBuffer {
public:
  static constexpr u32 kOwnedBit = 0x80000000u;
  static constexpr u32 kSizeMask = 0x7FFFFFFFu;

  // The empty buffer (no data) that functions return when they hand out an empty result by reference.
  static const GBuffer kEmpty;

  constexpr GBuffer() : mData(nullptr), mLength(0), mCapacity(0) {}
  // An owned copy of the C string and its NUL; null or "" give an empty buffer without a block.
  GBuffer(const char* inCString);
  // An owned copy of inLength bytes; null data or a length below 1 give an empty buffer.
  GBuffer(const void* inData, i32 inLength);
  // The decimal text of inValue ("%d").
  explicit GBuffer(int inValue);
  // The decimal text of inValue ("%lld").
  explicit GBuffer(long long inValue);
  // The text of FormatDouble(inFormat, inValue).
  GBuffer(const GBuffer& inFormat, double inValue);
  GBuffer(const GBuffer& inOther);
  ~GBuffer();

  GBuffer& operator=(const GBuffer& inOther);
  // An owned copy of the C string and its NUL; null gives length 0 and keeps the block.
  GBuffer& operator=(const char* inCString);

  // Stores inLength bytes of inData, copying min(inLength + 2, inSourceSize) bytes so that a terminator after
  // the source travels along; reuses an owned block that is large enough, else takes one of exactly
  // inLength + 2 bytes. Null data or a length below 1 give length 0 and keep the block. Returns the length.
  i32 Assign(const void* inData, i32 inLength, i32 inSourceSize);
  // Assign with a source size of inLength.
  i32 Set(const void* inData, i32 inLength);
  // Borrows the C string without copying (capacity word strlen + 1); an owned block is freed first.
  // The empty string only sets the length to 0. inCString must not be null and must outlive the borrowing.
  void SetReference(const char* inCString);
  // Exchanges the contents and the ownership of the two buffers.
  void Swap(GBuffer& ioOther);

  // The decimal text of inValue ("%d").
  void SetInt(int inValue);
  // The text snprintf prints for inValue with inFormat (a program constant holding one floating conversion,
  // such as "%f", "%02.f" or "%04.f"), in the C locale, with trailing fraction zeros and a trailing '.' removed.
  // Infinities are clamped to the largest finite doubles first. An empty format gives an empty text; a format
  // that is not one floating conversion with plain text around it, a width above 1023, a precision above 1021,
  // or a text that would not fit 1023 characters throws GSimpleException 40017, leaving the buffer unchanged.
  void FormatDouble(const GBuffer& inFormat, double inValue);
  // Fixed-point text of inValue with at most min(inPrecision, 16) fraction digits, rounded half up, without
  // trailing zeros or a trailing '.'; "nan" (or "-nan") for NaN; infinities clamped as in FormatDouble.
  void SetDouble(double inValue, u32 inPrecision);

  // Makes room for inSize content bytes: when inSize + 2 exceeds the capacity, a new owned block of exactly
  // inSize + 2 bytes receives the content. A negative size is ignored.
  void Reserve(i32 inSize);
  // Reserve(inLength), then the length becomes inLength; the bytes of a grown tail are undefined.
  void SetLength(i32 inLength);

  // The content followed by two NUL bytes; the shared empty text when the buffer is empty. A borrowed buffer
  // that is not already NUL-terminated is first copied into an owned block.
  const char* GetCString() const;
  // The content, owned and followed by two NUL bytes, for writing in place; the shared empty text (not to be
  // written) when the buffer is empty, so callers reserve first.
  u8* GetWritableData();

  // Appends inLength bytes; null data or a length below 1 do nothing. Grows to max(8, need + need / 3) bytes.
  void Append(const void* inData, i32 inLength) {
    if (inData != nullptr && inLength > 0 && IsOwned() &&
        static_cast<i64>(mLength) + inLength + 2 <= static_cast<i64>(CapacitySize())) {
      std::memmove(mData + mLength, inData, static_cast<size_t>(inLength));
      mLength += inLength;
      return;
    }
    AppendGrowing(inData, inLength);
  }
  GBuffer& operator+=(const GBuffer& inOther);
  // Appends one byte.
  GBuffer& AppendByte(u8 inByte) {
    if (!IsOwned() || static_cast<i64>(mLength) + 3 > static_cast<i64>(CapacitySize()))
      GrowForOneMore(1);
    mData[mLength] = inByte;
    mLength += 1;
    return *this;
  }
  // Appends one 16-bit unit in host byte order.
  GBuffer& AppendUnit(u16 inUnit) {
    if (!IsOwned() || static_cast<i64>(mLength) + 4 > static_cast<i64>(CapacitySize()))
      GrowForOneMore(2);
    std::memcpy(mData + mLength, &inUnit, 2);
    mLength += 2;
    return *this;
  }
  // Appends the stored bytes of a character code, in their stored order (defined with GCharCode).
  GBuffer& AppendCharacter(const GCharCode& inCode);

  // The inCount bytes at inPos become the inLength bytes of inData.
  void Replace(i32 inPos, i32 inCount, const void* inData, i32 inLength);
  void Replace(i32 inPos, i32 inCount, const GBuffer& inData);
  // Removes inCount bytes at inPos.
  void Remove(i32 inPos, i32 inCount);
  // Replaces every occurrence of inFind at or after inFrom, resuming after each inserted text. False when
  // inFind is empty or was not found.
  bool ReplaceAll(i32 inFrom, const GBuffer& inFind, const GBuffer& inReplace);
  // Turns every inOld byte at or after inFrom into inNew. False when inFrom is at or past the end or no inOld
  // byte was found.
  bool ReplaceByte(i32 inFrom, u8 inOld, u8 inNew);

  // Searching: byte indexes, or unit indexes for the unit forms; -1 when not found.
  // The first index at or after inFrom where inWhat starts; 0 for an empty inWhat, -1 in an empty buffer.
  i32 Find(const GBuffer& inWhat, i32 inFrom = 0, bool inUnits = false) const;
  // The first index at or after inFrom holding the value; -1 when inFrom is at or past the end.
  i32 FindByte(u8 inByte, i32 inFrom = 0) const;
  i32 FindUnit(u16 inUnit, i32 inFrom = 0) const;
  // The first index at or after inFrom holding one of the inCount values of inSet; -1 for an empty set.
  i32 FindFirstOf(const void* inSet, i32 inCount, i32 inFrom = 0) const;
  i32 FindFirstUnitOf(const u16* inSet, i32 inCount, i32 inFrom = 0) const;
  // The first index at or after inFrom holding none of the values of inSet; inFrom for an empty set.
  i32 FindFirstNotOf(const void* inSet, i32 inCount, i32 inFrom = 0) const;
  i32 FindFirstUnitNotOf(const u16* inSet, i32 inCount, i32 inFrom = 0) const;
  // The last index not above inLimit holding the value; -1 for a negative inLimit.
  i32 ReverseFindByte(u8 inByte, i32 inLimit) const;
  i32 ReverseFindUnit(u16 inUnit, i32 inLimit) const;

  // An owned copy of inCount bytes at inPos. inPos past the end gives an empty part; an inCount of -1, or one
  // that runs past the end, gives the rest from inPos; any other negative count gives an empty part.
  GBuffer Mid(i32 inPos, i32 inCount) const;
  void Mid(GBuffer& outPart, i32 inPos, i32 inCount) const;

  // Equal lengths and equal bytes.
  bool operator==(const GBuffer& inOther) const {
    return mLength == inOther.mLength &&
           (mLength == 0 || std::memcmp(mData, inOther.mData, static_cast<size_t>(mLength)) == 0);
  }
  bool operator!=(const GBuffer& inOther) const { return !(*this == inOther); }
  // 32-bit MurmurHash2 of the content (seed 0); 0 for an empty buffer.
  u32 Hash() const;

  // The C library's atol of the text.
  i64 ToLong() const;
  // Optional whitespace (codes 8, 9, 10, 11, 13, 32), an optional sign and decimal digits; wraps on overflow;
  // 0 when there are no digits.
  i64 ToInt64() const;
  // The longest floating-point number at the start of the content (sign, digits, '.', exponent, "nan",
  // "inf", "infinity"); 0.0 when there is none.
  double ToDouble() const;

  bool IsOwned() const { return (mCapacity & kOwnedBit) != 0; }
  bool IsEmpty() const { return mData == nullptr || mLength == 0; }

  // Fields are read directly: mData[0 .. mLength - 1] is the content.
  mutable u8* mData;
  mutable i32 mLength;
  mutable u32 mCapacity;

private:
  u32 CapacitySize() const { return mCapacity & kSizeMask; }
  void FreeBlock();
  void AdoptNewBlock(u8* inBlock, u32 inSize);
  void MakeOwnedTerminated() const;
  void AppendGrowing(const void* inData, i32 inLength);
  void GrowForOneMore(i32 inUnitBytes);
};

// A copy of inLeft (copy rules) with inRight appended.
GBuffer operator+(const GBuffer& inLeft, const GBuffer& inRight);

inline u32 GBuffer::Hash() const {
  const u32 m = 0x5bd1e995;
  const int r = 24;
  if (IsEmpty())
    return 0;
  u32 length = static_cast<u32>(mLength);
  u32 h = length;
  const u8* data = mData;
  while (length >= 4) {
    u32 k = static_cast<u32>(data[0]) | static_cast<u32>(data[1]) << 8 | static_cast<u32>(data[2]) << 16 |
            static_cast<u32>(data[3]) << 24;
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    length -= 4;
  }
  switch (length) {
    case 3:
      h ^= static_cast<u32>(data[2]) << 16;
      [[fallthrough]];
    case 2:
      h ^= static_cast<u32>(data[1]) << 8;
      [[fallthrough]];
    case 1:
      h ^= data[0];
      h *= m;
      break;
    default:
      break;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}
