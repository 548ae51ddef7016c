// The recursive mutex over POSIX threads.
#include "core/GMutex.h"

#include "core/GErrorCodes.h"
#include "core/GException.h"

GMutex::GMutex() {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) {
    throw GSimpleException(GError::kMutexInit);
  }
  const bool ok = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                  pthread_mutex_init(&mMutex, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  if (!ok) {
    throw GSimpleException(GError::kMutexInit);
  }
}

GMutex::~GMutex() { pthread_mutex_destroy(&mMutex); }

void GMutex::ThrowLockFailure() { throw GSimpleException(GError::kMutexLock); }

void GMutex::ThrowUnlockFailure() { throw GSimpleException(GError::kMutexUnlock); }
