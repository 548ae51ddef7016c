// UnitBlocks: conversion of runs of characters that stand for themselves, 16 at a time, between bytes and
// host-order UTF-16 units, with SSE2 where the compiler targets it and a plain form everywhere else.
#pragma once

#include <cstring>

#include "core/GTypes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace UnitBlocks {

// The values inLow .. inLow + inSpan that a conversion copies as they are (a byte to the unit of the same
// value, or back). An empty range (inSpan < 0) copies nothing.
struct Range {
  i32 low;
  i32 span;
  bool Contains(i32 inValue) const { return inValue >= low && inValue <= low + span; }
};

constexpr i32 kBlock = 16;

// The range of the longest run of codes below 128 for which inStandsForItself(code) holds, the lowest first
// among runs of equal length; empty when no code does.
template <class Predicate>
Range LongestRun(Predicate inStandsForItself) {
  Range best{1, -1};
  i32 start = -1;
  for (i32 code = 0; code <= 128; ++code) {
    const bool in = code < 128 && inStandsForItself(code);
    if (in && start < 0)
      start = code;
    if (!in && start >= 0) {
      if (code - 1 - start > best.span)
        best = Range{start, code - 1 - start};
      start = -1;
    }
  }
  return best;
}

// Widens whole blocks of 16 bytes of inBytes (inCount of them) whose bytes all lie in inRange into units at
// outUnits, stopping before the first block that has another byte; returns the bytes done (a multiple of 16).
inline i32 WidenPortable(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange) {
  if (inRange.span < 0)
    return 0;
  i32 done = 0;
  for (; done + kBlock <= inCount; done += kBlock) {
    bool plain = true;
    for (i32 i = 0; i < kBlock; ++i)
      plain &= inRange.Contains(inBytes[done + i]);
    if (!plain)
      break;
    for (i32 i = 0; i < kBlock; ++i)
      outUnits[done + i] = inBytes[done + i];
  }
  return done;
}

// Narrows whole blocks of 16 host-order units (inUnits, unaligned, inCount units) whose values all lie in
// inRange into bytes at outBytes, stopping before the first block that has another unit; returns the units done.
inline i32 NarrowPortable(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange) {
  if (inRange.span < 0)
    return 0;
  i32 done = 0;
  u16 units[kBlock];
  for (; done + kBlock <= inCount; done += kBlock) {
    std::memcpy(units, inUnits + 2 * done, sizeof units);
    bool plain = true;
    for (i32 i = 0; i < kBlock; ++i)
      plain &= inRange.Contains(units[i]);
    if (!plain)
      break;
    for (i32 i = 0; i < kBlock; ++i)
      outBytes[done + i] = static_cast<u8>(units[i]);
  }
  return done;
}

// Converts every one of the inCount bytes at inBytes: a byte of inRange into the unit of its value at outUnits,
// any other by inOther(index), which writes that unit itself.
template <class Other>
void WidenAllPortable(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange, Other inOther) {
  for (i32 i = 0; i < inCount; ++i) {
    if (inRange.Contains(inBytes[i]))
      outUnits[i] = inBytes[i];
    else
      inOther(i);
  }
}

// Converts every one of the inCount host-order units at inUnits: a unit of inRange into the byte of its value at
// outBytes, any other by inOther(index), which writes that byte itself.
template <class Other>
void NarrowAllPortable(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange, Other inOther) {
  for (i32 i = 0; i < inCount; ++i) {
    u16 unit;
    std::memcpy(&unit, inUnits + 2 * i, 2);
    if (inRange.Contains(unit))
      outBytes[i] = static_cast<u8>(unit);
    else
      inOther(i);
  }
}

#if defined(__SSE2__)

// Calls inOther(inBase + k) for each bit k set in inMask, lowest first.
template <class Other>
void EachBit(u32 inMask, i32 inBase, Other& inOther) {
  while (inMask != 0) {
    inOther(inBase + __builtin_ctz(inMask));
    inMask &= inMask - 1;
  }
}

// Whole blocks are widened at once and the bytes outside the range then written over by inOther.
template <class Other>
void WidenAllSSE2(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange, Other inOther) {
  if (inRange.span < 0) {
    WidenAllPortable(inBytes, inCount, outUnits, inRange, inOther);
    return;
  }
  const __m128i low = _mm_set1_epi8(static_cast<char>(inRange.low));
  const __m128i span = _mm_set1_epi8(static_cast<char>(inRange.span));
  const __m128i zero = _mm_setzero_si128();
  i32 i = 0;
  for (; i + kBlock <= inCount; i += kBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inBytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outUnits + i), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outUnits + i + 8), _mm_unpackhi_epi8(bytes, zero));
    const __m128i over = _mm_subs_epu8(_mm_sub_epi8(bytes, low), span);
    EachBit(~static_cast<u32>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, zero))) & 0xFFFF, i, inOther);
  }
  WidenAllPortable(inBytes + i, inCount - i, outUnits + i, inRange, [&](i32 inIndex) { inOther(i + inIndex); });
}

// Whole blocks are narrowed at once (saturating) and the units outside the range then written over by inOther.
template <class Other>
void NarrowAllSSE2(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange, Other inOther) {
  if (inRange.span < 0) {
    NarrowAllPortable(inUnits, inCount, outBytes, inRange, inOther);
    return;
  }
  const __m128i low = _mm_set1_epi16(static_cast<short>(inRange.low));
  const __m128i span = _mm_set1_epi16(static_cast<short>(inRange.span));
  const __m128i zero = _mm_setzero_si128();
  i32 i = 0;
  for (; i + kBlock <= inCount; i += kBlock) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inUnits + 2 * i));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inUnits + 2 * i + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outBytes + i), _mm_packus_epi16(first, second));
    const __m128i over = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(first, low), span), zero),
                                         _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(second, low), span), zero));
    EachBit(~static_cast<u32>(_mm_movemask_epi8(over)) & 0xFFFF, i, inOther);
  }
  NarrowAllPortable(inUnits + 2 * i, inCount - i, outBytes + i, inRange, [&](i32 inIndex) { inOther(i + inIndex); });
}

inline i32 WidenSSE2(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange) {
  if (inRange.span < 0)
    return 0;
  const __m128i low = _mm_set1_epi8(static_cast<char>(inRange.low));
  const __m128i span = _mm_set1_epi8(static_cast<char>(inRange.span));
  const __m128i zero = _mm_setzero_si128();
  // A byte lies in the range when its distance from the low end, less the span, saturates to 0.
  const auto over = [&](__m128i inBytes16) { return _mm_subs_epu8(_mm_sub_epi8(inBytes16, low), span); };
  const auto store = [&](i32 inAt, __m128i inBytes16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outUnits + inAt), _mm_unpacklo_epi8(inBytes16, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outUnits + inAt + 8), _mm_unpackhi_epi8(inBytes16, zero));
  };
  i32 done = 0;
  // Two blocks a step while both are plain, then one.
  for (; done + 2 * kBlock <= inCount; done += 2 * kBlock) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inBytes + done));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inBytes + done + kBlock));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(over(first), over(second)), zero)) != 0xFFFF)
      break;
    store(done, first);
    store(done + kBlock, second);
  }
  for (; done + kBlock <= inCount; done += kBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inBytes + done));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(over(bytes), zero)) != 0xFFFF)
      break;
    store(done, bytes);
  }
  return done;
}

inline i32 NarrowSSE2(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange) {
  if (inRange.span < 0)
    return 0;
  const __m128i low = _mm_set1_epi16(static_cast<short>(inRange.low));
  const __m128i span = _mm_set1_epi16(static_cast<short>(inRange.span));
  const __m128i zero = _mm_setzero_si128();
  i32 done = 0;
  for (; done + kBlock <= inCount; done += kBlock) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inUnits + 2 * done));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inUnits + 2 * done + 16));
    const __m128i over =
        _mm_or_si128(_mm_subs_epu16(_mm_sub_epi16(first, low), span), _mm_subs_epu16(_mm_sub_epi16(second, low), span));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, zero)) != 0xFFFF)
      break;
    // Every unit is below 256 here, so the saturating pack keeps its value.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outBytes + done), _mm_packus_epi16(first, second));
  }
  return done;
}

inline i32 Widen(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange) {
  return WidenSSE2(inBytes, inCount, outUnits, inRange);
}

inline i32 Narrow(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange) {
  return NarrowSSE2(inUnits, inCount, outBytes, inRange);
}

template <class Other>
void WidenAll(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange, Other inOther) {
  WidenAllSSE2(inBytes, inCount, outUnits, inRange, inOther);
}

template <class Other>
void NarrowAll(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange, Other inOther) {
  NarrowAllSSE2(inUnits, inCount, outBytes, inRange, inOther);
}

#else

inline i32 Widen(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange) {
  return WidenPortable(inBytes, inCount, outUnits, inRange);
}

inline i32 Narrow(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange) {
  return NarrowPortable(inUnits, inCount, outBytes, inRange);
}

template <class Other>
void WidenAll(const u8* inBytes, i32 inCount, u16* outUnits, Range inRange, Other inOther) {
  WidenAllPortable(inBytes, inCount, outUnits, inRange, inOther);
}

template <class Other>
void NarrowAll(const u8* inUnits, i32 inCount, u8* outBytes, Range inRange, Other inOther) {
  NarrowAllPortable(inUnits, inCount, outBytes, inRange, inOther);
}

#endif

// Encodes the inCount host-order units at inUnits into one byte each at outBytes: the units of inPlain as
// themselves, any other through inCodeOf(unit), which gives its code or -1 for none; a unit without a code
// gives inReplacement. Returns whether every unit had a code.
template <class CodeOf>
bool EncodeUnits(const u8* inUnits, i32 inCount, u8* outBytes, Range inPlain, u8 inReplacement, CodeOf inCodeOf) {
  bool exact = true;
  NarrowAll(inUnits, inCount, outBytes, inPlain, [&](i32 inIndex) {
    u16 unit;
    std::memcpy(&unit, inUnits + 2 * inIndex, 2);
    const i32 code = inCodeOf(unit);
    exact &= code >= 0;
    outBytes[inIndex] = code >= 0 ? static_cast<u8>(code) : inReplacement;
  });
  return exact;
}

}  // namespace UnitBlocks
