// The framework's recursive mutex and its scope guard.
#pragma once

#include <pthread.h>

#include "core/GConsumeError.h"

// A recursive POSIX mutex: the same thread may lock it again and must unlock it as often.
// Not copyable; safe to use from any thread.
class GMutex {
public:
  // Initialises the mutex as recursive; throws GSimpleException 40204 when that fails.
  GMutex();
  // Destroys the mutex; a failure is ignored.
  ~GMutex();
  GMutex(const GMutex&) = delete;
  GMutex& operator=(const GMutex&) = delete;

  // Blocks until the calling thread holds the mutex; throws GSimpleException 40202 on failure.
  void Lock() {
    if (pthread_mutex_lock(&mMutex) != 0) {
      ThrowLockFailure();
    }
  }
  // Releases one level of the calling thread's hold; throws GSimpleException 40203 on failure.
  void Unlock() {
    if (pthread_mutex_unlock(&mMutex) != 0) {
      ThrowUnlockFailure();
    }
  }

private:
  [[noreturn]] static void ThrowLockFailure();
  [[noreturn]] static void ThrowUnlockFailure();

  pthread_mutex_t mMutex;
};

// Holds a GMutex for the lifetime of the guard, released on every way out.
class GMutexLocker {
public:
  explicit GMutexLocker(GMutex& inMutex) : mMutex(inMutex) { mMutex.Lock(); }
  ~GMutexLocker() {
    GConsumeError<GAnyError>("a destructor must not throw, and an unlock that failed leaves nothing to undo",
                             [this] { mMutex.Unlock(); });
  }
  GMutexLocker(const GMutexLocker&) = delete;
  GMutexLocker& operator=(const GMutexLocker&) = delete;

private:
  GMutex& mMutex;
};
