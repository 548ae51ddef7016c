// The framework's file system services: path checks, exception contexts and autorelease pools around the
// platform's operations.
#include "core/GFileSystem.h"

#include "GFileSystemScope.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileType.h"
#include "core/GPathName.h"
#include "platform/PMacFileSystem.h"

namespace {

using gfilesystem::IsAbsolute;
using gfilesystem::PlatformScope;

}  // namespace

// Throws kInvalidPath for an empty or relative path. Each checked operation below calls this
// before touching the platform.
void GFileSystem::CheckPath(const GPathName& inPath) {
  if (!IsAbsolute(inPath))
    throw GSimpleException(GError::kInvalidPath);
}

bool GFileSystem::IsFolder(const GPathName& inPath) {
  CheckPath(inPath);
  // For the call's duration, the scope names the path in the thread's exception context and keeps
  // an autorelease pool.
  PlatformScope scope(inPath);
  return PMacFileSystem::IsFolder(inPath);
}

bool GFileSystem::IsFile(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::IsFile(inPath);
}

// Relative paths give false without a throw. A GException from the check or the platform also
// gives false; other exception types still pass through.
bool GFileSystem::IsFolderNoThrow(const GPathName& inPath) {
  if (!IsAbsolute(inPath))
    return false;
  try {
    return IsFolder(inPath);
  } catch (const GException&) {
    return false;
  }
}

bool GFileSystem::IsFileNoThrow(const GPathName& inPath) {
  if (!IsAbsolute(inPath))
    return false;
  try {
    return IsFile(inPath);
  } catch (const GException&) {
    return false;
  }
}

bool GFileSystem::IsHidden(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::IsHidden(inPath);
}

bool GFileSystem::IsAlias(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::IsAlias(inPath);
}

// The target is resolved into a local and copied out only after ThrowOSError passes, so outTarget
// stays unchanged on failure.
bool GFileSystem::ResolveAlias(const GPathName& inPath, GPathName& outTarget) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  bool wasAlias = false;
  GPathName target;
  PMacFileSystem::ThrowOSError(PMacFileSystem::ResolveAliasStatus(inPath, target, &wasAlias));
  outTarget = target;
  return wasAlias;
}

bool GFileSystem::IsLocked(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::IsLocked(inPath);
}

void GFileSystem::GetCreationDate(const GPathName& inPath, GDateTime& outDate) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  PMacFileSystem::GetDate(inPath, true, outDate);
}

void GFileSystem::GetModificationDate(const GPathName& inPath, GDateTime& outDate) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  PMacFileSystem::GetDate(inPath, false, outDate);
}

void GFileSystem::GetPermissions(const GPathName& inPath, u32 inClass, bool* outRead, bool* outWrite,
                                 bool* outExecute) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  PMacFileSystem::GetPermissions(inPath, inClass, outRead, outWrite, outExecute);
}

void GFileSystem::SetPermissions(const GPathName& inPath, u32 inClasses, bool inRead, bool inWrite, bool inExecute) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  GPathName item;
  // Permissions are set on the item the path resolves to, so for an alias the target is changed
  // and not the alias itself.
  PMacFileSystem::ThrowOSError(PMacFileSystem::ResolveAliasStatus(inPath, item, nullptr));
  PMacFileSystem::SetPOSIXPermissions(item, inClasses, inRead, inWrite, inExecute);
}

bool GFileSystem::CreateFile(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::CreateFile(inPath);
}

bool GFileSystem::CreateFolder(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::CreateFolder(inPath);
}

bool GFileSystem::CreateOwnerOnlyFile(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::CreateOwnerOnlyItem(inPath, false);
}

bool GFileSystem::CreateOwnerOnlyFolder(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  // The root folder is refused with false before the platform is called.
  if (inPath.GetPathString() == GString("/"))
    return false;
  return PMacFileSystem::CreateOwnerOnlyItem(inPath, true);
}

void GFileSystem::CheckOwnItem(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  PMacFileSystem::CheckOwnItem(inPath);
}

void GFileSystem::ReadOwnFile(const GPathName& inPath, u32 inLimit, bool inRootMayOwn, GBuffer& outBytes) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  PMacFileSystem::ReadOwnFile(inPath, inLimit, inRootMayOwn, outBytes);
}

bool GFileSystem::CreateTypedFile(GPathName& ioPath, const GFileType* inType, bool inSetExtension) {
  CheckPath(ioPath);
  // The extension is set on the caller's path first, so the caller gets back the name actually
  // used.
  if (inType != nullptr && inSetExtension)
    ioPath.SetExtension(inType->GetExtension());
  PlatformScope scope(ioPath);
  const bool created = PMacFileSystem::CreateFile(ioPath);
  // Type and creator are set even when the file already existed and created is false.
  if (inType != nullptr)
    PMacFileSystem::SetTypeAndCreator(ioPath, inType->GetCreator(), inType->GetType());
  return created;
}

// No absolute-path check or scope is used here, and any GException answers false.
bool GFileSystem::IsInsideFolder(const GPathName& inItem, const GPathName& inFolder) {
  try {
    return PMacFileSystem::IsInsideFolder(inItem, inFolder);
  } catch (const GException&) {
    return false;
  }
}

bool GFileSystem::DeleteFile(const GPathName& inPath) {
  CheckPath(inPath);
  PlatformScope scope(inPath);
  return PMacFileSystem::DeleteFile(inPath);
}

bool GFileSystem::DeleteFileNoThrow(const GPathName& inPath) {
  if (!IsAbsolute(inPath))
    return false;
  try {
    // True means no exception was thrown; DeleteFile's own result is not looked at.
    DeleteFile(inPath);
    return true;
  } catch (const GException&) {
    return false;
  }
}
