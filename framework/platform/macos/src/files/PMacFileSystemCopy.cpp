// Removal of folder trees, symbolic links and copies over the file manager's removal and copy and the POSIX
// link calls.
#include <unistd.h>

#include <string>
#include <vector>

#include "PMacFileSystemSupport.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "platform/PMacFileSystem.h"
#include "standin/FileAttributes.h"
#include "standin/Folders.h"

namespace {

constexpr u32 kExistsError = 40015;
constexpr u32 kNotAFolderError = 40044;
constexpr u32 kCreatingAliasContext = 40078;
constexpr size_t kFirstLinkBuffer = 512;

using pmacfs::MakeNativeString;
using pmacfs::MakePathName;
using pmacfs::ThrowCocoa;

}  // namespace

bool PMacFileSystem::DeleteFolderTree(const GPathName& inFolder) {
  if (!IsFolder(inFolder)) {
    if (IsFile(inFolder))
      throw GSimpleException(kNotAFolderError);
    return false;
  }
  if (IsAliasFile(inFolder))
    return pmacfs::RemoveUnlocked(inFolder);
  const bool wasImmutable = IsUserImmutable(inFolder);
  if (wasImmutable)
    SetUserImmutable(inFolder, false);
  // The removal never leaves the tree through a link: a link inside is removed, its target kept.
  standin::CocoaError error;
  if (standin::RemoveTree(MakeNativeString(inFolder), error))
    return true;
  if (wasImmutable && IsReachable(inFolder))
    SetUserImmutable(inFolder, true);
  return false;
}

void PMacFileSystem::CreateSymbolicLink(const GPathName& inLink, const GPathName& inTarget) {
  GExceptionContextScope context(kCreatingAliasContext, inLink, inTarget);
  if (IsFile(inLink))
    throw GSimpleException(kExistsError);
  PUNIXSystemException::ThrowIfFailed(
      symlink(MakeNativeString(inTarget).c_str(), MakeNativeString(inLink).c_str()) == 0);
}

void PMacFileSystem::CopyItem(const GPathName& inSource, const GPathName& inDestination) {
  const std::string source = MakeNativeString(inSource);
  const std::string destination = MakeNativeString(inDestination);
  standin::CocoaError error;
  if (!standin::CopyItem(source, destination, error))
    ThrowCocoa(error);
  if (!standin::SetUserImmutable(destination, false, error))
    ThrowCocoa(error);
  // The creation date cannot be set on this system; the modification date is.
  double modified = 0.0;
  if (!standin::GetResourceValue(source, standin::DateResource::kContentModificationDate, modified, error) ||
      !standin::SetModificationDate(destination, modified, error))
    ThrowCocoa(error);
}

bool PMacFileSystem::IsAliasFile(const GPathName& inPath) {
  bool isAlias = false;
  standin::CocoaError error;
  return standin::GetResourceValue(MakeNativeString(inPath), standin::BoolResource::kIsAliasFile, isAlias, error) &&
         isAlias;
}

GString PMacFileSystem::ReadLinkText(const GPathName& inPath) {
  const std::string native = MakeNativeString(inPath);
  std::vector<char> buffer(kFirstLinkBuffer);
  for (;;) {
    const ssize_t length = readlink(native.c_str(), buffer.data(), buffer.size());
    if (length < 0)
      return GString();
    if (static_cast<size_t>(length) < buffer.size())
      return GString(buffer.data(), static_cast<i32>(length), GUTF8Encoding::GetInstance(), true);
    buffer.resize(buffer.size() * 2);
  }
}

GPathName PMacFileSystem::GetLinkTarget(const GPathName& inPath) {
  if (!IsReachable(inPath))
    return inPath;
  GPathName resolved;
  if (ResolveAliasStatus(inPath, resolved, nullptr) == kNoErr)
    return resolved;
  // This system keeps no bookmark data in its aliases: a broken link leads to the place its text names.
  const GString text = IsAliasFile(inPath) ? ReadLinkText(inPath) : GString();
  if (text.IsEmpty())
    return inPath;
  if (text.Find(u'/', 0) == 0)
    return MakePathName(text.ToStdString(GUTF8Encoding::GetInstance()));
  GPathName relative;
  relative.SetNativePath(text);
  return GPathName(inPath.GetContainingFolder(), relative);
}
