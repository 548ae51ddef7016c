// CharacterSearch: the first byte or UTF-16 unit of a text that is, or is not, in a small set, with SSE2 where
// the compiler targets it (16 bytes or 8 units at a time) and a plain form everywhere else.
#pragma once

#include <cstring>

#include "core/GTypes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CharacterSearch {

// Sets of up to this many characters are searched in blocks; larger ones one character at a time.
constexpr i32 kBlockSetSize = 4;

inline u16 UnitAt(const u8* inUnits, i32 inIndex) {
  u16 unit;
  std::memcpy(&unit, inUnits + 2 * inIndex, 2);
  return unit;
}

inline bool ByteIn(u8 inByte, const u8* inSet, i32 inSetCount) {
  for (i32 k = 0; k < inSetCount; ++k) {
    if (inSet[k] == inByte)
      return true;
  }
  return false;
}

inline bool UnitIn(u16 inUnit, const u8* inSet, i32 inSetCount) {
  for (i32 k = 0; k < inSetCount; ++k) {
    if (UnitAt(inSet, k) == inUnit)
      return true;
  }
  return false;
}

// The index of the first of the inCount bytes at inBytes that is (inIn) or is not in the inSetCount bytes at
// inSet; -1 when there is none.
inline i32 FindBytePortable(const u8* inBytes, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  for (i32 i = 0; i < inCount; ++i) {
    if (ByteIn(inBytes[i], inSet, inSetCount) == inIn)
      return i;
  }
  return -1;
}

// The same over inCount host-order units at inUnits (unaligned) and a set of inSetCount units at inSet.
inline i32 FindUnitPortable(const u8* inUnits, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  for (i32 i = 0; i < inCount; ++i) {
    if (UnitIn(UnitAt(inUnits, i), inSet, inSetCount) == inIn)
      return i;
  }
  return -1;
}

#if defined(__SSE2__)

// The lowest set bit of a non-zero mask.
inline i32 FirstBit(u32 inMask) { return __builtin_ctz(inMask); }

inline i32 FindByteSSE2(const u8* inBytes, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  if (!inIn || inSetCount < 1 || inSetCount > kBlockSetSize)
    return FindBytePortable(inBytes, inCount, inSet, inSetCount, inIn);
  __m128i set[kBlockSetSize];
  for (i32 k = 0; k < kBlockSetSize; ++k)
    set[k] = _mm_set1_epi8(static_cast<char>(inSet[k < inSetCount ? k : 0]));
  i32 i = 0;
  for (; i + 16 <= inCount; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inBytes + i));
    __m128i hits = _mm_cmpeq_epi8(bytes, set[0]);
    for (i32 k = 1; k < kBlockSetSize; ++k)
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, set[k]));
    const u32 mask = static_cast<u32>(_mm_movemask_epi8(hits));
    if (mask != 0)
      return i + FirstBit(mask);
  }
  const i32 tail = FindBytePortable(inBytes + i, inCount - i, inSet, inSetCount, true);
  return tail < 0 ? -1 : i + tail;
}

inline i32 FindUnitSSE2(const u8* inUnits, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  if (!inIn || inSetCount < 1 || inSetCount > kBlockSetSize)
    return FindUnitPortable(inUnits, inCount, inSet, inSetCount, inIn);
  __m128i set[kBlockSetSize];
  for (i32 k = 0; k < kBlockSetSize; ++k)
    set[k] = _mm_set1_epi16(static_cast<short>(UnitAt(inSet, k < inSetCount ? k : 0)));
  i32 i = 0;
  for (; i + 8 <= inCount; i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inUnits + 2 * i));
    __m128i hits = _mm_cmpeq_epi16(units, set[0]);
    for (i32 k = 1; k < kBlockSetSize; ++k)
      hits = _mm_or_si128(hits, _mm_cmpeq_epi16(units, set[k]));
    const u32 mask = static_cast<u32>(_mm_movemask_epi8(hits));
    if (mask != 0)
      return i + FirstBit(mask) / 2;
  }
  const i32 tail = FindUnitPortable(inUnits + 2 * i, inCount - i, inSet, inSetCount, true);
  return tail < 0 ? -1 : i + tail;
}

inline i32 FindByte(const u8* inBytes, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  return FindByteSSE2(inBytes, inCount, inSet, inSetCount, inIn);
}

inline i32 FindUnit(const u8* inUnits, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  return FindUnitSSE2(inUnits, inCount, inSet, inSetCount, inIn);
}

#else

inline i32 FindByte(const u8* inBytes, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  return FindBytePortable(inBytes, inCount, inSet, inSetCount, inIn);
}

inline i32 FindUnit(const u8* inUnits, i32 inCount, const u8* inSet, i32 inSetCount, bool inIn) {
  return FindUnitPortable(inUnits, inCount, inSet, inSetCount, inIn);
}

#endif

}  // namespace CharacterSearch
