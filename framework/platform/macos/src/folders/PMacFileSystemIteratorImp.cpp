// Folder walks over open folder descriptors.
#include "platform/PMacFileSystemIteratorImp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../files/PMacFileSystemSupport.h"
#include "core/GFileSystem.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "paths/PathText.h"
#include "platform/PMacFileSystem.h"

namespace {

// Bits of the return and descend kinds.
constexpr u32 kFiles = 1;
constexpr u32 kFolders = 2;
constexpr u32 kAliases = 4;
constexpr u32 kHidden = 8;

// O_NOFOLLOW makes a sub-folder that was swapped for a link since the listing fail to open instead
// of leading elsewhere.
constexpr int kSubFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string NativeText(const GPathName& inPath) { return GUTF8Text::ToUtf8(inPath.GetNativePath()); }

GString Utf8(const std::string& inText) {
  return GString(inText.data(), static_cast<i32>(inText.size()), GUTF8Encoding::GetInstance(), true);
}

// The device and file number of the item a path leads to; false when it cannot be reached.
bool GetIdentity(const GPathName& inPath, u64& outDevice, u64& outInode) {
  struct stat info {};
  if (stat(NativeText(inPath).c_str(), &info) != 0)
    return false;
  outDevice = static_cast<u64>(info.st_dev);
  outInode = static_cast<u64>(info.st_ino);
  return true;
}

// Reads the items of the open folder stream (hidden ones too) in the system's order; an item that vanishes
// while it is looked at is left out. False when an item cannot be looked at.
bool ReadListing(DIR* inStream, std::vector<PMacFileSystemIteratorImp::Entry>& outEntries) {
  // One entry is filled and copied per item. d_type is used when given, and fstatat without
  // following links fills in DT_UNKNOWN.
  PMacFileSystemIteratorImp::Entry entry;
  while (const dirent* item = readdir(inStream)) {
    const char* name = item->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
      continue;
    unsigned char type = item->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (fstatat(dirfd(inStream), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
          continue;  // gone since it was listed
        return false;
      }
      type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    entry.name = name;
    entry.isFolder = type == DT_DIR;
    entry.isAlias = type == DT_LNK;
    entry.isHidden = name[0] == '.';
    outEntries.push_back(entry);
  }
  return true;
}

}  // namespace

// mHeldFolders stays 1 until Open reads the real limit; a child gets its parent's value instead.
PMacFileSystemIteratorImp::PMacFileSystemIteratorImp()
    : mState(kClosed),
      mReturnKinds(0),
      mDescendKinds(0),
      mOwnsChild(false),
      mChild(nullptr),
      mParent(nullptr),
      mDevice(0),
      mInode(0),
      mIndex(0),
      mStream(nullptr),
      mJoinsPlainly(false),
      mDepth(0),
      mHeldFolders(1) {}

PMacFileSystemIteratorImp::~PMacFileSystemIteratorImp() {
  Close();
  if (mOwnsChild)
    delete mChild;
}

// Only the stream is closed; the listing stays until the next Start clears it.
void PMacFileSystemIteratorImp::Close() {
  mState = kClosed;
  if (mStream != nullptr)
    closedir(static_cast<DIR*>(mStream));
  mStream = nullptr;
}

bool PMacFileSystemIteratorImp::Open(const GPathName& inFolder, u32 inReturnKinds, u32 inDescendKinds) {
  mHeldFolders = pmacfs::HeldFolderLimit();
  return OpenPath(inFolder, 0, inReturnKinds, inDescendKinds);
}

// The folder is opened by its path after any alias is resolved, so links are followed here, unlike
// for listed sub-folders.
bool PMacFileSystemIteratorImp::OpenPath(const GPathName& inFolder, u32 inDepth, u32 inReturnKinds,
                                         u32 inDescendKinds) {
  if (!GFileSystem::IsFolder(inFolder))
    return false;
  GPathName folder;
  GFileSystem::ResolveAlias(inFolder, folder);
  return Start(open(NativeText(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder, inDepth, inReturnKinds,
               inDescendKinds);
}

// Start owns inFD: it is closed on every failure, and once fdopendir succeeds the stream closes
// it. A negative inFD simply gives false and leaves the walker closed.
bool PMacFileSystemIteratorImp::Start(int inFD, const GPathName& inFolder, u32 inDepth, u32 inReturnKinds,
                                      u32 inDescendKinds) {
  Close();
  mEntries.clear();
  DIR* stream = inFD >= 0 ? fdopendir(inFD) : nullptr;
  if (stream == nullptr) {
    if (inFD >= 0)
      close(inFD);
    return false;
  }
  mStream = stream;
  if (!ReadListing(stream, mEntries)) {
    Close();
    return false;
  }
  // The identity is taken only when aliases are followed, the one case in which IsOnDescentChain
  // needs it; otherwise it stays 0.
  if (inDescendKinds & kAliases) {
    struct stat info {};
    if (fstat(inFD, &info) == 0) {
      mDevice = static_cast<u64>(info.st_dev);
      mInode = static_cast<u64>(info.st_ino);
    }
  }
  // A deep folder gives its descriptor back at once; its sub-folders are opened by path.
  if (inDepth + 1 >= mHeldFolders || !(inDescendKinds & kFolders)) {
    // A walk that does not descend into folders never opens a sub-folder, so it gives its stream
    // back too. Closing the stream also closes inFD, which fstat used above.
    closedir(stream);
    mStream = nullptr;
  }
  // The trailing slash lets MakeItemPath join a name by plain concatenation.
  mFolderText = NativeText(inFolder);
  if (mFolderText.empty() || mFolderText.back() != '/')
    mFolderText += '/';
  // Only "." and ".." elements and separators are changed by the normal form, so when the folder's text
  // joined to one plain name is unchanged, it is unchanged joined to any other.
  std::string normalised;
  mJoinsPlainly = !PathText::Normalise(mFolderText + "x", normalised);
  mDepth = inDepth;
  mIndex = 0;
  mReturnKinds = inReturnKinds;
  mDescendKinds = inDescendKinds;
  mState = kListing;
  return true;
}

// With a stream held, the sub-folder is opened relative to it, else by its full path. Either way a
// failure leaves the child closed, and its first Next returns false.
bool PMacFileSystemIteratorImp::OpenSubFolder(PMacFileSystemIteratorImp& ioChild, const std::string& inName,
                                              const GPathName& inPath) const {
  const int fd = mStream != nullptr ? openat(dirfd(static_cast<DIR*>(mStream)), inName.c_str(), kSubFolderFlags)
                                    : open(NativeText(inPath).c_str(), kSubFolderFlags);
  return ioChild.Start(fd, inPath, mDepth + 1, mReturnKinds, mDescendKinds);
}

// A plain join is set as the path text directly; otherwise the text goes through the native
// setter.
void PMacFileSystemIteratorImp::MakeItemPath(const std::string& inName, GPathName& outPath) const {
  const std::string text = mFolderText + inName;
  if (mJoinsPlainly)
    outPath.SetPathString(Utf8(text));
  else
    outPath.SetNativePath(Utf8(text));
}

// Loops until an item is to be returned or the walk ends. All of a child's items come before this
// folder's next entry. An alias is returned before its target, which is looked at on the following
// turn.
bool PMacFileSystemIteratorImp::Next(GPathName& outPath) {
  while (mState != kClosed) {
    switch (mState) {
      case kListing: {
        // At the end the walker closes and outPath is cleared, so the loop exits and false is
        // returned.
        if (mIndex >= mEntries.size()) {
          Close();
          outPath.Clear();
          break;
        }
        const Entry& entry = mEntries[mIndex++];
        MakeItemPath(entry.name, outPath);
        if (Classify(outPath, &entry.name, entry.isFolder, entry.isHidden, entry.isAlias))
          return true;
        break;
      }
      case kInChild:
        if (mChild->Next(outPath))
          return true;
        outPath.Clear();
        mChild->Close();
        if (mOwnsChild)
          delete mChild;
        mChild = nullptr;
        mOwnsChild = false;
        mState = kListing;
        break;
      case kAliasPending: {
        // The target is classified as if it were listed, but with no name, so a folder it leads to
        // is opened by path.
        if (!PMacFileSystem::IsReachable(mPendingAlias)) {
          mState = kListing;  // gone since its folder was listed
          break;
        }
        GFileSystem::ResolveAlias(mPendingAlias, outPath);
        if (Classify(outPath, nullptr, GFileSystem::IsFolder(outPath), GFileSystem::IsHidden(outPath), false))
          return true;
        break;
      }
      default:
        Close();
        break;
    }
  }
  return false;
}

// Says whether to report the item; descending is decided separately. For example, a hidden folder
// with kHidden only in the descend kinds is walked into but not returned.
bool PMacFileSystemIteratorImp::Classify(const GPathName& inPath, const std::string* inName, bool inIsFolder,
                                         bool inIsHidden, bool inIsAlias) {
  const bool visible = !inIsHidden || (mReturnKinds & kHidden);
  const bool mayDescendHidden = !inIsHidden || (mDescendKinds & kHidden);
  // Reset first so that an item that is not descended into leaves the walk listing.
  mState = kListing;
  if (inIsFolder) {
    // Only a walk that follows aliases can come back to a folder it is inside.
    if ((mDescendKinds & kFolders) && mayDescendHidden && !((mDescendKinds & kAliases) && IsOnDescentChain(inPath))) {
      // The child is owned and freed once its walk ends. It is entered even when opening fails,
      // since a closed child yields nothing.
      auto* child = new PMacFileSystemIteratorImp;
      child->mParent = this;
      child->mHeldFolders = mHeldFolders;
      mChild = child;
      mOwnsChild = true;
      // A listed sub-folder is opened through this folder; the target of an alias by its path.
      if (inName != nullptr)
        OpenSubFolder(*child, *inName, inPath);
      else
        child->OpenPath(inPath, mDepth + 1, mReturnKinds, mDescendKinds);
      mState = kInChild;
    }
    return (mReturnKinds & kFolders) && visible;
  }
  if (inIsAlias) {
    if ((mDescendKinds & kAliases) && mayDescendHidden) {
      mPendingAlias = inPath;
      mState = kAliasPending;
    }
    return (mReturnKinds & kAliases) && visible;
  }
  return (mReturnKinds & kFiles) && visible;
}

// True when the folder an item leads to is this folder or any folder above it in the walk,
// compared by device and file number. A walker that recorded no identity holds zeros.
bool PMacFileSystemIteratorImp::IsOnDescentChain(const GPathName& inFolder) const {
  u64 device = 0, inode = 0;
  if (!GetIdentity(inFolder, device, inode))
    return false;
  for (const PMacFileSystemIteratorImp* walk = this; walk != nullptr; walk = walk->mParent) {
    if (walk->mDevice == device && walk->mInode == inode)
      return true;
  }
  return false;
}
