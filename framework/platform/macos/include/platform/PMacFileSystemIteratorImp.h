// PMacFileSystemIteratorImp: the platform's walk over the items of a folder and its sub-folders.
#pragma once

#include "core/GArray.h"
#include "core/GPathName.h"
#include "core/GTypes.h"

// Lists each folder once, when it is entered, and walks the listing in memory (in the order the system gives),
// handing out the items of the return kinds in pre-order. Kinds (a bit set): 1 files, 2 folders, 4 aliases,
// 8 hidden items too. A descent into an alias stops at a folder that is already on the chain of folders being
// walked, so a link to an ancestor does not recurse. Owns its child iterator and listing; one thread.
class PMacFileSystemIteratorImp {
public:
  // The states.
  static constexpr u32 kListing = 0;
  static constexpr u32 kInChild = 1;
  static constexpr u32 kAliasPending = 2;
  static constexpr u32 kClosed = 3;

  // One listed item.
  struct Entry {
    GPathName path;
    bool isFolder = false;
    bool isHidden = false;
    bool isAlias = false;
  };

  PMacFileSystemIteratorImp();
  virtual ~PMacFileSystemIteratorImp();
  PMacFileSystemIteratorImp(const PMacFileSystemIteratorImp&) = delete;
  PMacFileSystemIteratorImp& operator=(const PMacFileSystemIteratorImp&) = delete;

  // Lists inFolder (an alias is resolved first). False, with the state unchanged, when it is no folder; false,
  // closed, when it cannot be listed. Errors of alias resolution pass out.
  bool Open(const GPathName& inFolder, u32 inReturnKinds, u32 inDescendKinds);
  // The next item to return, false (closed) when there is none.
  bool Next(GPathName& outPath);
  // Closes; the listing and the child stay until destruction.
  void Close() { mState = kClosed; }
  u32 GetState() const { return mState; }

private:
  // Judges one item and sets the next state; true when it is to be returned.
  bool Classify(const GPathName& inPath, bool inIsFolder, bool inIsHidden, bool inIsAlias);
  // Whether the folder inFolder is the one this walk lists or one of those it is inside.
  bool IsOnDescentChain(const GPathName& inFolder) const;

  u32 mState;
  u32 mReturnKinds;
  u32 mDescendKinds;
  GPathName mPendingAlias;
  bool mOwnsChild;
  PMacFileSystemIteratorImp* mChild;
  // The walk that made this one as its child, null at the top.
  const PMacFileSystemIteratorImp* mParent;
  // The identity (device and file number) of the folder listed, after resolving.
  u64 mDevice;
  u64 mInode;
  GArray<Entry> mEntries;
  i32 mIndex;
};
