// Deleting folders with their contents by kind, and copying items.
#include "core/GFileSystem.h"

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileSystemIterator.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "files/GFileSystemScope.h"
#include "platform/PMacFileSystem.h"

namespace {

// The descend flag that allows following a folder alias into its target.
constexpr u32 kAliases = GFileSystemIterator::kAliases;

using gfilesystem::IsAbsolute;
using gfilesystem::PlatformScope;

// Removes a folder with its contents, or an alias alone (PMacFileSystem::DeleteFolderTree).
bool DeleteTree(const GPathName& inPath) {
  PlatformScope scope(inPath);
  return PMacFileSystem::DeleteFolderTree(inPath);
}

}  // namespace

// Returns false only when the path is not a folder. Every other path returns true, even when
// contents were kept and so the folder stayed.
bool GFileSystem::DeleteFolder(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds) {
  CheckPath(inFolder);
  if (!IsFolder(inFolder))
    return false;
  const bool isAlias = IsAlias(inFolder);
  // An alias that may not be descended is removed alone, and its target is left untouched.
  if (isAlias && !(inDescendKinds & kAliases)) {
    DeleteTree(inFolder);
    return true;
  }
  // When not all contents were removed, the folder itself is kept.
  if (!DeleteFolderContents(inFolder, inDeleteKinds, inDescendKinds))
    return true;
  if (isAlias) {
    GPathName target;
    // The target is resolved while the alias still exists, because removing the alias first would
    // leave nothing to resolve.
    ResolveAlias(inFolder, target);
    DeleteTree(inFolder);
    DeleteTree(target);
    return true;
  }
  DeleteTree(inFolder);
  return true;
}

bool GFileSystem::DeleteFolderNoThrow(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds) {
  if (!IsAbsolute(inFolder))
    return false;
  try {
    DeleteFolder(inFolder, inDeleteKinds, inDescendKinds);
    return true;
  } catch (const GException&) {
    return false;
  }
}

bool GFileSystem::DeleteFolderContents(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds) {
  CheckPath(inFolder);
  PlatformScope scope(inFolder);
  return PMacFileSystem::DeleteFolderContents(inFolder, inDeleteKinds, inDescendKinds);
}

void GFileSystem::Copy(const GPathName& inSource, const GPathName& inDestination, bool inOverwrite,
                       bool inResolveAliases) {
  CheckPath(inSource);
  CheckPath(inDestination);
  GPathName destination = inDestination;
  // When aliases are resolved, an existing destination link is replaced by its target path, so the
  // copy overwrites the target and not the link.
  if (inResolveAliases && IsFile(destination)) {
    PlatformScope scope(destination);
    destination = PMacFileSystem::GetLinkTarget(destination);
  }
  if (IsFile(destination)) {
    if (!inOverwrite) {
      // The scope is put up only so that the kExists exception names the destination path.
      PlatformScope scope(destination);
      throw GSimpleException(GError::kExists);
    }
    DeleteFile(destination);
  }

  GPathName source = inSource;
  PlatformScope scope(source);
  GString linkText;
  if (inResolveAliases)
    source = PMacFileSystem::GetLinkTarget(source);
  else if (PMacFileSystem::IsAliasFile(source))
    linkText = PMacFileSystem::ReadLinkText(source);
  // Only an unresolved link yields text, and it is recreated as a new link instead of copying the
  // item.
  if (!linkText.IsEmpty()) {
    // The new link stores the very same text, relative or not.
    GPathName target;
    target.SetPathString(linkText);
    PMacFileSystem::CreateSymbolicLink(destination, target);
    return;
  }
  const GPathName parent = destination.GetContainingFolder();
  // A missing parent folder is made first. After the copy, the destination is made writable.
  if (!IsFolder(parent))
    CreateFolder(parent);
  PMacFileSystem::CopyItem(source, destination);
  PMacFileSystem::SetWritable(destination, true);
}
