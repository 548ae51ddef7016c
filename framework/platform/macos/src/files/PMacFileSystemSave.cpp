// The steps of a save that replaces a file: the file behind a chain of links, temporary files of one save's own,
// the copy kept of a file that is about to be replaced, and the replacement itself.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "PMacFileSystemSupport.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "platform/PMacFileSystem.h"

namespace {

using pmacfs::MakeNativeString;
using pmacfs::MakePathName;

// As many links as the system follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 32;
// "<name>.unread", "<name>.unread-2" ... "<name>.unread-99".
constexpr int kMaxKeptNames = 99;
constexpr char kKeptEnding[] = ".unread";
constexpr char kTemporaryEnding[] = ".tmp";
// The random part of a temporary file's name (mkstemps's six characters).
constexpr size_t kRandomLength = 6;
// A temporary file is left alone for this long after it was last written: its pid may belong to another pid
// namespace sharing the folder, where a process of that number runs and is in the middle of its save.
constexpr time_t kStaleAge = 10 * 60;

[[noreturn]] void ThrowErrno(int inErrno) { throw PUNIXSystemException(inErrno); }

// The text of the link at inNative; throws the error of readlink.
std::string ReadLink(const std::string& inNative) {
  std::string text;
  if (!pmacfs::ReadLinkBytes(inNative, text))
    ThrowErrno(errno);
  return text;
}

std::string FolderPart(const std::string& inNative) { return inNative.substr(0, inNative.rfind('/') + 1); }

std::string NamePart(const std::string& inNative) { return inNative.substr(inNative.rfind('/') + 1); }

// "<name>.<pid>-", the start of the names of a process's temporary files beside inNative.
std::string TemporaryPrefix(const std::string& inNative, pid_t inPid) {
  return NamePart(inNative) + "." + std::to_string(inPid) + "-";
}

// The process id in the name of a temporary file made beside a file named inName, 0 when inEntry is none.
pid_t TemporaryOwner(const std::string& inEntry, const std::string& inName) {
  const std::string start = inName + ".";
  const size_t ending = sizeof(kTemporaryEnding) - 1;
  if (inEntry.size() <= start.size() + kRandomLength + ending || inEntry.compare(0, start.size(), start) != 0 ||
      inEntry.compare(inEntry.size() - ending, ending, kTemporaryEnding) != 0)
    return 0;
  const size_t dash = inEntry.size() - ending - kRandomLength - 1;
  if (inEntry[dash] != '-' || dash == start.size())
    return 0;
  pid_t pid = 0;
  for (size_t at = start.size(); at < dash; ++at) {
    const char digit = inEntry[at];
    if (digit < '0' || digit > '9' || pid > 99999999)
      return 0;
    pid = pid * 10 + (digit - '0');
  }
  return pid;
}

}  // namespace

GPathName PMacFileSystem::GetLinkedFile(const GPathName& inPath) {
  std::string current = MakeNativeString(inPath);
  for (int links = 0;; ++links) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      break;
    if (links == kMaxLinks)
      ThrowErrno(ELOOP);
    const std::string text = ReadLink(current);
    current = !text.empty() && text[0] == '/' ? text : FolderPart(current) + text;
  }
  // The folder in its canonical form, so that ".." in a link's text leaves the folder the system reaches and not
  // the one the text spells; a folder that cannot be resolved stays as written (the save then makes it or fails).
  const std::string folder = FolderPart(current);
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr)
    return MakePathName(current);
  std::string resolved(real);
  std::free(real);
  if (resolved.back() != '/')
    resolved += '/';
  return MakePathName(resolved + NamePart(current));
}

void PMacFileSystem::CreateTemporaryFileBeside(const GPathName& inFile, GPathName& outPath) {
  const std::string native = MakeNativeString(inFile);
  std::string name =
      FolderPart(native) + TemporaryPrefix(native, getpid()) + std::string(kRandomLength, 'X') + kTemporaryEnding;
  const int fd = mkostemps(name.data(), static_cast<int>(sizeof(kTemporaryEnding) - 1), O_CLOEXEC);
  if (fd < 0)
    ThrowErrno(errno);
  close(fd);
  outPath = MakePathName(name);
}

void PMacFileSystem::RemoveStaleTemporaryFiles(const GPathName& inFile) {
  const std::string native = MakeNativeString(inFile);
  const std::string name = NamePart(native);
  DIR* folder = opendir(FolderPart(native).c_str());
  if (folder == nullptr)
    return;
  const pid_t self = getpid();
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(folder)) {
    const pid_t owner = TemporaryOwner(entry->d_name, name);
    // A process that runs, whoever it is, may be in the middle of its save.
    if (owner <= 0 || owner == self || kill(owner, 0) == 0 || errno != ESRCH)
      continue;
    // Only a plain file of this user's that nothing wrote for a while: a link, a folder or another user's file
    // named so is not a save's leftover.
    struct stat info;
    if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != geteuid() || now - info.st_mtime < kStaleAge)
      continue;
    unlinkat(dirfd(folder), entry->d_name, 0);
  }
  closedir(folder);
}

bool PMacFileSystem::KeepFileBeside(const GPathName& inFile, GPathName& outKept) {
  outKept.Clear();
  const std::string native = MakeNativeString(inFile);
  struct stat info;
  if (lstat(native.c_str(), &info) != 0) {
    if (errno == ENOENT)
      return false;
    ThrowErrno(errno);
  }
  if (!S_ISREG(info.st_mode))
    ThrowError(GError::kCannotCreate, GString());
  for (int number = 1; number <= kMaxKeptNames; ++number) {
    std::string kept = native + kKeptEnding;
    if (number > 1)
      kept += "-" + std::to_string(number);
    if (link(native.c_str(), kept.c_str()) == 0) {
      outKept = MakePathName(kept);
      return true;
    }
    if (errno == EEXIST)
      continue;
    if (errno == ENOENT)
      return false;
    // A file system without hard links: the file moves to the name, and the save puts the new one in its place.
    if (lstat(kept.c_str(), &info) == 0)
      continue;
    PUNIXSystemException::ThrowIfFailed(std::rename(native.c_str(), kept.c_str()) == 0);
    outKept = MakePathName(kept);
    return true;
  }
  throw GSimpleException(GError::kUniqueNameFailed);
}

void PMacFileSystem::ReplaceItem(const GPathName& inTarget, const GPathName& inReplacement) {
  const std::string target = MakeNativeString(inTarget);
  const std::string replacement = MakeNativeString(inReplacement);
  struct stat old;
  if (lstat(target.c_str(), &old) == 0) {
    // A folder, a FIFO, a device or a link is nothing a file may take the place of.
    if (!S_ISREG(old.st_mode))
      ThrowError(GError::kCannotCreate, GString());
    // Its owner keeps reading and writing it, or the next load would fail as the last one did.
    const mode_t mode = (old.st_mode & 07777) | S_IRUSR | S_IWUSR;
    PUNIXSystemException::ThrowIfFailed(::chmod(replacement.c_str(), mode) == 0);
  }
  PUNIXSystemException::ThrowIfFailed(std::rename(replacement.c_str(), target.c_str()) == 0);
}
