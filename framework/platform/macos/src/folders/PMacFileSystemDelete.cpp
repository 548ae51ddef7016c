// Deleting the items of a folder by kind, working relative to open folder descriptors: every item is looked at
// and removed through the descriptor of the folder that was listed, so that a folder swapped for a link while
// the deletion runs never leads it out of the tree.
#include "platform/PMacFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "../files/PMacFileSystemSupport.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GPathName.h"
#include "standin/FileAttributes.h"
#include "standin/Folders.h"

namespace {

constexpr u32 kFiles = 1;
constexpr u32 kFolders = 2;
constexpr u32 kAliases = 4;
constexpr u32 kHidden = 8;

// The most folders of a chain that hold a descriptor at once.
constexpr rlim_t kMostHeldFolders = 64;

using pmacfs::MakeNativeString;
using pmacfs::MakePathName;

// One listed item: its name and the type the listing gives (DT_UNKNOWN when it gives none).
struct Item {
  std::string name;
  unsigned char type;
};

// What an item is, as the deletion sees it.
enum class Kind { kGone, kFile, kFileAlias, kFolder, kFolderAlias };

// A folder being emptied. mFD is -1 while it is closed to spare descriptors; mDevice and mInode say which
// folder it was, to check the way back.
struct Folder {
  int mFD = -1;
  DIR* mStream = nullptr;
  std::string mPath;  // native, for the contexts of errors and as the second way back
  dev_t mDevice = 0;
  ino_t mInode = 0;

  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { Close(); }

  void Close() {
    if (mStream != nullptr)
      closedir(mStream);
    else if (mFD >= 0)
      close(mFD);
    mStream = nullptr;
    mFD = -1;
  }
};

std::string Join(const std::string& inFolder, const std::string& inName) {
  if (!inFolder.empty() && inFolder.back() == '/')
    return inFolder + inName;
  return inFolder + "/" + inName;
}

// Throws the error inside the context naming the item, as an operation on the item's path would.
[[noreturn]] void ThrowForItem(const Folder& inFolder, const std::string& inName, u32 inCode) {
  const GPathName item = MakePathName(Join(inFolder.mPath, inName));
  GExceptionContextScope context(item);
  throw GSimpleException(inCode);
}

[[noreturn]] void ThrowLookUpForItem(const Folder& inFolder, const std::string& inName, int inErrno) {
  const GPathName item = MakePathName(Join(inFolder.mPath, inName));
  GExceptionContextScope context(item);
  pmacfs::ThrowCocoa(standin::MakeCocoaError(inErrno, false));
  throw GSimpleException(GError::kCocoa);  // not reached
}

// Reads the whole listing of an open folder (taken first: items added while deleting stay); the folder keeps
// its stream for the descriptor.
void ReadListing(Folder& ioFolder, std::vector<Item>& outItems) {
  ioFolder.mStream = fdopendir(ioFolder.mFD);
  if (ioFolder.mStream == nullptr)
    return;
  while (const dirent* entry = readdir(ioFolder.mStream)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
      continue;
    outItems.push_back(Item{name, entry->d_type});
  }
}

// Folders below the first pmacfs::HeldFolderLimit() of the chain close their descriptors while they are inside
// a sub-folder and find their way back through its "..".
class ContentsDeleter {
public:
  ContentsDeleter(u32 inDeleteKinds, u32 inDescendKinds, rlim_t inHeldFolders)
      : mDeleteKinds(inDeleteKinds), mDescendKinds(inDescendKinds), mHeldFolders(inHeldFolders) {}

  // Deletes the items of the open folder as the kinds say; true when it was emptied. When the folder had to
  // close its descriptor and cannot find its way back, it stops and leaves mFD at -1.
  bool Empty(Folder& ioFolder, rlim_t inDepth) {
    std::vector<Item> items;
    ReadListing(ioFolder, items);
    bool emptied = true;
    for (const Item& item : items) {
      if (ioFolder.mFD < 0)
        return false;
      const char* name = item.name.c_str();
      const bool hidden = name[0] == '.';
      const Kind kind = Classify(ioFolder, item);
      if (kind == Kind::kGone)
        continue;
      if (kind == Kind::kFile || kind == Kind::kFileAlias) {
        const u32 bit = kind == Kind::kFileAlias ? kAliases : kFiles;
        if (item.name == ".DS_Store" || MayDelete(bit, hidden))
          RemoveItem(ioFolder, item.name);
        else
          emptied = false;
        continue;
      }
      const bool mayDelete = MayDelete(kind == Kind::kFolderAlias ? kAliases : kFolders, hidden);
      if (kind == Kind::kFolderAlias) {
        // A link inside the tree is never followed: it is removed alone, whatever the descend kinds say.
        if (mayDelete)
          RemoveItem(ioFolder, item.name);
        else
          emptied = false;
        continue;
      }
      if (!(mDescendKinds & kFolders)) {
        // Only an empty folder goes.
        if (!mayDelete) {
          emptied = false;
        } else {
          const int error = RemoveFolder(ioFolder, name);
          if (error == ENOTEMPTY || error == EEXIST || error == ENOTDIR)
            emptied = false;
        }
        continue;
      }
      if (hidden && !(mDescendKinds & kHidden)) {
        emptied = false;
        continue;
      }
      bool childEmptied = true;
      Folder child;
      child.mFD = openat(ioFolder.mFD, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child.mFD < 0) {
        if (errno == ENOENT)
          continue;  // gone since the listing
        if (errno == ELOOP || errno == ENOTDIR) {
          emptied = false;  // no longer a folder: left alone
          continue;
        }
        // A folder that cannot be read has no items to delete.
      } else {
        child.mPath = Join(ioFolder.mPath, item.name);
        const bool released = inDepth + 1 >= mHeldFolders && Release(ioFolder);
        childEmptied = Empty(child, inDepth + 1);
        if (released && !FindWayBack(ioFolder, child))
          return false;
        if (child.mFD < 0)
          childEmptied = false;
        child.Close();
      }
      if (!childEmptied || !mayDelete) {
        emptied = false;
        continue;
      }
      const int error = RemoveFolder(ioFolder, name);
      if (error == ENOTEMPTY || error == EEXIST) {
        // Items added since the listing go with the folder.
        standin::CocoaError ignored;
        standin::RemoveTreeAt(ioFolder.mFD, item.name, ignored);
      } else if (error == ENOTDIR) {
        emptied = false;
      }
    }
    return emptied;
  }

private:
  bool MayDelete(u32 inKind, bool inHidden) const {
    return (mDeleteKinds & inKind) && (!inHidden || (mDeleteKinds & kHidden));
  }

  // The kind of an item, links not followed except to tell a link to a folder from one to anything else (a
  // broken link is a file).
  static Kind Classify(const Folder& inFolder, const Item& inItem) {
    unsigned char type = inItem.type;
    struct stat info {};
    if (type == DT_UNKNOWN) {
      if (fstatat(inFolder.mFD, inItem.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
          return Kind::kGone;
        ThrowLookUpForItem(inFolder, inItem.name, errno);
      }
      type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR)
      return Kind::kFolder;
    if (type != DT_LNK)
      return Kind::kFile;
    const bool toFolder = fstatat(inFolder.mFD, inItem.name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
    return toFolder ? Kind::kFolderAlias : Kind::kFileAlias;
  }

  // Removes a file or a link. One that is user-immutable is unlocked first and locked again when the removal
  // fails; a folder in its place throws 40032, a failed removal 40064; an item gone meanwhile is no error.
  static void RemoveItem(const Folder& inFolder, const std::string& inName) {
    const char* name = inName.c_str();
    int error = standin::RemoveItemAt(inFolder.mFD, name, false);
    if (error == 0 || error == ENOENT)
      return;
    struct stat info {};
    if (fstatat(inFolder.mFD, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      return;  // gone meanwhile
    if (S_ISDIR(info.st_mode))
      ThrowForItem(inFolder, inName, GError::kIsDirectory);
    error = RemoveUnlocked(inFolder, name, false);
    if (error == 0 || error == ENOENT)
      return;
    ThrowForItem(inFolder, inName, GError::kNoAccess);
  }

  // Removes an empty folder (unlocking it when the removal is refused and it is user-immutable): 0, else the
  // errno of the failure.
  static int RemoveFolder(const Folder& inFolder, const char* inName) {
    const int error = standin::RemoveItemAt(inFolder.mFD, inName, true);
    if (error != EPERM && error != EACCES)
      return error;
    return RemoveUnlocked(inFolder, inName, true);
  }

  // The removal again after clearing the user-immutable flag, which is set again when it fails.
  static int RemoveUnlocked(const Folder& inFolder, const char* inName, bool inFolderItem) {
    if (!standin::IsUserImmutableAt(inFolder.mFD, inName))
      return standin::RemoveItemAt(inFolder.mFD, inName, inFolderItem);
    standin::CocoaError ignored;
    standin::SetUserImmutableAt(inFolder.mFD, inName, false, ignored);
    const int error = standin::RemoveItemAt(inFolder.mFD, inName, inFolderItem);
    if (error != 0 && error != ENOENT)
      standin::SetUserImmutableAt(inFolder.mFD, inName, true, ignored);
    return error;
  }

  // Closes the folder's descriptor while a sub-folder is emptied, noting which folder it is; false (kept
  // open) when it cannot be told.
  static bool Release(Folder& ioFolder) {
    struct stat info {};
    if (fstat(ioFolder.mFD, &info) != 0)
      return false;
    ioFolder.mDevice = info.st_dev;
    ioFolder.mInode = info.st_ino;
    ioFolder.Close();
    return true;
  }

  // Opens a released folder again after its sub-folder inChild was emptied; false (mFD -1) when neither way
  // leads back to it.
  static bool FindWayBack(Folder& ioFolder, const Folder& inChild) {
    // Through the sub-folder's "..", which keeps working when a folder above is renamed; it needs the right to
    // search the sub-folder, and leads elsewhere when the sub-folder was moved out meanwhile. Else by the
    // folder's own path. Either way only the very folder that was released is taken back.
    if (inChild.mFD >= 0 && Reopen(ioFolder, openat(inChild.mFD, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC)))
      return true;
    return Reopen(ioFolder, open(ioFolder.mPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }

  // Takes inFD as the released folder's descriptor when it is that folder; else closes it. False when it is not.
  static bool Reopen(Folder& ioFolder, int inFD) {
    if (inFD < 0)
      return false;
    struct stat info {};
    if (fstat(inFD, &info) != 0 || info.st_dev != ioFolder.mDevice || info.st_ino != ioFolder.mInode) {
      close(inFD);
      return false;
    }
    ioFolder.mFD = inFD;
    return true;
  }

  u32 mDeleteKinds;
  u32 mDescendKinds;
  rlim_t mHeldFolders;
};

}  // namespace

unsigned pmacfs::HeldFolderLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return kMostHeldFolders;
  return static_cast<unsigned>(std::max<rlim_t>(1, std::min(kMostHeldFolders, limit.rlim_cur / 4)));
}

bool PMacFileSystem::DeleteFolderContents(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds) {
  // The folder an alias leads to is the one emptied; a folder that cannot be reached or read has no items.
  GPathName folderPath;
  if (ResolveAliasStatus(inFolder, folderPath, nullptr) != kNoErr)
    return true;
  Folder folder;
  folder.mPath = MakeNativeString(folderPath);
  folder.mFD = open(folder.mPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.mFD < 0)
    return true;
  return ContentsDeleter(inDeleteKinds, inDescendKinds, pmacfs::HeldFolderLimit()).Empty(folder, 0);
}
