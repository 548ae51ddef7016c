// Removal of folder trees, symbolic links, copies and the containment check over the file manager's removal and
// copy and the POSIX link calls.
#include "platform/PMacFileSystem.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "PMacFileSystemSupport.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GUTF8Text.h"
#include "standin/FileAttributes.h"
#include "standin/Folders.h"

namespace {

constexpr size_t kFirstLinkBuffer = 512;

using pmacfs::MakeNativeString;
using pmacfs::MakePathName;
using pmacfs::ThrowCocoa;

// The native path with every link resolved; empty when it cannot be resolved.
std::string RealPath(const std::string& inNative) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(inNative.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// The native path of an item that may not exist yet, every link resolved: the longest part that exists is
// resolved, and the missing rest (plain names only, no "." or "..") is appended as written. Empty when an
// existing part cannot be resolved or the rest is not plain.
std::string ResolveExistingPart(const std::string& inNative) {
  std::string existing = inNative;
  std::string rest;
  for (;;) {
    const std::string resolved = RealPath(existing);
    if (!resolved.empty()) {
      if (rest.empty())
        return resolved;
      return resolved == "/" ? rest : resolved + rest;
    }
    // Only an item that is truly missing may be taken as written: a broken link, a loop or a folder without
    // access exists and leads somewhere that cannot be told.
    if (errno != ENOENT)
      return std::string();
    struct stat info;
    if (lstat(existing.c_str(), &info) == 0 || errno != ENOENT)
      return std::string();
    const size_t slash = existing.rfind('/');
    if (slash == std::string::npos)
      return std::string();
    const std::string name = existing.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
      return std::string();
    rest = "/" + name + rest;
    existing = slash == 0 ? "/" : existing.substr(0, slash);
  }
}

}  // namespace

bool PMacFileSystem::IsInsideFolder(const GPathName& inItem, const GPathName& inFolder) {
  const std::string folderText = MakeNativeString(inFolder);
  const std::string itemText = MakeNativeString(inItem);
  if (folderText.empty() || folderText[0] != '/' || itemText.empty() || itemText[0] != '/')
    return false;
  std::string folder = RealPath(folderText);
  struct stat info;
  if (folder.empty() || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return false;
  const std::string item = ResolveExistingPart(itemText);
  if (folder != "/")
    folder += '/';
  return item.size() > folder.size() && item.compare(0, folder.size(), folder) == 0;
}

bool PMacFileSystem::DeleteFolderTree(const GPathName& inFolder) {
  if (!IsFolder(inFolder)) {
    if (IsFile(inFolder))
      throw GSimpleException(GError::kNotAFolder);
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
  GExceptionContextScope context(GError::kCreatingAliasContext, inLink, inTarget);
  if (IsFile(inLink))
    throw GSimpleException(GError::kExists);
  PUNIXSystemException::ThrowIfFailed(symlink(MakeNativeString(inTarget).c_str(), MakeNativeString(inLink).c_str()) ==
                                      0);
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

bool pmacfs::ReadLinkBytes(const std::string& inNative, std::string& outText) {
  std::vector<char> buffer(kFirstLinkBuffer);
  for (;;) {
    const ssize_t length = readlink(inNative.c_str(), buffer.data(), buffer.size());
    if (length < 0)
      return false;
    if (static_cast<size_t>(length) < buffer.size()) {
      outText.assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

GString PMacFileSystem::ReadLinkText(const GPathName& inPath) {
  std::string text;
  if (!pmacfs::ReadLinkBytes(MakeNativeString(inPath), text))
    return GString();
  return GString(text.data(), static_cast<i32>(text.size()), GUTF8Encoding::GetInstance(), true);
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
    return MakePathName(GUTF8Text::ToUtf8(text));
  GPathName relative;
  relative.SetNativePath(text);
  return GPathName(inPath.GetContainingFolder(), relative);
}
