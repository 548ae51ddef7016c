// Foundation's file attributes over POSIX calls, extended attributes and statx.
#include "standin/FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace standin {
namespace {

// The immutable flag is set when this attribute exists with a one-byte value; the value itself is
// never looked at.
const char kImmutableAttribute[] = "user.standin.immutable";
// Holds 8 bytes: the type, then the creator, each with its high byte first.
const char kHFSCodesAttribute[] = "user.standin.hfscodes";

// Items whose file system refuses extended attributes (symbolic links, some tmpfs) keep their flag here,
// keyed by device and inode.
std::mutex sTableMutex;
// Every read or change of this table holds sTableMutex. Entries are removed when their item is
// deleted here, so a reused inode number does not inherit the flag.
std::set<std::pair<dev_t, ino_t>>& ImmutableTable() {
  static std::set<std::pair<dev_t, ino_t>> table;
  return table;
}

// The nesting depth of pools on this thread, changed only by AutoreleasePoolPush and
// AutoreleasePoolPop and never below 0.
thread_local int tPoolDepth = 0;

// Reads errno, so it must be called right after the call that failed, before anything else can
// change it.
bool Fail(CocoaError& outError, bool inWriting) {
  outError = MakeCocoaError(errno, inWriting);
  return false;
}

// Trailing slashes are dropped first, so "/a/.b/" gives ".b" and "/" stays "/".
std::string NameOf(const std::string& inPath) {
  std::string path = inPath;
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// These two errors are taken to mean that the file system refuses the attribute, not that the call
// failed; the flag then goes to the table.
bool AttributeRefused(int inErrno) { return inErrno == ENOTSUP || inErrno == EPERM; }

// The flag counts when the item's own attribute is present (lgetxattr does not follow a link) or
// when its device and inode are in the table.
bool HasImmutableFlag(const std::string& inPath, const struct stat& inInfo) {
  char value = 0;
  if (lgetxattr(inPath.c_str(), kImmutableAttribute, &value, 1) == 1)
    return true;
  std::lock_guard<std::mutex> lock(sTableMutex);
  return ImmutableTable().count({inInfo.st_dev, inInfo.st_ino}) != 0;
}

// A path that names the item inName of an open folder through the folder's descriptor, not through the path
// the folder was reached by.
std::string PathThroughDescriptor(int inFolderFD, const char* inName) {
  return "/proc/self/fd/" + std::to_string(inFolderFD) + "/" + inName;
}

// AT_EACCESS checks with the effective user and group, not the real ones.
bool Access(const std::string& inPath, int inMode) {
  return faccessat(AT_FDCWD, inPath.c_str(), inMode, AT_EACCESS) == 0;
}

}  // namespace

// inWriting picks the write-side code for a missing item, a refusal or an unknown error. EEXIST,
// ENOSPC and EROFS always give write codes, since only writing meets them.
CocoaError MakeCocoaError(int inErrno, bool inWriting) {
  CocoaError error;
  switch (inErrno) {
    case ENOENT:
    case ENOTDIR:
      error.code = inWriting ? kCocoaFileNoSuchFile : kCocoaFileReadNoSuchFile;
      break;
    case EACCES:
    case EPERM:
      error.code = inWriting ? kCocoaFileWriteNoPermission : kCocoaFileReadNoPermission;
      break;
    case EEXIST:
      error.code = kCocoaFileWriteFileExists;
      break;
    case ENOSPC:
      error.code = kCocoaFileWriteOutOfSpace;
      break;
    case EROFS:
      error.code = kCocoaFileWriteVolumeReadOnly;
      break;
    default:
      error.code = inWriting ? kCocoaFileWriteUnknown : kCocoaFileReadUnknown;
      break;
  }
  error.description = std::strerror(inErrno);
  return error;
}

// Uses lstat, so a symbolic link whose target is missing still counts as reachable.
bool CheckResourceIsReachable(const std::string& inPath, CocoaError* outError) {
  struct stat info {};
  if (lstat(inPath.c_str(), &info) == 0)
    return true;
  if (outError != nullptr)
    *outError = MakeCocoaError(errno, false);
  return false;
}

// The item is read with lstat, so a link is described as itself. kIsWritable is false for an
// immutable item even when the rights allow writing.
bool GetResourceValue(const std::string& inPath, BoolResource inKey, bool& outValue, CocoaError& outError) {
  struct stat info {};
  if (lstat(inPath.c_str(), &info) != 0)
    return Fail(outError, false);
  switch (inKey) {
    case BoolResource::kIsDirectory:
      outValue = S_ISDIR(info.st_mode);
      return true;
    case BoolResource::kIsHidden: {
      const std::string name = NameOf(inPath);
      outValue = !name.empty() && name[0] == '.';
      return true;
    }
    case BoolResource::kIsAliasFile:
      outValue = S_ISLNK(info.st_mode);
      return true;
    case BoolResource::kIsUserImmutable:
      outValue = HasImmutableFlag(inPath, info);
      return true;
    case BoolResource::kIsReadable:
      outValue = Access(inPath, R_OK);
      return true;
    case BoolResource::kIsWritable:
      outValue = Access(inPath, W_OK) && !HasImmutableFlag(inPath, info);
      return true;
    case BoolResource::kIsExecutable:
      outValue = Access(inPath, X_OK);
      return true;
    // statvfs follows links, so for a link this is the volume of its target.
    case BoolResource::kVolumeIsReadOnly: {
      struct statvfs volume {};
      if (statvfs(inPath.c_str(), &volume) != 0)
        return Fail(outError, false);
      outValue = (volume.f_flag & ST_RDONLY) != 0;
      return true;
    }
  }
  return false;
}

// Reads the link itself, not its target. A creation date falls back to the modification time when
// the file system gives no birth time. Example: tv_sec 10 and tv_nsec 500000000 give 10.5.
bool GetResourceValue(const std::string& inPath, DateResource inKey, double& outSeconds, CocoaError& outError) {
  struct statx info {};
  const unsigned mask = STATX_MTIME | (inKey == DateResource::kCreationDate ? STATX_BTIME : 0u);
  if (statx(AT_FDCWD, inPath.c_str(), AT_SYMLINK_NOFOLLOW, mask, &info) != 0)
    return Fail(outError, false);
  const statx_timestamp& stamp =
      inKey == DateResource::kCreationDate && (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_mtime;
  outSeconds = static_cast<double>(stamp.tv_sec) + stamp.tv_nsec / 1e9;
  return true;
}

// Setting the flag records it in the table when the file system refuses the attribute. Clearing
// removes the attribute (a missing one is fine) and always drops the table entry.
bool SetUserImmutable(const std::string& inPath, bool inImmutable, CocoaError& outError) {
  struct stat info {};
  if (lstat(inPath.c_str(), &info) != 0)
    return Fail(outError, true);
  const std::pair<dev_t, ino_t> key{info.st_dev, info.st_ino};
  const auto change = [&] {
    const char value = 1;
    return inImmutable ? lsetxattr(inPath.c_str(), kImmutableAttribute, &value, 1, 0)
                       : lremovexattr(inPath.c_str(), kImmutableAttribute);
  };
  int result = change();
  // The kernel lets only a writer change a user attribute; the owner may make itself one.
  if (result != 0 && errno == EACCES && !S_ISLNK(info.st_mode) && info.st_uid == geteuid() &&
      chmod(inPath.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0) {
    // errno is kept across the chmod that restores the rights, so the checks below see the error
    // of the attribute call.
    result = change();
    const int error = errno;
    chmod(inPath.c_str(), info.st_mode & 07777);
    errno = error;
  }
  if (inImmutable) {
    if (result == 0)
      return true;
    if (!AttributeRefused(errno))
      return Fail(outError, true);
    std::lock_guard<std::mutex> lock(sTableMutex);
    ImmutableTable().insert(key);
    return true;
  }
  // ENODATA only means that no attribute was set, so clearing still succeeds.
  if (result != 0 && errno != ENODATA && !AttributeRefused(errno))
    return Fail(outError, true);
  std::lock_guard<std::mutex> lock(sTableMutex);
  ImmutableTable().erase(key);
  return true;
}

// Uses stat, so for a link this reads its target, unlike the other queries here.
bool GetPOSIXAttributes(const std::string& inPath, uint32_t& outPermissions, uint32_t& outOwner, uint32_t& outGroup,
                        CocoaError& outError) {
  struct stat info {};
  if (stat(inPath.c_str(), &info) != 0)
    return Fail(outError, false);
  outPermissions = info.st_mode & 07777;
  outOwner = info.st_uid;
  outGroup = info.st_gid;
  return true;
}

bool SetPOSIXPermissions(const std::string& inPath, uint32_t inPermissions, CocoaError& outError) {
  if (chmod(inPath.c_str(), inPermissions & 07777) != 0)
    return Fail(outError, true);
  return true;
}

// Example: inType 0x01020304 gives the bytes 01 02 03 04 first. setxattr follows links, and a file
// system that refuses attributes counts as success.
bool SetHFSCodes(const std::string& inPath, uint32_t inCreator, uint32_t inType, CocoaError& outError) {
  unsigned char codes[8];
  for (int index = 0; index < 4; ++index) {
    codes[index] = static_cast<unsigned char>(inType >> (24 - 8 * index));
    codes[4 + index] = static_cast<unsigned char>(inCreator >> (24 - 8 * index));
  }
  if (setxattr(inPath.c_str(), kHFSCodesAttribute, codes, sizeof(codes), 0) == 0 || AttributeRefused(errno))
    return true;
  return Fail(outError, true);
}

bool CreateDirectory(const std::string& inPath, CocoaError& outError) {
  if (mkdir(inPath.c_str(), 0777) != 0)
    return Fail(outError, true);
  return true;
}

bool CreateOwnerOnlyDirectory(const std::string& inPath, CocoaError& outError) {
  if (mkdir(inPath.c_str(), 0700) != 0)
    return Fail(outError, true);
  return true;
}

// The table entry is dropped only after the removal succeeds, keyed by the identity read before
// it.
bool RemoveItem(const std::string& inPath, CocoaError& outError) {
  struct stat info {};
  if (lstat(inPath.c_str(), &info) != 0)
    return Fail(outError, true);
  if ((S_ISDIR(info.st_mode) ? rmdir(inPath.c_str()) : unlink(inPath.c_str())) != 0)
    return Fail(outError, true);
  std::lock_guard<std::mutex> lock(sTableMutex);
  ImmutableTable().erase({info.st_dev, info.st_ino});
  return true;
}

// Returns 0 or the errno of the removal instead of a CocoaError. The item is looked up before
// removal only when the table holds any flag.
int RemoveItemAt(int inFolderFD, const char* inName, bool inFolder) {
  bool tracked = false;
  {
    std::lock_guard<std::mutex> lock(sTableMutex);
    tracked = !ImmutableTable().empty();
  }
  // The item's identity is needed only to forget a flag kept in the table.
  struct stat info {};
  const bool known = tracked && fstatat(inFolderFD, inName, &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (unlinkat(inFolderFD, inName, inFolder ? AT_REMOVEDIR : 0) != 0)
    return errno;
  if (known) {
    std::lock_guard<std::mutex> lock(sTableMutex);
    ImmutableTable().erase({info.st_dev, info.st_ino});
  }
  return 0;
}

// The flag is checked through the folder's descriptor, so the item is found in that folder even if
// its path has changed.
bool IsUserImmutableAt(int inFolderFD, const char* inName) {
  struct stat info {};
  return fstatat(inFolderFD, inName, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         HasImmutableFlag(PathThroughDescriptor(inFolderFD, inName), info);
}

bool SetUserImmutableAt(int inFolderFD, const char* inName, bool inImmutable, CocoaError& outError) {
  return SetUserImmutable(PathThroughDescriptor(inFolderFD, inName), inImmutable, outError);
}

void AutoreleasePoolPush() { ++tPoolDepth; }

void AutoreleasePoolPop() {
  if (tPoolDepth > 0)
    --tPoolDepth;
}

}  // namespace standin
