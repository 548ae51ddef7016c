// PMacFileSystemIteratorImp: the platform's walk over the items of a folder and its sub-folders.
#pragma once

#include <string>
#include <vector>

#include "core/GPathName.h"
#include "core/GTypes.h"

// Lists each folder once, when it is entered, and walks the listing in memory (in the order the system gives),
// handing out the items of the return kinds in pre-order. Kinds (a bit set): 1 files, 2 folders, 4 aliases,
// 8 hidden items too. A sub-folder is opened through the descriptor of the folder it was listed in and never
// through a link, so a folder swapped for a link meanwhile is not entered; folders deeper than a bounded
// number of held descriptors are opened by their paths (links at their names still refused). A descent into
// an alias stops at a folder that is already on the chain of folders being walked, so a link to an ancestor
// does not recurse. Owns its child iterator and listing; one thread.
class PMacFileSystemIteratorImp {
public:
  // The states.
  static constexpr u32 kListing = 0;
  static constexpr u32 kInChild = 1;
  static constexpr u32 kAliasPending = 2;
  static constexpr u32 kClosed = 3;

  // One listed item: its name and kind (a link is no folder).
  struct Entry {
    std::string name;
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
  // Closes (giving back the folder's descriptor); the listing and the child stay until destruction.
  void Close();
  u32 GetState() const { return mState; }

private:
  // Open for a folder inDepth below the walk's top.
  bool OpenPath(const GPathName& inFolder, u32 inDepth, u32 inReturnKinds, u32 inDescendKinds);
  // Lists the open folder inFD (taking it over) at inFolder, inDepth below the walk's top; false, closed,
  // when it cannot be listed.
  bool Start(int inFD, const GPathName& inFolder, u32 inDepth, u32 inReturnKinds, u32 inDescendKinds);
  // Opens the sub-folder inName (at inPath) of this walk's folder and lists it; false, closed, when it cannot.
  bool OpenSubFolder(PMacFileSystemIteratorImp& ioChild, const std::string& inName, const GPathName& inPath) const;
  // The path of a listed item.
  void MakeItemPath(const std::string& inName, GPathName& outPath) const;
  // Judges one item (inName: its name in this walk's folder, null for the target of an alias) and sets the
  // next state; true when it is to be returned.
  bool Classify(const GPathName& inPath, const std::string* inName, bool inIsFolder, bool inIsHidden, bool inIsAlias);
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
  std::vector<Entry> mEntries;
  size_t mIndex;
  // The folder listed: its open stream (a DIR, null once given back), its native text with the separator
  // that joins a name to it, whether that text joined to any name is a path in normal form already, and its
  // depth below the walk's top; how many folders of the chain may hold a descriptor.
  void* mStream;
  std::string mFolderText;
  bool mJoinsPlainly;
  u32 mDepth;
  u32 mHeldFolders;
};
