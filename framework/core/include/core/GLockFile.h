// GLockFile: a lock between processes, held on a small lock file that lies beside the file it guards.
#pragma once

#include "core/GTypes.h"

class GLockFileImp;
class GPathName;

// Owns the platform's lock object for one lock file. The lock file is an empty file that is made (owner-only,
// rw-------) on the first Lock, never read or written and never deleted. A process never conflicts with its own locks.
// Not thread-safe: a lock object belongs to the thread that uses it.
class GLockFile {
public:
  // Lock modes.
  static constexpr i32 kNone = 0;
  static constexpr i32 kShared = 1;     // readers
  static constexpr i32 kExclusive = 2;  // a writer

  explicit GLockFile(const GPathName& inLockFile);
  ~GLockFile();
  GLockFile(const GLockFile&) = delete;
  GLockFile& operator=(const GLockFile&) = delete;

  // Takes the lock in inMode without waiting: false while another process holds a conflicting lock, and false
  // (keeping the lock) when a lock of either mode is held already. A lock file that cannot be made throws
  // what making it threw; one that cannot be opened or locked throws GSimpleException 40092.
  bool Lock(i32 inMode);
  // Releases a held lock; nothing when none is held.
  void Unlock();
  // True when inMode is held; kShared is also satisfied by kExclusive.
  bool IsLocked(i32 inMode) const;

private:
  GLockFileImp* mImp;
};
