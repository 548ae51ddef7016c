// Volumes and item look-ups over the POSIX file calls.
#include "standin/FileManager.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace standin {
namespace {

const char kVolumesFolder[] = "/Volumes";

std::mutex sMutex;
// The name reported for "/"; guarded by sMutex.
std::string sStartupName = "Macintosh HD";

bool Exists(const std::string& inPath) {
  struct stat info {};
  return lstat(inPath.c_str(), &info) == 0;
}

// Unlike Exists, this follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& inPath) {
  struct stat info {};
  return stat(inPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "/a/b" gives "/a", while "/a" and a path with no slash both give "/".
std::string FolderOf(const std::string& inPath) {
  size_t slash = inPath.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : inPath.substr(0, slash);
}

std::string Join(const std::string& inFolder, const std::string& inName) {
  return inFolder == "/" ? "/" + inName : inFolder + "/" + inName;
}

// The mounted volumes under /Volumes, by name.
std::vector<std::string> OtherVolumes() {
  std::vector<std::string> names;
  DIR* folder = opendir(kVolumesFolder);
  if (folder == nullptr)
    return names;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    // IsFolder follows links, so a link in /Volumes that points to a folder is listed as a volume.
    if (name != "." && name != ".." && IsFolder(Join(kVolumesFolder, name)))
      names.push_back(name);
  }
  closedir(folder);
  // Sorting keeps the volume indexes the same between calls while the mounted set does not change.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string GetStartupVolumeName() {
  std::lock_guard<std::mutex> lock(sMutex);
  return sStartupName;
}

void SetStartupVolumeName(const std::string& inName) {
  std::lock_guard<std::mutex> lock(sMutex);
  sStartupName = inName;
}

// Index 1 is the startup volume at "/", and index 2 onward are the sorted /Volumes entries (2 is
// the first). The test inIndex < 2 also keeps inIndex - 2 from wrapping around for 0.
int32_t GetVolumeInfo(uint32_t inIndex, std::string& outName, ItemRef& outRoot) {
  if (inIndex == 1) {
    outName = GetStartupVolumeName();
    outRoot.path = "/";
    return kNoErr;
  }
  std::vector<std::string> others = OtherVolumes();
  if (inIndex < 2 || inIndex - 2 >= others.size())
    return kNoSuchVolumeErr;
  outName = others[inIndex - 2];
  outRoot.path = Join(kVolumesFolder, outName);
  return kNoErr;
}

int32_t PathMakeRef(const std::string& inPath, ItemRef& outRef) {
  // Only absolute paths are taken; trailing slashes are dropped ("/tmp//" gives "/tmp") and the
  // item must exist, a dangling link included.
  if (inPath.empty() || inPath[0] != '/')
    return kParamErr;
  std::string path = inPath;
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  if (!Exists(path))
    return kFileNotFoundErr;
  outRef.path = path;
  return kNoErr;
}

int32_t MakeRefInFolder(const ItemRef& inFolder, const std::string& inName, ItemRef& outRef) {
  if (!IsFolder(inFolder.path))
    return kDirNotFoundErr;
  if (inName.empty())
    return kParamErr;
  std::string name = inName;
  // A '/' in an item's name is stored as ':' on disk; GetCatalogInfo turns ':' back into '/'.
  std::replace(name.begin(), name.end(), '/', ':');
  std::string path = Join(inFolder.path, name);
  if (!Exists(path))
    return kFileNotFoundErr;
  outRef.path = path;
  return kNoErr;
}

int32_t ResolveAliasFile(ItemRef& ioRef, bool& outWasAlias) {
  outWasAlias = false;
  std::string path = ioRef.path;
  // Up to 41 links are followed, and a longer chain gives not found. A relative target is resolved
  // against the folder of the link that holds it.
  for (int step = 0; step <= 40; ++step) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
      return kFileNotFoundErr;
    if (!S_ISLNK(info.st_mode)) {
      ioRef.path = path;
      return kNoErr;
    }
    // One byte more than the link's size, so a result that fills the whole buffer shows the target
    // was cut short; 255 is used when lstat reports size 0.
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size())
      return kFileNotFoundErr;
    std::string text(target.data(), static_cast<size_t>(length));
    path = text[0] == '/' ? text : Join(FolderOf(path), text);
    outWasAlias = true;
  }
  return kFileNotFoundErr;
}

int32_t GetCatalogInfo(const ItemRef& inRef, std::string& outName, ItemRef& outParent, bool& outIsVolumeRoot) {
  if (!Exists(inRef.path))
    return kFileNotFoundErr;
  outIsVolumeRoot = false;
  if (inRef.path == "/") {
    outName = GetStartupVolumeName();
    outIsVolumeRoot = true;
    return kNoErr;
  }
  std::string folder = FolderOf(inRef.path);
  std::string name = inRef.path.substr(inRef.path.rfind('/') + 1);
  // A folder directly in /Volumes is a volume root, and outParent is left unchanged.
  if (folder == kVolumesFolder && IsFolder(inRef.path)) {
    outName = name;
    outIsVolumeRoot = true;
    return kNoErr;
  }
  std::replace(name.begin(), name.end(), ':', '/');
  outName = name;
  outParent.path = folder;
  return kNoErr;
}

bool RefToPOSIXPath(const ItemRef& inRef, std::string& outPath) {
  if (!Exists(inRef.path))
    return false;
  outPath = inRef.path;
  return true;
}

}  // namespace standin
