// The recursive mutex: its failures (the waiting itself is in the platform layer).
#include "core/GMutex.h"

#include "core/GErrorCodes.h"
#include "core/GException.h"

void GMutex::ThrowLockFailure() { throw GSimpleException(GError::kMutexLock); }

void GMutex::ThrowUnlockFailure() { throw GSimpleException(GError::kMutexUnlock); }
