// GCharCode: the code of one character in one encoding, a small value type.
#pragma once

#include "core/GTypes.h"

class GBuffer;

// The bytes that encode one character, most significant byte first. A UTF-16 character is held as its
// units, each unit most significant byte first (big-endian UTF-16) whatever the host order, so a one-unit
// Unicode code has length 2. Codes of up to 11 bytes live inline; a code of 12 or more bytes lives in a
// block of the pooled allocator whose pointer takes the place of the inline bytes, freed with its exact
// size when the code changes or dies. At most 255 bytes: a longer code cannot be held and leaves the code
// empty. An empty code (length 0) means "no code". Copies are deep.
class GCharCode {
public:
  static constexpr u32 kInlineSize = 11;
  static constexpr u32 kMaxLength = 255;

  // An empty code.
  GCharCode();
  // A code of one byte.
  explicit GCharCode(u8 inByte);
  // A code of one 16-bit value, most significant byte first (length 2).
  explicit GCharCode(u16 inUnit);
  // As SetValue.
  GCharCode(u32 inValue, u32 inByteCount);
  GCharCode(const GCharCode& inOther);
  GCharCode& operator=(const GCharCode& inOther);
  ~GCharCode();

  void SetByte(u8 inByte);
  void SetUnit(u16 inUnit);
  // inByteCount 0 empties the code; 1 to 4 keep the low inByteCount bytes of inValue, most significant
  // first; a larger count leaves the code unchanged.
  void SetValue(u32 inValue, u32 inByteCount);
  // The bytes as they are; a count below 1 (or a null pointer) empties the code, a count above kMaxLength
  // too.
  void SetBytes(const void* inBytes, i32 inCount);
  void SetBytes(const GBuffer& inBytes);
  // From host-order UTF-16 units; each unit is stored most significant byte first. An odd last byte is
  // ignored.
  void SetUTF16(const GBuffer& inUTF16);
  // The stored bytes as host-order UTF-16 units into outUTF16 (an odd last byte is dropped).
  void GetUTF16(GBuffer& outUTF16) const;
  // The stored bytes as they are into outBytes.
  void GetBytes(GBuffer& outBytes) const;
  // The stored bytes (GetLength of them); never null.
  const u8* GetBytes() const;
  // The number of code bytes; 0 for an empty code.
  u32 GetLength() const { return mLength; }
  bool IsEmpty() const { return mLength == 0; }
  // A code of 1 to 4 bytes read most significant byte first; 0 for any other length.
  u32 ToUInt32() const;
  // Length 0; a heap block is freed.
  void Clear();

  // Equal lengths and equal bytes; two empty codes are equal.
  bool operator==(const GCharCode& inOther) const;
  bool operator!=(const GCharCode& inOther) const { return !(*this == inOther); }
  // A hash consistent with operator== (for maps keyed by codes).
  u32 Hash() const;

private:
  u8* Resize(u32 inLength);
  u8* GetBlock() const;

  u8 mLength;
  u8 mBytes[kInlineSize];
};
