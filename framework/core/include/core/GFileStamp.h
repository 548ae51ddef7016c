// GFileStamp: what tells one state of a file from another without reading it.
#pragma once

#include "core/GTypes.h"

class GPathName;

// A file's identity (device and inode), size and times as the file system gives them, or that nothing stands at
// the path. A file read while its stamp stays the same is the file that was read, with one exception that
// IsTooRecent names: a write in the same tick of the file system's clock as the last one, keeping the size, leaves
// the stamp as it was. A value type; the platform layer takes it.
struct GFileStamp {
  bool mExists = false;
  u64 mDevice = 0;
  u64 mInode = 0;
  i64 mSize = 0;
  i64 mModified = 0;  // nanoseconds since the epoch
  i64 mChanged = 0;   // the status change, nanoseconds since the epoch

  bool operator==(const GFileStamp& inOther) const {
    return mExists == inOther.mExists && mDevice == inOther.mDevice && mInode == inOther.mInode &&
           mSize == inOther.mSize && mModified == inOther.mModified && mChanged == inOther.mChanged;
  }
  bool operator!=(const GFileStamp& inOther) const { return !(*this == inOther); }

  // The stamp of the file at inPath (links followed); false when it cannot be asked for. A missing file (or a
  // missing folder on the way) gives true with mExists false.
  static bool Take(const GPathName& inPath, GFileStamp& outStamp);
  // Whether the file's times lie so close to now that a later write could fall in the same tick of the file
  // system's clock (two ticks of the kernel's coarse clock; two seconds where the times have no fractions, as on
  // file systems that keep whole seconds): such a stamp proves nothing of a later read. False for a missing file.
  bool IsTooRecent() const;
};
