// Foundation's folders, bundles, folder listings, removal and copy on Linux.
#include "standin/Folders.h"

#include "standin/Bundle.h"
#include "standin/HomeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace standin {

namespace {

std::mutex sLayoutMutex;
// The Library folder of the local domain; guarded by sLayoutMutex.
std::string sLocalLibrary = "/Library";

// An empty folder gives inName alone, and a folder ending in '/' gets no second slash.
std::string Join(const std::string& inFolder, const std::string& inName) {
  if (inFolder.empty() || inFolder.back() == '/')
    return inFolder + inName;
  return inFolder + "/" + inName;
}

// A path with no slash has no parent (empty); "/a" gives "/".
std::string ParentOf(const std::string& inPath) {
  const size_t slash = inPath.find_last_of('/');
  if (slash == std::string::npos)
    return std::string();
  return slash == 0 ? std::string("/") : inPath.substr(0, slash);
}

std::string NameOf(const std::string& inPath) {
  const size_t slash = inPath.find_last_of('/');
  return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

bool EndsWith(const std::string& inText, const std::string& inEnd) {
  return inText.size() >= inEnd.size() && inText.compare(inText.size() - inEnd.size(), inEnd.size(), inEnd) == 0;
}

bool Fail(int inErrno, bool inWriting, CocoaError& outError) {
  outError = MakeCocoaError(inErrno, inWriting);
  return false;
}

// mkdir -p with the rights 0777 before the umask, as the file manager makes its folders.
bool MakeFolders(const std::string& inPath, CocoaError& outError) {
  // The stat afterwards makes sure the path, followed through links, is a folder; otherwise the
  // call fails with ENOTDIR.
  std::error_code error;
  std::filesystem::create_directories(inPath, error);
  if (error)
    return Fail(error.value(), true, outError);
  struct stat info {};
  if (stat(inPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return Fail(ENOTDIR, true, outError);
  return true;
}

// The bundle folder that holds an executable in its Contents/MacOS, or empty.
std::string EnclosingBundle(const std::string& inExecutable) {
  // Example: "/x/A.app/Contents/MacOS/A" gives "/x/A.app"; a bundle with any other extension gives
  // empty.
  const std::string macOS = ParentOf(inExecutable);
  const std::string contents = ParentOf(macOS);
  if (NameOf(macOS) != "MacOS" || NameOf(contents) != "Contents")
    return std::string();
  const std::string bundle = ParentOf(contents);
  for (const char* extension : {".app", ".bundle", ".plugin", ".aip"}) {
    if (EndsWith(bundle, extension))
      return bundle;
  }
  return std::string();
}

// Removes the items of the open folder inFD, never leaving it through a link.
bool RemoveContents(int inFD, CocoaError& outError) {
  // On success the DIR takes inFD and closedir closes it; on failure the descriptor is closed
  // here, so the caller never closes it.
  DIR* folder = fdopendir(inFD);
  if (folder == nullptr) {
    const int error = errno;
    close(inFD);
    return Fail(error, true, outError);
  }
  bool ok = true;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    // Each item is first unlinked as a file; an item already gone counts as removed. EISDIR or
    // EPERM is taken to mean a folder, which is emptied recursively and then removed.
    if (unlinkat(dirfd(folder), name.c_str(), 0) == 0 || errno == ENOENT)
      continue;
    if (errno != EISDIR && errno != EPERM) {
      ok = Fail(errno, true, outError);
      break;
    }
    // O_NOFOLLOW makes the open fail if a link has taken the item's place, so removal never goes
    // outside the tree.
    const int child = openat(dirfd(folder), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) {
      ok = Fail(errno, true, outError);
      break;
    }
    if (!RemoveContents(child, outError)) {
      ok = false;
      break;
    }
    if (unlinkat(dirfd(folder), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
      ok = Fail(errno, true, outError);
      break;
    }
  }
  closedir(folder);
  return ok;
}

// Every extended attribute of the source is copied. An attribute whose size cannot be read is
// skipped, and one that the destination refuses (ENOTSUP or EPERM) is ignored.
bool CopyAttributes(const std::string& inSource, const std::string& inDestination, CocoaError& outError) {
  const ssize_t size = listxattr(inSource.c_str(), nullptr, 0);
  if (size <= 0)
    return true;
  // The kernel lets only a writer set a user attribute: a copy of a file its owner may not write gets them with
  // the owner's write right lent for the moment, as the file manager of a Mac copies them whatever the rights.
  struct stat copy {};
  const bool lend = stat(inDestination.c_str(), &copy) == 0 && !S_ISDIR(copy.st_mode) &&
                    (copy.st_mode & S_IWUSR) == 0 && copy.st_uid == geteuid() &&
                    chmod(inDestination.c_str(), (copy.st_mode & 07777) | S_IWUSR) == 0;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t filled = listxattr(inSource.c_str(), names.data(), names.size());
  bool ok = true;
  // names holds NUL-terminated names back to back: for "user.a\0user.b\0" (14 bytes) at goes 0, 7,
  // then 14 and stops.
  for (size_t at = 0; ok && filled > 0 && at < static_cast<size_t>(filled); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    const ssize_t length = getxattr(inSource.c_str(), name, nullptr, 0);
    if (length < 0)
      continue;
    std::string value(static_cast<size_t>(length), '\0');
    const ssize_t read = getxattr(inSource.c_str(), name, value.data(), value.size());
    if (read >= 0 && setxattr(inDestination.c_str(), name, value.data(), static_cast<size_t>(read), 0) != 0 &&
        errno != ENOTSUP && errno != EPERM)
      ok = Fail(errno, true, outError);
  }
  // Puts back the rights read before the write right was lent.
  if (lend)
    chmod(inDestination.c_str(), copy.st_mode & 07777);
  return ok;
}

}  // namespace

std::string HomeDirectory() { return HomeFolder(); }

// The result always ends in '/': TMPDIR "/var/t" gives "/var/t/".
std::string TemporaryDirectory() {
  std::string folder = "/tmp/";
  if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0')
    folder = tmp;
  if (folder.back() != '/')
    folder += '/';
  return folder;
}

std::string GetLocalLibraryFolder() {
  std::lock_guard<std::mutex> lock(sLayoutMutex);
  return sLocalLibrary;
}

void SetLocalLibraryFolder(const std::string& inPath) {
  std::lock_guard<std::mutex> lock(sLayoutMutex);
  sLocalLibrary = inPath;
}

// The user domain resolves under the home folder, and any other domain uses the local Library and
// "/Applications". Desktop, Documents and Trash exist only for the user domain. outPath is set
// even when making the folders then fails.
bool URLForDirectory(SearchPathDirectory inDirectory, SearchPathDomain inDomain, bool inCreate, std::string& outPath,
                     CocoaError& outError) {
  const bool user = inDomain == SearchPathDomain::kUser;
  const std::string home = HomeDirectory();
  // Folders are never made relative to the working folder.
  if (user && !IsAbsoluteHome(home))
    return Fail(EINVAL, false, outError);
  const std::string library = user ? Join(home, "Library") : GetLocalLibraryFolder();
  std::string path;
  switch (inDirectory) {
    case SearchPathDirectory::kApplication:
      path = user ? Join(home, "Applications") : std::string("/Applications");
      break;
    case SearchPathDirectory::kApplicationSupport:
      path = Join(library, "Application Support");
      break;
    case SearchPathDirectory::kLibrary:
      path = library;
      break;
    case SearchPathDirectory::kDesktop:
    case SearchPathDirectory::kDocument:
    case SearchPathDirectory::kTrash:
      if (!user)
        return Fail(ENOENT, false, outError);
      path = Join(home, inDirectory == SearchPathDirectory::kDesktop    ? "Desktop"
                        : inDirectory == SearchPathDirectory::kDocument ? "Documents"
                                                                        : ".Trash");
      break;
  }
  outPath = path;
  return !inCreate || MakeFolders(path, outError);
}

std::string MainExecutablePath() {
  std::error_code error;
  // Empty when /proc/self/exe cannot be read.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.string();
}

std::string MainBundlePath() {
  const std::string executable = MainExecutablePath();
  const std::string bundle = EnclosingBundle(executable);
  // An executable outside a bundle gives its own folder.
  return bundle.empty() ? ParentOf(executable) : bundle;
}

// A bundle without a Contents folder keeps its resources at its top.
std::string BundleResourcePath(const std::string& inBundlePath) {
  struct stat info {};
  const std::string contents = Join(inBundlePath, "Contents");
  if (stat(contents.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return Join(contents, "Resources");
  return inBundlePath;
}

// The main executable is checked first, then each loaded module with a name; the callback returns
// 0 so that the walk goes on. The first bundle whose CFBundleIdentifier matches wins.
bool BundlePathForIdentifier(const std::string& inIdentifier, std::string& outPath) {
  std::vector<std::string> modules{MainExecutablePath()};
  dl_iterate_phdr(
      [](dl_phdr_info* inInfo, size_t, void* ioModules) {
        if (inInfo->dlpi_name != nullptr && *inInfo->dlpi_name != '\0')
          static_cast<std::vector<std::string>*>(ioModules)->push_back(inInfo->dlpi_name);
        return 0;
      },
      &modules);
  for (const std::string& module : modules) {
    const std::string bundle = EnclosingBundle(module);
    std::string identifier;
    if (!bundle.empty() && BundleInfoString(bundle, "CFBundleIdentifier", identifier) && identifier == inIdentifier) {
      outPath = bundle;
      return true;
    }
  }
  return false;
}

// outItems is cleared only after the folder opens, and items come in readdir's order without "."
// and "..". When d_type is unknown, fstatat decides, and anything not a folder or a link is taken
// as a regular item.
bool ContentsOfDirectory(const std::string& inFolder, std::vector<DirectoryItem>& outItems, CocoaError& outError) {
  DIR* folder = opendir(inFolder.c_str());
  if (folder == nullptr)
    return Fail(errno, false, outError);
  outItems.clear();
  while (dirent* entry = readdir(folder)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
      continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (fstatat(dirfd(folder), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
          continue;  // gone since it was listed
        const int error = errno;
        closedir(folder);
        return Fail(error, false, outError);
      }
      type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    DirectoryItem item;
    item.path = Join(inFolder, name);
    item.isDirectory = type == DT_DIR;
    item.isAliasFile = type == DT_LNK;
    item.isHidden = name[0] == '.';
    outItems.push_back(std::move(item));
  }
  closedir(folder);
  return true;
}

bool RemoveTree(const std::string& inPath, CocoaError& outError) { return RemoveTreeAt(AT_FDCWD, inPath, outError); }

// A file or link is removed by the first unlinkat. A folder is opened without following links,
// emptied, then removed.
bool RemoveTreeAt(int inFolderFD, const std::string& inName, CocoaError& outError) {
  if (unlinkat(inFolderFD, inName.c_str(), 0) == 0)
    return true;
  if (errno != EISDIR && errno != EPERM)
    return Fail(errno, true, outError);
  const int fd = openat(inFolderFD, inName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return Fail(errno, true, outError);
  if (!RemoveContents(fd, outError))
    return false;
  if (unlinkat(inFolderFD, inName.c_str(), AT_REMOVEDIR) != 0)
    return Fail(errno, true, outError);
  return true;
}

bool CopyItem(const std::string& inSource, const std::string& inDestination, CocoaError& outError) {
  struct stat info {};
  // The destination must not exist, not even as a dangling link, so nothing is overwritten.
  if (lstat(inDestination.c_str(), &info) == 0)
    return Fail(EEXIST, true, outError);
  if (lstat(inSource.c_str(), &info) != 0)
    return Fail(errno, false, outError);
  std::error_code error;
  // Links are copied as links, and folders with all they hold.
  std::filesystem::copy(inSource, inDestination,
                        std::filesystem::copy_options::copy_symlinks | std::filesystem::copy_options::recursive, error);
  if (error)
    return Fail(error.value(), true, outError);
  // Attributes are copied only for the top item, and not for a link, because listxattr and
  // setxattr follow links.
  return S_ISLNK(info.st_mode) || CopyAttributes(inSource, inDestination, outError);
}

bool SetModificationDate(const std::string& inPath, double inSeconds, CocoaError& outError) {
  double whole = 0.0;
  const double fraction = std::modf(inSeconds, &whole);
  // UTIME_OMIT leaves the access time as it is. Example: 10.25 gives 10 seconds and 250000000
  // nanoseconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(whole), static_cast<long>(fraction * 1e9)}};
  if (utimensat(AT_FDCWD, inPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    return Fail(errno, true, outError);
  return true;
}

}  // namespace standin
