// Lock files over Boost.Interprocess file locks (POSIX fcntl record locks over the whole file).
#include "platform/PMacLockFileImp.h"

#include <boost/interprocess/sync/file_lock.hpp>

#include <exception>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GFileSystem.h"
#include "core/GFileType.h"
#include "core/GFileTypeRegistry.h"
#include "core/GLockFile.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "platform/PMacFileSystem.h"

namespace {

// Looked up in the file type registry; when no type has this ID, the new lock file gets no type or
// creator.
constexpr u32 kTemporaryFileType = 9;

}  // namespace

// No lock object exists until the first Lock call, which creates it.
PMacLockFileImp::PMacLockFileImp(const GPathName& inPathName) : mPathName(inPathName), mMode(GLockFile::kNone) {}

PMacLockFileImp::~PMacLockFileImp() = default;

bool PMacLockFileImp::Lock(i32 inMode) {
  // A second Lock while one is held is refused and leaves the held lock unchanged.
  if (mMode == GLockFile::kShared || mMode == GLockFile::kExclusive)
    return false;
  // The file is created only when missing, so an existing lock file keeps its permissions and
  // type.
  if (!GFileSystem::IsFile(mPathName)) {
    // The file it guards is one user's: nobody else may open the lock file and hold its lock.
    GFileSystem::CreateOwnerOnlyFile(mPathName);
    if (const GFileType* type = GFileTypeRegistry::FindByID(kTemporaryFileType)) {
      // Failures while setting type and creator are reported with this path as their context.
      GExceptionContextScope context(mPathName);
      PMacFileSystem::SetTypeAndCreator(mPathName, type->GetCreator(), type->GetType());
    }
  }
  try {
    const std::string native = GUTF8Text::ToUtf8(mPathName.GetNativePath());
    auto lock = std::make_unique<boost::interprocess::file_lock>(native.c_str());
    // Assigning replaces any earlier lock object, which dropped its lock at Unlock.
    mFD = std::move(lock);
    // A mode other than shared or exclusive, or a try that fails, leaves the mode at none without
    // waiting.
    mMode = GLockFile::kNone;
    if (inMode == GLockFile::kShared && mFD->try_lock_sharable())
      mMode = GLockFile::kShared;
    else if (inMode == GLockFile::kExclusive && mFD->try_lock())
      mMode = GLockFile::kExclusive;
  } catch (const std::exception&) {
    mMode = GLockFile::kNone;
    throw GSimpleException(GError::kCouldNotLock);
  }
  return IsLocked(inMode);
}

void PMacLockFileImp::Unlock() {
  if (mMode != GLockFile::kShared && mMode != GLockFile::kExclusive)
    return;
  // The lock object is kept after unlocking; the next Lock replaces it.
  mFD->unlock();
  mMode = GLockFile::kNone;
}
