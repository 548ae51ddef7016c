// GFileSystemIterator: returns the items of a folder (and optionally of its sub-folders) one path at a time.
#pragma once

#include "core/GPathName.h"
#include "core/GTypes.h"
#include "platform/PMacFileSystemIteratorImp.h"

// A forward-only walk in pre-order (a folder before its contents) over the kinds asked for: 1 files,
// 2 folders, 4 aliases, 8 hidden items too, both for what is returned and for what is descended into.
//   for (GFileSystemIterator it(folder, 1, 2); it != GFileSystemIterator::kEnd; ++it)
//     Use(*it.GetCurrent());
// A folder that is missing, is no folder or cannot be listed gives an iterator at the end at once. Items that
// vanish after their folder was listed are skipped. One thread.
class GFileSystemIterator : public PMacFileSystemIteratorImp {
public:
  // Kinds.
  static constexpr u32 kFiles = 1;
  static constexpr u32 kFolders = 2;
  static constexpr u32 kAliases = 4;
  static constexpr u32 kHidden = 8;

  // Always at the end.
  static const GFileSystemIterator kEnd;

  // At the end.
  GFileSystemIterator();
  // Opens inFolder and moves to its first item to return. Errors of alias resolution pass out.
  GFileSystemIterator(const GPathName& inFolder, u32 inReturnKinds, u32 inDescendKinds);
  ~GFileSystemIterator() override;

  // The next item; at the end the iterator closes. Errors of alias resolution pass out.
  GFileSystemIterator& operator++();
  // The current item, null at the end.
  GPathName* GetCurrent() const { return mCurrent; }

  // Two iterators at the end are equal; two positioned ones when their paths (without regard to case) and
  // states are equal.
  bool operator==(const GFileSystemIterator& inOther) const;
  bool operator!=(const GFileSystemIterator& inOther) const { return !(*this == inOther); }

private:
  void Advance();

  bool mOwnsCurrent;
  GPathName* mCurrent;
};
