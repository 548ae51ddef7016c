// GLockFileImp: the platform's side of a lock file.
#pragma once

#include "core/GTypes.h"

class GPathName;

// A whole-file record lock on one lock file, held in one of the modes of GLockFile. Owned by its GLockFile;
// not thread-safe.
class GLockFileImp {
public:
  GLockFileImp() = default;
  GLockFileImp(const GLockFileImp&) = delete;
  GLockFileImp& operator=(const GLockFileImp&) = delete;
  virtual ~GLockFileImp();

  // Takes the lock in inMode without waiting; true when it is held in exactly that mode afterwards.
  virtual bool Lock(i32 inMode) = 0;
  // Releases a held lock; nothing when none is held.
  virtual void Unlock() = 0;
  // True when the lock is held in exactly inMode.
  virtual bool IsLocked(i32 inMode) const = 0;
  // The lock file.
  virtual const GPathName& GetPathName() const = 0;
};
