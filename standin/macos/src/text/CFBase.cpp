// Allocator tokens and CFRelease of the macOS stand-in.
#include "standin/CFBase.h"

struct StandinCFAllocator {
  int mUnused;
};

namespace {
const StandinCFAllocator sDefaultAllocator{0};
const StandinCFAllocator sNullAllocator{0};
}  // namespace

const CFAllocatorRef kCFAllocatorDefault = &sDefaultAllocator;
const CFAllocatorRef kCFAllocatorNull = &sNullAllocator;

void CFRelease(CFTypeRef inObject) { delete static_cast<const StandinCFObject*>(inObject); }
