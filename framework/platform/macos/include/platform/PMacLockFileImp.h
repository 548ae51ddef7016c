// PMacLockFileImp: lock files over POSIX record locks (Boost.Interprocess file_lock).
#pragma once

#include <memory>

#include "core/GLockFileImp.h"
#include "core/GPathName.h"
#include "core/GTypes.h"

namespace boost {
namespace interprocess {
class file_lock;
}
}  // namespace boost

// Holds a shared or exclusive whole-file lock on an empty lock file. The lock file stays open from the first
// Lock until destruction; closing it drops the lock. Not thread-safe.
class PMacLockFileImp : public GLockFileImp {
public:
  explicit PMacLockFileImp(const GPathName& inPathName);
  ~PMacLockFileImp() override;

  // False when a lock is held already. Otherwise the lock file is made when missing (as a file of type 9) and
  // opened, and a lock in inMode is tried without waiting; any other mode holds none. A failure to open or lock
  // it sets the mode to none and throws GSimpleException 40092; one of making it passes out unchanged.
  bool Lock(i32 inMode) override;
  // Releases the record lock (the lock file stays open); a failure throws Boost's interprocess_exception.
  void Unlock() override;
  bool IsLocked(i32 inMode) const override { return mMode == inMode; }
  const GPathName& GetPathName() const override { return mPathName; }

private:
  GPathName mPathName;
  i32 mMode;
  // The open lock file (the descriptor), null until the first Lock.
  std::unique_ptr<boost::interprocess::file_lock> mFD;
};
