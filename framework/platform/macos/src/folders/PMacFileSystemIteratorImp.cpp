// Folder walks over Foundation's folder listings.
#include "platform/PMacFileSystemIteratorImp.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/GFileSystem.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "platform/PMacFileSystem.h"
#include "standin/Folders.h"

namespace {

constexpr u32 kFiles = 1;
constexpr u32 kFolders = 2;
constexpr u32 kAliases = 4;
constexpr u32 kHidden = 8;

std::string NativeText(const GPathName& inPath) {
  return GUTF8Text::ToUtf8(inPath.GetNativePath());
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

}  // namespace

PMacFileSystemIteratorImp::PMacFileSystemIteratorImp()
    : mState(kClosed),
      mReturnKinds(0),
      mDescendKinds(0),
      mOwnsChild(false),
      mChild(nullptr),
      mParent(nullptr),
      mDevice(0),
      mInode(0),
      mIndex(0) {}

PMacFileSystemIteratorImp::~PMacFileSystemIteratorImp() {
  if (mOwnsChild)
    delete mChild;
}

bool PMacFileSystemIteratorImp::Open(const GPathName& inFolder, u32 inReturnKinds, u32 inDescendKinds) {
  if (!GFileSystem::IsFolder(inFolder))
    return false;
  GPathName folder;
  GFileSystem::ResolveAlias(inFolder, folder);
  if (!PMacFileSystem::ListFolder(folder, mEntries)) {
    mState = kClosed;
    return false;
  }
  if (inDescendKinds & kAliases)
    GetIdentity(folder, mDevice, mInode);
  mIndex = 0;
  mReturnKinds = inReturnKinds;
  mDescendKinds = inDescendKinds;
  mState = kListing;
  return true;
}

bool PMacFileSystemIteratorImp::Next(GPathName& outPath) {
  while (mState != kClosed) {
    switch (mState) {
      case kListing: {
        if (mIndex >= mEntries.mCount) {
          mState = kClosed;
          outPath.Clear();
          break;
        }
        const Entry& entry = mEntries[mIndex++];
        outPath = entry.path;
        if (Classify(outPath, entry.isFolder, entry.isHidden, entry.isAlias))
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
        if (!PMacFileSystem::IsReachable(mPendingAlias)) {
          mState = kListing;  // gone since its folder was listed
          break;
        }
        GFileSystem::ResolveAlias(mPendingAlias, outPath);
        if (Classify(outPath, GFileSystem::IsFolder(outPath), GFileSystem::IsHidden(outPath), false))
          return true;
        break;
      }
      default:
        mState = kClosed;
        break;
    }
  }
  return false;
}

bool PMacFileSystemIteratorImp::Classify(const GPathName& inPath, bool inIsFolder, bool inIsHidden, bool inIsAlias) {
  const bool visible = !inIsHidden || (mReturnKinds & kHidden);
  const bool mayDescendHidden = !inIsHidden || (mDescendKinds & kHidden);
  mState = kListing;
  if (inIsFolder) {
    // Only a walk that follows aliases can come back to a folder it is inside.
    if ((mDescendKinds & kFolders) && mayDescendHidden && !((mDescendKinds & kAliases) && IsOnDescentChain(inPath))) {
      auto* child = new PMacFileSystemIteratorImp;
      child->mParent = this;
      mChild = child;
      mOwnsChild = true;
      child->Open(inPath, mReturnKinds, mDescendKinds);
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

bool PMacFileSystem::ListFolder(const GPathName& inFolder, GArray<PMacFileSystemIteratorImp::Entry>& outEntries) {
  outEntries.RemoveAll();
  std::vector<standin::DirectoryItem> items;
  standin::CocoaError error;
  if (!standin::ContentsOfDirectory(NativeText(inFolder), items, error))
    return false;
  outEntries.Reserve(static_cast<i32>(items.size()));
  PMacFileSystemIteratorImp::Entry entry;
  for (const standin::DirectoryItem& item : items) {
    entry.path.SetNativePath(
        GString(item.path.data(), static_cast<i32>(item.path.size()), GUTF8Encoding::GetInstance(), true));
    entry.isFolder = item.isDirectory;
    entry.isAlias = item.isAliasFile;
    entry.isHidden = item.isHidden;
    outEntries.Append(entry);
  }
  return true;
}
