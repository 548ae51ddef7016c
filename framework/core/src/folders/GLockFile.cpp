// Lock files and their scope guards.
#include "core/GLockFile.h"

#include "core/GConsumeError.h"
#include "core/GLockFileGuard.h"
#include "core/GLockFileImp.h"
#include "core/GPlatform.h"
#include "platform/PMacLockFileImp.h"

namespace {

constexpr u32 kRetryMilliseconds = 150;

}  // namespace

GLockFileImp::~GLockFileImp() = default;

GLockFile::GLockFile(const GPathName& inLockFile) : mImp(new PMacLockFileImp(inLockFile)) {}

GLockFile::~GLockFile() { delete mImp; }

bool GLockFile::Lock(i32 inMode) { return mImp->Lock(inMode); }

void GLockFile::Unlock() { mImp->Unlock(); }

// A shared request also counts as held when an exclusive lock is held, since the exclusive lock
// covers it.
bool GLockFile::IsLocked(i32 inMode) const {
  return mImp->IsLocked(inMode) || (inMode == kShared && mImp->IsLocked(kExclusive));
}

GLockFileGuard::GLockFileGuard(const GPathName& inLockFile, i32 inMode, bool inWait)
    : mLocked(false), mLockFile(inLockFile) {
  // A lock already held is not taken again, yet mLocked is still true, so this guard's destructor
  // will unlock it.
  mLocked = mLockFile.IsLocked(inMode) || mLockFile.Lock(inMode);
  // With inWait the lock is retried every 150 ms with no limit; without it, only the single
  // attempt above is made.
  while (!mLocked && inWait) {
    GPlatform::Sleep(kRetryMilliseconds);
    mLocked = mLockFile.Lock(inMode);
  }
}

GLockFileGuard::~GLockFileGuard() {
  if (!mLocked)
    return;
  GConsumeError<GAnyError>("closing the lock file in the lock's destructor drops the lock all the same",
                           [this] { mLockFile.Unlock(); });
}
