// The recursive mutex's waiting: a short spin, then the kernel's futex.
#include "core/GMutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Spins before sleeping: about the length of a short hold elsewhere.
constexpr int kSpins = 100;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

u32* Word(std::atomic<u32>& inState) { return reinterpret_cast<u32*>(&inState); }

}  // namespace

void GMutex::LockContended() {
  for (int i = 0; i < kSpins; ++i) {
    const u32 state = mState.load(std::memory_order_relaxed);
    if (state == kHeldWithWaiters) {
      break;  // others sleep already: queue behind them
    }
    u32 expected = kFree;
    if (state == kFree &&
        mState.compare_exchange_weak(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
      return;
    }
    Relax();
  }
  // Marked as having waiters from here on: the one who takes it this way wakes the next on release.
  while (mState.exchange(kHeldWithWaiters, std::memory_order_acquire) != kFree) {
    ::syscall(SYS_futex, Word(mState), FUTEX_WAIT_PRIVATE, kHeldWithWaiters, nullptr, nullptr, 0);
  }
}

void GMutex::WakeWaiter() { ::syscall(SYS_futex, Word(mState), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }
