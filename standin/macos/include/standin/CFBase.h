// The basic CoreFoundation types of the macOS stand-in: sizes, ranges, allocator tokens and CFRelease.
#pragma once

#include <cstdint>

using CFIndex = long;
using Boolean = unsigned char;
using UInt8 = std::uint8_t;
using UniChar = std::uint16_t;
using CFTypeRef = const void*;

struct CFRange {
  CFIndex location;
  CFIndex length;
};

inline CFRange CFRangeMake(CFIndex inLocation, CFIndex inLength) { return CFRange{inLocation, inLength}; }

// Allocators are tokens only: every object is made with new and freed by CFRelease.
struct StandinCFAllocator;
using CFAllocatorRef = const StandinCFAllocator*;
extern const CFAllocatorRef kCFAllocatorDefault;
extern const CFAllocatorRef kCFAllocatorNull;

// Every object of the stand-in derives from this, so that CFRelease can free any of them.
struct StandinCFObject {
  virtual ~StandinCFObject() = default;
};

// Frees an object made by one of the stand-in's creation calls; null is ignored.
void CFRelease(CFTypeRef inObject);
