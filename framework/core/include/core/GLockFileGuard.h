// GLockFileGuard: a lock file's lock held for the length of one scope.
#pragma once

#include "core/GLockFile.h"
#include "core/GTypes.h"

class GPathName;

// Takes the lock on construction and releases it on destruction. Used by the thread that made it.
class GLockFileGuard {
public:
  // Takes the lock of inLockFile in inMode (GLockFile's modes). With inWait it tries again every 150 ms until
  // the lock is granted, without limit; without it the guard may end unlocked (IsLocked tells). Errors of
  // GLockFile::Lock pass out.
  GLockFileGuard(const GPathName& inLockFile, i32 inMode, bool inWait);
  // Releases the lock when it is held; a failing release is dropped (closing the lock file drops it anyway).
  ~GLockFileGuard();
  GLockFileGuard(const GLockFileGuard&) = delete;
  GLockFileGuard& operator=(const GLockFileGuard&) = delete;

  bool IsLocked() const { return mLocked; }

private:
  bool mLocked;
  GLockFile mLockFile;
};
