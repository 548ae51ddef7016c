// The lock segment: attach, detach and the spin lock on its words.
#include "pplink/PUNIXIPMutexImp.h"

#include <cerrno>
#include <chrono>
#include <cmath>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "PUNIXSharedObject.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GStopwatch.h"
#include "pplink/GIPCIdentifier.h"
#include "standin/MacAtomic.h"

namespace {

constexpr u32 kMagicOffset = 0;
constexpr u32 kVersionOffset = 4;
constexpr u32 kCountOffset = 8;
constexpr u32 kLockOffset = 12;
constexpr u32 kHeaderLockOffset = 16;
constexpr i32 kMaxIdentifierLength = 29;

void Release(u32* inWord) { __atomic_store_n(inWord, 0u, __ATOMIC_RELEASE); }

}  // namespace

PUNIXIPMutexImp::PUNIXIPMutexImp(const GIPCIdentifier& inIdentifier, i32 inOwnerPid)
    : mName("/"), mDescriptor(-1), mSegment(nullptr), mOwnerPid(inOwnerPid) {
  if (inIdentifier.IsEmpty() || inIdentifier.GetLength() > kMaxIdentifierLength)
    throw GSimpleException(GError::kMutexIdentifier);
  mName += inIdentifier.GetBuffer();
  Attach();
}

void PUNIXIPMutexImp::Attach() {
  for (;;) {
    if (OpenSegment()) {
      MapSegment();
      InitializeSegment();
      return;
    }
    MapSegment();
    if (!WaitUntilReady()) {
      // Left unfinished: made anew, unless an owner that still runs keeps it (its object stays as it is).
      if (PUNIXSharedObject::IsOtherRunningOwner(mOwnerPid)) {
        Close();
        throw GSimpleException(GIPCError::kMapFailed);
      }
      PUNIXSharedObject::UnlinkIfSame(mName.GetCString(), mDescriptor);
      Close();
      continue;
    }
    if (*Field(kVersionOffset) != kVersion)
      Fail(GIPCError::kUnknownVersion);
    u32 holder = 0;
    const WordResult header = AcquireWord(kHeaderLockOffset, holder);
    if (header != WordResult::kTaken) {
      Close();
      FailToTake(header, holder);
    }
    u32* count = Field(kCountOffset);
    if (*count > 0) {
      ++*count;
      Release(Field(kHeaderLockOffset));
      return;
    }
    // The last user is leaving: the segment goes, and the attach starts again on a new one.
    *count = 0;
    PUNIXSharedObject::UnlinkIfSame(mName.GetCString(), mDescriptor);
    Release(Field(kHeaderLockOffset));
    Close();
  }
}

// The holder is looked at each time the whole number of seconds waited changes, so first about one second after
// the first try failed; a holder that still runs is waited for up to the hold limit.
// The object's size is looked at before every touch of the word, since another process may cut it down.
PUNIXIPMutexImp::WordResult PUNIXIPMutexImp::AcquireWord(u32 inOffset, u32& outHolder) {
  u32* word = Field(inOffset);
  const u32 own = static_cast<u32>(PUNIXSharedObject::GetOwnProcessID());
  outHolder = 0;
  if (!IsWhole())
    return WordResult::kCut;
  if (CompareAndSwap(0, own, word))
    return WordResult::kTaken;
  // Held: the wait is timed from here.
  const double limit = std::chrono::duration<double>(PUNIXSharedObject::GetHoldLimit()).count();
  GStopwatch stopwatch;
  stopwatch.Start();
  i64 lastSecond = 0;
  for (;;) {
    u32 expected = 0;
    const double elapsed = stopwatch.GetElapsed();
    const i64 second = static_cast<i64>(std::floor(elapsed));
    if (!IsWhole())
      return WordResult::kCut;
    if (second != lastSecond) {
      lastSecond = second;
      const u32 holder = __atomic_load_n(word, __ATOMIC_ACQUIRE);
      if (holder != 0 && !PUNIXSharedObject::IsProcessRunning(static_cast<i32>(holder)))
        expected = holder;
    }
    if (CompareAndSwap(expected, own, word))
      return WordResult::kTaken;
    if (elapsed >= limit) {
      // A word freed just now is tried again on the next pass.
      outHolder = __atomic_load_n(word, __ATOMIC_ACQUIRE);
      if (outHolder != 0)
        return WordResult::kHeld;
    }
    PUNIXSharedObject::SleepStep();
  }
}

void PUNIXIPMutexImp::FailToTake(WordResult inResult, u32 inHolder) const {
  if (inResult == WordResult::kHeld)
    PUNIXSharedObject::ThrowNamed(GIPCError::kLockNotReleased, mName.GetCString(), inHolder);
  throw GSimpleException(GIPCError::kMapFailed);
}

bool PUNIXIPMutexImp::IsWhole() const { return PUNIXSharedObject::HoldsAtLeast(mDescriptor, kSegmentSize); }

PUNIXIPMutexImp::~PUNIXIPMutexImp() { Detach(); }

void PUNIXIPMutexImp::Lock() {
  u32 holder = 0;
  const WordResult result = AcquireWord(kLockOffset, holder);
  if (result != WordResult::kTaken)
    FailToTake(result, holder);
}

void PUNIXIPMutexImp::Unlock() { Release(Field(kLockOffset)); }

bool PUNIXIPMutexImp::IsNamed() const {
  return mDescriptor >= 0 && PUNIXSharedObject::IsSame(mName.GetCString(), mDescriptor);
}

void PUNIXIPMutexImp::RemoveName() {
  if (mDescriptor >= 0)
    PUNIXSharedObject::UnlinkIfSame(mName.GetCString(), mDescriptor);
}

void PUNIXIPMutexImp::Reattach() {
  Detach();
  Attach();
}

void PUNIXIPMutexImp::Detach() {
  u32 holder = 0;
  if (mSegment != nullptr && IsWhole() && *Field(kVersionOffset) == kVersion &&
      AcquireWord(kHeaderLockOffset, holder) == WordResult::kTaken) {
    u32* count = Field(kCountOffset);
    if (*count >= 2) {
      --*count;
    } else {
      *count = 0;
      PUNIXSharedObject::UnlinkIfSame(mName.GetCString(), mDescriptor);
    }
    Release(Field(kHeaderLockOffset));
  }
  Close();
}

bool PUNIXIPMutexImp::OpenSegment() {
  const char* name = mName.GetCString();
  mDescriptor = PUNIXSharedObject::OpenOwn(name);
  if (mDescriptor >= 0)
    return false;
  mDescriptor = PUNIXSharedObject::CreateOwn(name);
  if (mDescriptor >= 0) {
    if (ftruncate(mDescriptor, kSegmentSize) != 0) {
      shm_unlink(name);
      Fail(GIPCError::kResizeFailed);
    }
    return true;
  }
  if (errno != EEXIST)
    Fail(GError::kMutexNotCreated);
  mDescriptor = PUNIXSharedObject::OpenOwn(name);
  if (mDescriptor < 0)
    Fail(GError::kMutexNotCreated);
  return false;
}

void PUNIXIPMutexImp::MapSegment() {
  void* address = mmap(nullptr, kSegmentSize, PROT_READ | PROT_WRITE, MAP_SHARED, mDescriptor, 0);
  if (address == MAP_FAILED)
    Fail(GIPCError::kMapFailed);
  mSegment = static_cast<u32*>(address);
}

void PUNIXIPMutexImp::InitializeSegment() {
  *Field(kHeaderLockOffset) = 0;
  *Field(kVersionOffset) = kVersion;
  *Field(kCountOffset) = 1;
  *Field(kLockOffset) = 0;
  __atomic_store_n(Field(kMagicOffset), kMagic, __ATOMIC_RELEASE);
}

bool PUNIXIPMutexImp::WaitUntilReady() const {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + PUNIXSharedObject::GetReadyTimeout();
  for (;;) {
    // The size is looked at before any field, so that a segment not yet sized is never touched.
    if (PUNIXSharedObject::GetObjectSize(mDescriptor) >= kSegmentSize &&
        __atomic_load_n(Field(kMagicOffset), __ATOMIC_ACQUIRE) == kMagic && *Field(kVersionOffset) != 0)
      return true;
    if (Clock::now() >= deadline)
      return false;
    PUNIXSharedObject::SleepStep();
  }
}

void PUNIXIPMutexImp::Close() {
  if (mSegment != nullptr) {
    munmap(mSegment, kSegmentSize);
    mSegment = nullptr;
  }
  if (mDescriptor >= 0) {
    close(mDescriptor);
    mDescriptor = -1;
  }
}

void PUNIXIPMutexImp::Fail(u32 inCode) {
  Detach();
  throw GSimpleException(inCode);
}
