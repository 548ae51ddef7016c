// The file system services over Foundation's file manager and URL resource values, and the POSIX calls.
#include "platform/PMacFileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "PMacFileSystemSupport.h"
#include "core/GBuffer.h"
#include "core/GDateTime.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GStringID.h"
#include "core/GUTF8Text.h"
#include "platform/PUNIXFileImp.h"
#include "standin/FileManager.h"

namespace {

using standin::BoolResource;

using pmacfs::MakeNativeString;
using pmacfs::MakePathName;
using pmacfs::ThrowCocoa;

// Reads one boolean resource value. A failed read is thrown as a Cocoa error rather than answered
// with false, so a missing item becomes an exception for every caller.
bool ReadFlag(const std::string& inNative, BoolResource inKey) {
  bool value = false;
  standin::CocoaError error;
  if (!standin::GetResourceValue(inNative, inKey, value, error))
    ThrowCocoa(error);
  return value;
}

// The item's path with a final alias resolved; a non-zero status is thrown.
GPathName ResolvedOrThrow(const GPathName& inPath) {
  GPathName resolved;
  PMacFileSystem::ThrowOSError(PMacFileSystem::ResolveAliasStatus(inPath, resolved, nullptr));
  return resolved;
}

// The path as it names its item: one that ends in separators (the parent of "/a//b" is "/a/") names the item
// before them, whose folder is found above it.
GPathName Named(const GPathName& inPath) {
  // Trims trailing separators: "/a/b//" gives "/a/b". A path with no trailing separator comes back
  // unchanged. So does one made only of separators, such as "/" or "///", where find_last_not_of
  // gives npos.
  const std::string text = GUTF8Text::ToUtf8(inPath.GetString());
  const size_t end = text.find_last_not_of('/');
  if (end == std::string::npos || end + 1 == text.size())
    return inPath;
  return GPathName(GUTF8Text::FromUtf8(std::string_view(text).substr(0, end + 1)));
}

// The parent of inPath, made when it is no folder, else resolved when it is an alias.
GPathName PrepareParent(const GPathName& inPath) {
  // CreateFolder calls back into PrepareParent, so missing ancestors are made from the top down
  // until an existing folder is met.
  GPathName parent = Named(inPath).GetContainingFolder();
  // A missing parent, or an alias whose target is gone, is no folder to IsFolder and is created. A
  // file in its place makes CreateFolder throw kExists. An existing folder, possibly reached
  // through an alias, is resolved so the new item lands in the alias's target.
  if (!PMacFileSystem::IsFolder(parent)) {
    PMacFileSystem::CreateFolder(parent);
    return parent;
  }
  return ResolvedOrThrow(parent);
}

GPathName ItemInFolder(const GPathName& inFolder, const GPathName& inPath) {
  // Only the last name of the trimmed path is kept and appended to inFolder, which may be an
  // alias's target rather than the folder the path spells.
  GPathName item = inFolder;
  item.AppendString(Named(inPath).GetName());
  return item;
}

// Sets the nine permission bits of an open item to inBits, keeping the higher ones.
void SetPermissionBitsOfDescriptor(int inFD, mode_t inBits) {
  struct stat info {};
  PUNIXSystemException::ThrowIfFailed(fstat(inFD, &info) == 0);
  // The 07000 mask keeps setuid, setgid and sticky and drops the old nine bits. Example: mode
  // 01755 with inBits 0700 becomes 01700.
  PUNIXSystemException::ThrowIfFailed(fchmod(inFD, (info.st_mode & 07000) | inBits) == 0);
}

// Closes a descriptor on every way out.
class DescriptorCloser {
public:
  // Owns inFD for its lifetime. Copying is deleted, so the descriptor is closed once, and close's
  // result is not looked at.
  explicit DescriptorCloser(int inFD) : mFD(inFD) {}
  ~DescriptorCloser() { close(mFD); }
  DescriptorCloser(const DescriptorCloser&) = delete;
  DescriptorCloser& operator=(const DescriptorCloser&) = delete;

private:
  int mFD;
};

// The nine permission bits as "ls -l" shows them ("rw-rw-rw-").
std::string ModeText(mode_t inMode) {
  // Bit 0 tests 0400 and bit 8 tests 01, left to right as ls prints them. Example: mode 0644 gives
  // "rw-r--r--".
  std::string text = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) {
    if ((inMode & (0400u >> bit)) == 0)
      text[static_cast<size_t>(bit)] = '-';
  }
  return text;
}

// A user by name and number ("jo (1001)"), or by number alone when the system has no name for it.
GString UserText(uid_t inUser) {
  // The number alone is the default. The name is put in front only when getpwuid_r succeeds, finds
  // an entry and that entry has a name.
  std::string text = std::to_string(inUser);
  passwd entry{};
  passwd* found = nullptr;
  // Holds the strings of the entry. A lookup that needs more room fails and leaves the number
  // alone.
  std::vector<char> buffer(16384);
  if (getpwuid_r(inUser, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr)
    text = std::string(found->pw_name) + " (" + text + ")";
  return GString(text.data(), static_cast<i32>(text.size()), GUTF8Encoding::GetInstance(), true);
}

// This thrower and the three below each fill the message of their error code with one argument and
// throw a GCustomException carrying that same code.
[[noreturn]] void ThrowOtherUsersItem(uid_t inOwner) {
  GStringID text(GError::kOtherUsersItem);
  text.AddStringArg(UserText(inOwner));
  throw GCustomException(GError::kOtherUsersItem, text.ToString());
}

[[noreturn]] void ThrowWritableByOthers(mode_t inMode) {
  GStringID text(GError::kWritableByOthers);
  text.AddStringArg(GString(ModeText(inMode).c_str()));
  throw GCustomException(GError::kWritableByOthers, text.ToString());
}

[[noreturn]] void ThrowCannotWrite(const std::string& inReason) {
  GStringID text(GError::kPrefsFolderNotWritable);
  text.AddStringArg(GString(inReason.data(), static_cast<i32>(inReason.size()), GUTF8Encoding::GetInstance(), true));
  throw GCustomException(GError::kPrefsFolderNotWritable, text.ToString());
}

[[noreturn]] void ThrowTooLarge(u32 inLimit) {
  GStringID text(GError::kFileTooLarge);
  text.AddUIntArg(static_cast<i32>(inLimit));
  throw GCustomException(GError::kFileTooLarge, text.ToString());
}

// Maps a run of consecutive status codes to consecutive message IDs. first is the less negative
// end (first >= last), and status first maps to firstID.
struct StatusRange {
  i32 first;  // the range runs downwards from first to last
  i32 last;
  u32 firstID;
};

// Scanned in order by GetStatusMessageID. No two ranges overlap, so the first match is the only
// one.
const StatusRange kStatusTable[] = {
    {-33, -51, GError::kDirectoryFull},
    {-53, -54, GError::kVolumeOffline},
    {-56, -57, GError::kNoSuchDrive},
    {-59, -59, GError::kRenameFailed},
    {-61, -61, GError::kWriteNotPermitted},
    {-120, -120, GError::kDirectoryNotFound},
    {-122, -123, GError::kBadMove},
    {-127, -127, GError::kInternalFileSystemError},
    {-503, -503, GError::kDriverDisconnected},
    {-1300, -1304, GError::kFileIDNotFound},
    {-1306, -1306, GError::kExchangeWithItself},
    {-1309, -1310, GError::kPositionTooLarge},
    {-1401, -1407, GError::kInvalidFSRef},
    {-1409, -1411, GError::kForkNotFound},
    {-1421, -1424, GError::kForkExists},
    {-5000, -5000, GError::kNoAccess},
};

}  // namespace

void PMacFileSystem::PushAutoreleasePool() { standin::AutoreleasePoolPush(); }

void PMacFileSystem::PopAutoreleasePool() { standin::AutoreleasePoolPop(); }

// Returns kCannotReach for an unreachable item, leaving both outputs untouched. A reachable
// non-alias gives kNoErr with outResolved equal to inPath. An alias whose target cannot be
// resolved or reached gives kNotFound, and outResolved is still inPath.
i32 PMacFileSystem::ResolveAliasStatus(const GPathName& inPath, GPathName& outResolved, bool* outWasAlias) {
  const std::string native = MakeNativeString(inPath);
  if (!standin::CheckResourceIsReachable(native, nullptr))
    return kCannotReach;
  outResolved = inPath;
  // ReadFlag can throw here, so a status-returning call may still raise an exception.
  const bool isAlias = ReadFlag(native, BoolResource::kIsAliasFile);
  if (outWasAlias != nullptr)
    *outWasAlias = isAlias;
  if (!isAlias)
    return kNoErr;
  standin::ItemRef target{native};
  bool followed = false;
  if (standin::ResolveAliasFile(target, followed) != standin::kNoErr ||
      !standin::CheckResourceIsReachable(target.path, nullptr))
    return kNotFound;
  outResolved = MakePathName(target.path);
  return kNoErr;
}

// ioIsFolder is left unchanged when the value cannot be read. The caller's starting value
// therefore decides the answer for an item gone meanwhile, as IsFile relies on.
i32 PMacFileSystem::GetIsFolder(const GPathName& inPath, bool& ioIsFolder) {
  bool isFolder = false;
  standin::CocoaError error;
  if (!standin::GetResourceValue(MakeNativeString(inPath), BoolResource::kIsDirectory, isFolder, error))
    return kNotFound;
  ioIsFolder = isFolder;
  return kNoErr;
}

// Does not resolve aliases. An unreachable item throws kNoSuchFile instead of answering false.
bool PMacFileSystem::IsExistingFolder(const GPathName& inPath) {
  const std::string native = MakeNativeString(inPath);
  if (!standin::CheckResourceIsReachable(native, nullptr))
    ThrowError(GError::kNoSuchFile, GString());
  return ReadFlag(native, BoolResource::kIsDirectory);
}

bool PMacFileSystem::IsReachable(const GPathName& inPath) {
  return standin::CheckResourceIsReachable(MakeNativeString(inPath), nullptr);
}

bool PMacFileSystem::IsFolder(const GPathName& inPath) {
  GPathName resolved;
  const i32 status = ResolveAliasStatus(inPath, resolved, nullptr);
  // A missing item, a dead alias and an absent volume answer false. Any other non-zero status is
  // thrown before the resolved item is looked at.
  if (status == kCannotReach || status == kNotFound || status == kNoSuchVolume)
    return false;
  ThrowOSError(status);
  return IsExistingFolder(resolved);
}

bool PMacFileSystem::IsFile(const GPathName& inPath) {
  GPathName resolved;
  const i32 status = ResolveAliasStatus(inPath, resolved, nullptr);
  if (status == kCannotReach)
    return false;
  // kNotFound comes only from a reachable alias whose target cannot be resolved or reached, and
  // that alias is reported as a file.
  if (status == kNotFound)
    return true;
  ThrowOSError(status);
  bool isFolder = true;  // an item gone in between counts as a folder
  GetIsFolder(resolved, isFolder);
  return !isFolder;
}

// A name starting with a dot is hidden without asking the system. Otherwise the hidden flag
// decides, and a failed read counts as not hidden.
bool PMacFileSystem::IsHidden(const GPathName& inPath) {
  const GString name = inPath.GetName();
  if (!name.IsEmpty() && name.Find(u'.', 0) == 0)
    return true;
  bool hidden = false;
  standin::CocoaError error;
  standin::GetResourceValue(MakeNativeString(inPath), BoolResource::kIsHidden, hidden, error);
  return hidden;
}

bool PMacFileSystem::IsAlias(const GPathName& inPath) {
  bool isAlias = false;
  standin::CocoaError error;
  if (standin::GetResourceValue(MakeNativeString(inPath), BoolResource::kIsAliasFile, isAlias, error))
    return isAlias;
  // A missing item answers false. Every other failure is thrown, unlike IsAliasFile, which answers
  // false for any failure.
  if (error.code == standin::kCocoaFileReadNoSuchFile)
    return false;
  ThrowCocoa(error);
  return false;
}

// The alias is resolved first, so the lock of its target counts. An unreachable or dead item
// throws.
bool PMacFileSystem::IsLocked(const GPathName& inPath) {
  const GPathName item = ResolvedOrThrow(inPath);
  return GetLockState(item) != kUnlocked || PUNIXFileImp::IsWriteLockedByOther(item);
}

// Aliases are not resolved here. The immutable flag is checked first, so an immutable item on a
// read-only volume reports kUserImmutable.
i32 PMacFileSystem::GetLockState(const GPathName& inPath) {
  const std::string native = MakeNativeString(inPath);
  if (ReadFlag(native, BoolResource::kIsUserImmutable))
    return kUserImmutable;
  if (ReadFlag(native, BoolResource::kVolumeIsReadOnly))
    return kReadOnlyVolume;
  return kUnlocked;
}

bool PMacFileSystem::IsUserImmutable(const GPathName& inPath) {
  return ReadFlag(MakeNativeString(inPath), BoolResource::kIsUserImmutable);
}

void PMacFileSystem::SetUserImmutable(const GPathName& inPath, bool inImmutable) {
  standin::CocoaError error;
  if (!standin::SetUserImmutable(MakeNativeString(inPath), inImmutable, error))
    ThrowCocoa(error);
}

void PMacFileSystem::GetDate(const GPathName& inPath, bool inCreation, GDateTime& outDate) {
  GPathName item = inPath;
  // The status is ignored. For an unreachable path, item stays inPath and the next check throws
  // kNoDate. A dead alias is dated itself, since outResolved was already set to inPath.
  ResolveAliasStatus(inPath, item, nullptr);
  const std::string native = MakeNativeString(item);
  if (!standin::CheckResourceIsReachable(native, nullptr))
    ThrowError(GError::kNoDate, GString());
  double seconds = 0.0;
  standin::CocoaError error;
  const auto key = inCreation ? standin::DateResource::kCreationDate : standin::DateResource::kContentModificationDate;
  if (!standin::GetResourceValue(native, key, seconds, error))
    ThrowCocoa(error);
  // The cast drops fractions of a second, and gmtime_r gives UTC fields. tm_mon counts from 0 and
  // tm_year from 1900, hence the +1 and +1900.
  const time_t moment = static_cast<time_t>(seconds);
  tm fields{};
  gmtime_r(&moment, &fields);
  outDate.Set(fields.tm_mday, fields.tm_mon + 1, fields.tm_year + 1900, fields.tm_hour, fields.tm_min, fields.tm_sec,
              true);
}

// inClass 1, 2 and 4 read the owner, group and other bits. inClass 8 reads the caller's effective
// access from resource values. Any other value gives false for all three. Null outputs are
// skipped.
void PMacFileSystem::GetPermissions(const GPathName& inPath, u32 inClass, bool* outRead, bool* outWrite,
                                    bool* outExecute) {
  const GPathName item = ResolvedOrThrow(inPath);
  const std::string native = MakeNativeString(item);
  bool flags[3] = {false, false, false};
  if (inClass == 1 || inClass == 2 || inClass == 4) {
    u32 permissions = 0, owner = 0, group = 0;
    standin::CocoaError error;
    if (!standin::GetPOSIXAttributes(native, permissions, owner, group, error))
      ThrowCocoa(error);
    // Example: permissions 0754 with inClass 2 shifts by 3 to 075. Masking its low digit 5 with 4,
    // 2 and 1 gives read true, write false, execute true.
    const u32 shift = inClass == 1 ? 6 : inClass == 2 ? 3 : 0;
    for (int bit = 0; bit < 3; ++bit)
      flags[bit] = (permissions >> shift & (4u >> bit)) != 0;
  } else if (inClass == 8) {
    flags[0] = ReadFlag(native, BoolResource::kIsReadable);
    flags[1] = ReadFlag(native, BoolResource::kIsWritable);
    flags[2] = ReadFlag(native, BoolResource::kIsExecutable);
  }
  bool* outs[3] = {outRead, outWrite, outExecute};
  for (int bit = 0; bit < 3; ++bit) {
    if (outs[bit] != nullptr)
      *outs[bit] = flags[bit];
  }
}

// Gives the caller's class bit for an item: 1 when the effective uid owns it, 2 when the effective
// or a supplementary group matches, else 4. These are the bits GetPermissions and
// SetPOSIXPermissions take.
u32 PMacFileSystem::GetUserClass(u32 inOwner, u32 inGroup) {
  if (geteuid() == inOwner)
    return 1;
  if (getegid() == inGroup)
    return 2;
  const int count = getgroups(0, nullptr);
  PUNIXSystemException::ThrowIfFailed(count >= 0);
  // The first getgroups call only counts. The vector gets count + 1 slots, so it has at least one
  // even when count is 0.
  std::vector<gid_t> groups(static_cast<size_t>(count) + 1);
  const int filled = getgroups(count, groups.data());
  PUNIXSystemException::ThrowIfFailed(filled >= 0);
  for (int index = 0; index < filled; ++index) {
    if (groups[static_cast<size_t>(index)] == inGroup)
      return 2;
  }
  return 4;
}

void PMacFileSystem::SetPOSIXPermissions(const GPathName& inPath, u32 inClasses, bool inRead, bool inWrite,
                                         bool inExecute) {
  const std::string native = MakeNativeString(inPath);
  u32 classes = inClasses;
  // Class bit 8 is replaced by the caller's own class. The owner and group come from stat, which
  // follows links.
  if (classes & 8) {
    struct stat info {};
    PUNIXSystemException::ThrowIfFailed(stat(native.c_str(), &info) == 0);
    classes = (classes & ~8u) | GetUserClass(info.st_uid, info.st_gid);
  }
  u32 permissions = 0, owner = 0, group = 0;
  standin::CocoaError error;
  if (!standin::GetPOSIXAttributes(native, permissions, owner, group, error))
    ThrowCocoa(error);
  const u32 rights = (inRead ? 4u : 0u) | (inWrite ? 2u : 0u) | (inExecute ? 1u : 0u);
  // Each pair is a class bit and its shift. Example: 0755 with rights rw- (6) and classes 1|4
  // becomes 0655, then 0656.
  const u32 shifts[3][2] = {{1, 6}, {2, 3}, {4, 0}};
  for (const auto& entry : shifts) {
    if (classes & entry[0])
      permissions = (permissions & ~(7u << entry[1])) | (rights << entry[1]);
  }
  if (!standin::SetPOSIXPermissions(native, permissions, error))
    ThrowCocoa(error);
}

// Returns true when the file was made and false when an existing file is reused. An existing
// folder, or an item that is neither, throws kExists through ThrowOSError.
bool PMacFileSystem::CreateFile(const GPathName& inPath) {
  const GPathName item = ItemInFolder(PrepareParent(inPath), inPath);
  if (CreateNewItem(item, false))
    return true;
  ThrowOSError(IsFile(item) ? kNoErr : kExists);
  // An existing file is used as it is; a link that leads nowhere is no file to use.
  u32 permissions = 0, owner = 0, group = 0;
  standin::CocoaError error;
  if (!standin::GetPOSIXAttributes(MakeNativeString(item), permissions, owner, group, error))
    ThrowCocoa(error);
  return false;
}

bool PMacFileSystem::CreateFolder(const GPathName& inPath) {
  const GPathName parent = PrepareParent(inPath);
  // The root has no name to create and always exists, so it answers false.
  if (inPath.GetPathString() == GString("/"))
    return false;
  const GPathName item = ItemInFolder(parent, inPath);
  if (CreateNewItem(item, true))
    return true;
  if (!IsFolder(item))
    ThrowOSError(kExists);
  return false;
}

// Files are made 0600 and folders 0700. An existing item is accepted only when it has the right
// kind and passes CheckOwnItem, which may strip its group and other bits.
bool PMacFileSystem::CreateOwnerOnlyItem(const GPathName& inPath, bool inIsFolder) {
  const GPathName item = ItemInFolder(PrepareParent(inPath), inPath);
  if (!inIsFolder) {
    if (CreateNewItem(item, false, true))
      return true;
    ThrowOSError(IsFile(item) ? kNoErr : kExists);
    CheckOwnItem(item);
    return false;
  }
  const std::string native = MakeNativeString(item);
  standin::CocoaError error;
  const bool made = standin::CreateOwnerOnlyDirectory(native, error);
  if (made) {
    // The umask may have taken bits the owner needs.
    const int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // O_NOFOLLOW makes the open fail rather than follow a link put at the name, so the bits are
    // fixed on the folder itself.
    PUNIXSystemException::ThrowIfFailed(fd >= 0);
    DescriptorCloser closer(fd);
    SetPermissionBitsOfDescriptor(fd, 0700);
  } else if (error.code != standin::kCocoaFileWriteFileExists) {
    ThrowCannotWrite(error.description);
  } else {
    if (!IsFolder(item))
      ThrowOSError(kExists);
    CheckOwnItem(item);
  }
  // Everything kept in the folder is written there: a folder that cannot be written is named now, with the
  // reason, rather than each file in it later.
  if (access(native.c_str(), W_OK | X_OK) != 0)
    ThrowCannotWrite(std::strerror(errno));
  // True only when this call made the folder. An existing one that passed the checks gives false.
  return made;
}

// Returns false when something already has the name. Any other failure throws: kCreateFailed for a
// file, the Cocoa error for a folder.
bool PMacFileSystem::CreateNewItem(const GPathName& inPath, bool inIsFolder, bool inOwnerOnly) {
  const std::string native = MakeNativeString(inPath);
  if (!inIsFolder) {
    // Made atomically and never through a link, so that nobody can slip an item of their own into a shared
    // folder between a test and the creation.
    const int fd =
        open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, inOwnerOnly ? 0600 : 0666);
    // EEXIST also covers a link at the name, dangling or not, because O_EXCL does not follow it.
    if (fd < 0) {
      if (errno == EEXIST)
        return false;
      ThrowOSError(kCreateFailed);
    }
    DescriptorCloser closer(fd);
    // The umask may have taken bits the owner needs; an owner-only file gets exactly its rights.
    if (inOwnerOnly)
      SetPermissionBitsOfDescriptor(fd, 0600);
    return true;
  }
  standin::CocoaError error;
  if (!(inOwnerOnly ? standin::CreateOwnerOnlyDirectory(native, error) : standin::CreateDirectory(native, error))) {
    if (error.code == standin::kCocoaFileWriteFileExists)
      return false;
    ThrowCocoa(error);
  }
  if (!inOwnerOnly)
    return true;
  // The folder is opened again only to give it exactly 0700, whatever the umask removed.
  const int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  PUNIXSystemException::ThrowIfFailed(fd >= 0);
  DescriptorCloser closer(fd);
  SetPermissionBitsOfDescriptor(fd, 0700);
  return true;
}

void PMacFileSystem::CheckOwnItem(const GPathName& inPath) {
  const std::string native = MakeNativeString(inPath);
  struct stat info {};
  // A missing item passes. Any other lstat failure is thrown.
  if (lstat(native.c_str(), &info) != 0) {
    PUNIXSystemException::ThrowIfFailed(errno == ENOENT);
    return;
  }
  // Ownership is checked on the link itself before it is followed.
  if (info.st_uid != geteuid())
    ThrowOtherUsersItem(info.st_uid);
  // realpath resolves the whole chain, so the recursion reaches the final item in one step. A
  // dangling target passes, and the context scope names the target in any exception raised below.
  if (S_ISLNK(info.st_mode)) {
    // The link is the user's; what it leads to must be as well, and is what gets read and written.
    char* target = realpath(native.c_str(), nullptr);
    if (target == nullptr) {
      PUNIXSystemException::ThrowIfFailed(errno == ENOENT);
      return;
    }
    const GPathName end = MakePathName(target);
    std::free(target);
    GExceptionContextScope context(end);
    CheckOwnItem(end);
    return;
  }
  // No group or other bits at all: the item is already private.
  if ((info.st_mode & 077) == 0)
    return;
  // An item of the user's own that others may use becomes the user's alone.
  if (chmod(native.c_str(), info.st_mode & 07700) == 0 || (info.st_mode & 022) == 0)
    return;
  // Reached only when chmod failed and group or others may write. An item that others may only
  // read is left as it is.
  ThrowWritableByOthers(info.st_mode);
}

// Fills outBytes with the whole file. It must be a regular file owned by the caller, or by root
// when inRootMayOwn is set, with no group or other write bit and no more than inLimit bytes.
void PMacFileSystem::ReadOwnFile(const GPathName& inPath, u32 inLimit, bool inRootMayOwn, GBuffer& outBytes) {
  const std::string native = MakeNativeString(inPath);
  // O_NONBLOCK keeps the open from waiting on a FIFO, which the S_ISREG test below then rejects.
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  PUNIXSystemException::ThrowIfFailed(fd >= 0);
  DescriptorCloser closer(fd);
  // What is read is what was looked at: the open file, whatever its name is made to lead to meanwhile.
  struct stat info {};
  PUNIXSystemException::ThrowIfFailed(fstat(fd, &info) == 0);
  if (!S_ISREG(info.st_mode))
    throw GSimpleException(GError::kNotRegularFile);
  if (info.st_uid != geteuid() && !(inRootMayOwn && info.st_uid == 0))
    ThrowOtherUsersItem(info.st_uid);
  if ((info.st_mode & 022) != 0)
    ThrowWritableByOthers(info.st_mode);
  if (static_cast<u64>(info.st_size) > inLimit)
    ThrowTooLarge(inLimit);
  // One byte beyond the limit shows growth. Example: inLimit 100 and a file that grew to 150 fills
  // 101 bytes, so ThrowTooLarge follows.
  std::string bytes(static_cast<size_t>(inLimit) + 1, '\0');
  size_t filled = 0;
  // An interrupted read is retried, and a zero count is the end of the file.
  while (filled < bytes.size()) {
    const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR)
      continue;
    PUNIXSystemException::ThrowIfFailed(count >= 0);
    if (count == 0)
      break;
    filled += static_cast<size_t>(count);
  }
  // A file that grew since it was looked at.
  if (filled > inLimit)
    ThrowTooLarge(inLimit);
  outBytes = GBuffer(bytes.data(), static_cast<i32>(filled));
}

void PMacFileSystem::SetTypeAndCreator(const GPathName& inPath, u32 inCreator, u32 inType) {
  standin::CocoaError error;
  if (!standin::SetHFSCodes(MakeNativeString(inPath), inCreator, inType, error))
    ThrowCocoa(error);
}

i32 PMacFileSystem::RemoveItem(const GPathName& inPath) {
  const std::string native = MakeNativeString(inPath);
  standin::CocoaError error;
  if (standin::RemoveItem(native, error))
    return kNoErr;
  // A failed removal of an item still reachable gives kCannotReach; anything else gives kNotFound.
  return standin::CheckResourceIsReachable(native, nullptr) ? kCannotReach : kNotFound;
}

// IsFile is also true for a dead alias, which is then removed. A folder throws kIsDirectory, and
// nothing at the path answers false.
bool PMacFileSystem::DeleteFile(const GPathName& inPath) {
  if (!IsFile(inPath)) {
    if (IsFolder(inPath))
      throw GSimpleException(GError::kIsDirectory);
    return false;
  }
  return pmacfs::RemoveUnlocked(inPath);
}

// The user-immutable flag is cleared before any mode change because such an item refuses one. Both
// the owner write bit and the flag are brought into line.
void PMacFileSystem::SetWritable(const GPathName& inPath, bool inWritable) {
  const GPathName item = ResolvedOrThrow(inPath);
  bool ownerMayWrite = false;
  GetPermissions(item, 1, nullptr, &ownerMayWrite, nullptr);
  bool read = false, execute = false;
  GetPermissions(item, 1, &read, nullptr, &execute);
  // Making it read-only drops the owner write bit first, then sets the flag unless it is already
  // set.
  if (!inWritable) {
    if (ownerMayWrite) {
      SetUserImmutable(item, false);
      SetPOSIXPermissions(item, 1, read, false, execute);
    }
    if (GetLockState(item) != kUserImmutable)
      SetUserImmutable(item, true);
    return;
  }
  if (GetLockState(item) == kUserImmutable)
    SetUserImmutable(item, false);
  if (!ownerMayWrite)
    SetPOSIXPermissions(item, 1, read, true, execute);
}

// Returns true on removal and false when nothing was there. Any other failure puts the immutable
// flag back, if it was set, before the status is thrown.
bool pmacfs::RemoveUnlocked(const GPathName& inPath) {
  const bool wasImmutable = PMacFileSystem::IsUserImmutable(inPath);
  if (wasImmutable)
    PMacFileSystem::SetUserImmutable(inPath, false);
  const i32 status = PMacFileSystem::RemoveItem(inPath);
  if (status == PMacFileSystem::kNoErr)
    return true;
  if (status == PMacFileSystem::kNotFound)
    return false;
  if (wasImmutable)
    PMacFileSystem::SetUserImmutable(inPath, true);
  PMacFileSystem::ThrowOSError(status);
  return false;
}

// Example: -35 lies in {-33, -51}, so it maps to kDirectoryFull + 2. kNoErr gives 0, and an
// unlisted status gives kGeneral.
u32 PMacFileSystem::GetStatusMessageID(i32 inStatus) {
  if (inStatus == kNoErr)
    return 0;
  for (const StatusRange& range : kStatusTable) {
    if (inStatus <= range.first && inStatus >= range.last)
      return range.firstID + static_cast<u32>(range.first - inStatus);
  }
  return GError::kGeneral;
}

// kNoErr returns quietly. An unmapped status becomes a plain GException, and a mapped one becomes
// a GSimpleException with its message ID.
void PMacFileSystem::ThrowOSError(i32 inStatus) {
  const u32 id = GetStatusMessageID(inStatus);
  if (id == 0)
    return;
  if (id == GError::kGeneral)
    throw GException(GError::kGeneral);
  throw GSimpleException(id);
}

// A null error is no error. Otherwise the wrapped description becomes the text of a kCocoa
// exception.
void PMacFileSystem::ThrowNSError(const NSError* inError) {
  if (inError == nullptr)
    return;
  const std::string& text = inError->mError.description;
  throw GCustomException(GError::kCocoa,
                         GString(text.data(), static_cast<i32>(text.size()), GUTF8Encoding::GetInstance(), true));
}

// An empty text throws the code alone, so the message comes from the code.
void PMacFileSystem::ThrowError(u32 inCode, const GString& inText) {
  if (inText.IsEmpty())
    throw GCustomException(inCode);
  throw GCustomException(inCode, inText);
}
