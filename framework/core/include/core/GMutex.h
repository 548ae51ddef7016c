// The framework's recursive mutex and its scope guard.
#pragma once

#include <atomic>

#include "core/GConsumeError.h"
#include "core/GThread.h"
#include "core/GTypes.h"

// The C library's flag (glibc 2.32 and later): true while the process has never had a second thread. It turns
// false in the call that makes the second thread, before that thread runs, and never turns back in a running
// process.
extern "C" char __libc_single_threaded;

// A recursive mutex: the same thread may lock it again and must unlock it as often. An uncontended lock and
// the last unlock are one atomic operation each; a thread that finds the mutex held spins briefly, then sleeps
// in the kernel until the holder lets go. While the process has a single thread, plain loads and stores stand
// in for the atomic operations: no other thread can see the mutex until the call that makes one, which orders
// everything before it. The holder is known by its thread id (GThread), which a forked child's thread does not
// share: what the forking thread held stays held in the child, by no thread of it. Private to its process
// (never in memory shared with another); not copyable; safe to use from any thread.
class GMutex {
public:
  // A free mutex; making one cannot fail.
  constexpr GMutex() noexcept = default;
  ~GMutex() = default;
  GMutex(const GMutex&) = delete;
  GMutex& operator=(const GMutex&) = delete;

  // Blocks until the calling thread holds the mutex; throws GSimpleException 40202 when the calling thread's
  // holds would exceed the count's range.
  void Lock() {
    const u32 self = GThread::GetCurrentThreadID();
    if (mOwner.load(std::memory_order_relaxed) == self) {
      if (mDepth == kMaxDepth) {
        ThrowLockFailure();
      }
      ++mDepth;
      return;
    }
    if (__libc_single_threaded != 0) {
      if (mState.load(std::memory_order_relaxed) == kFree) {
        mState.store(kHeld, std::memory_order_relaxed);
      } else {
        LockContended();  // held by a thread of the parent of a forked child: waits as with threads
      }
    } else {
      u32 expected = kFree;
      if (!mState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
        LockContended();
      }
    }
    mOwner.store(self, std::memory_order_relaxed);
    mDepth = 1;
  }
  // Releases one level of the calling thread's hold; throws GSimpleException 40203 when the calling thread
  // does not hold the mutex.
  void Unlock() {
    if (!ReleaseIfHeld()) {
      ThrowUnlockFailure();
    }
  }

private:
  friend class GMutexLocker;

  // Releases one level of the calling thread's hold; false, leaving everything alone, when the calling thread
  // does not hold the mutex.
  bool ReleaseIfHeld() noexcept {
    if (mOwner.load(std::memory_order_relaxed) != GThread::GetCurrentThreadID()) {
      return false;
    }
    if (--mDepth != 0) {
      return true;
    }
    mOwner.store(kNoOwner, std::memory_order_relaxed);
    u32 before;
    if (__libc_single_threaded != 0) {
      before = mState.load(std::memory_order_relaxed);
      mState.store(kFree, std::memory_order_relaxed);
    } else {
      before = mState.exchange(kFree, std::memory_order_release);
    }
    if (before == kHeldWithWaiters) {
      WakeWaiter();
    }
    return true;
  }

  static constexpr u32 kFree = 0;
  static constexpr u32 kHeld = 1;
  static constexpr u32 kHeldWithWaiters = 2;
  static constexpr u32 kNoOwner = 0;
  static constexpr u32 kMaxDepth = 0xFFFFFFFF;

  // The slow paths, beside the platform's other calls of the kernel: wait until the mutex is taken for the
  // calling thread; wake one waiting thread.
  void LockContended();
  void WakeWaiter();
  [[noreturn]] static void ThrowLockFailure();
  [[noreturn]] static void ThrowUnlockFailure();

  // kFree, kHeld, or kHeldWithWaiters when a thread may sleep on it.
  std::atomic<u32> mState{kFree};
  // The holder's thread id; read without ordering: only the holding thread ever finds its own id here.
  std::atomic<u32> mOwner{kNoOwner};
  // The holder's count of holds; touched only by the holder.
  u32 mDepth = 0;
};

// Holds a GMutex for the lifetime of the guard, released on every way out.
class GMutexLocker {
public:
  explicit GMutexLocker(GMutex& inMutex) : mMutex(inMutex) { mMutex.Lock(); }
  ~GMutexLocker() {
    if (!mMutex.ReleaseIfHeld()) {
      GConsumeError<GAnyError>("a destructor must not throw, and an unlock that failed leaves nothing to undo",
                               [this] { mMutex.Unlock(); });
    }
  }
  GMutexLocker(const GMutexLocker&) = delete;
  GMutexLocker& operator=(const GMutexLocker&) = delete;

private:
  GMutex& mMutex;
};
