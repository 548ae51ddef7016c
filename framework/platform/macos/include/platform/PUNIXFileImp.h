// PUNIXFileImp: one open file as a POSIX file descriptor with a whole-file record lock.
#pragma once

#include "core/GCommonFileImp.h"
#include "core/GTypes.h"

class GBuffer;
class GPathName;

// The descriptor mFD (-1 when closed) of the file that the file object (GFileBase) names; the file object
// fills the virtual operations with its path and its cached position and length. Opening takes a classic
// POSIX record lock over the whole file (shared to read, exclusive to write), so other processes cannot
// write a file this one reads or writes, nor read a file this one writes; a process never conflicts with its
// own locks, and closing any descriptor of a file drops all of the process's locks on it. Failing POSIX
// calls throw PUNIXSystemException (40074). The operations are defined by the platform layer.
class PUNIXFileImp : public GCommonFileImp {
public:
  // Open mode bits.
  enum Mode : u32 {
    kRead = 1,
    kWrite = 2,
    kCreate = 4,   // create the file when missing (its folder first)
    kTruncate = 8  // truncate to length 0, once the lock is granted
  };
  // An unset cached position or length.
  static constexpr u64 kUnset = ~u64(0);

  PUNIXFileImp() : mFD(-1) {}
  // Closes nothing: the file object closes the descriptor first.
  ~PUNIXFileImp() override;

  virtual u64 GetPosition() = 0;
  virtual const GPathName& GetPathName() const = 0;
  virtual u64 GetCachedPosition() const = 0;
  virtual void SetCachedPosition(u64 inPosition) = 0;
  virtual u64 GetCachedLength() const = 0;
  virtual void SetCachedLength(u64 inLength) = 0;
  virtual bool IsReopenPending() const = 0;

  // Opens the file in inMode (read-write for read with write or truncate, write-only for write alone, else
  // read-only) and takes the lock without waiting (exclusive with the write bit, else shared with the read
  // bit). A file system without record locks is accepted. With kCreate a missing folder is made first and a
  // file that open creates gets 0600 (before the umask). With kTruncate the file is truncated only after
  // the lock is granted, so a refused open changes nothing. A descriptor already open is replaced. Throws
  // PUNIXSystemException when the open or the lock fails; after a refused lock the new descriptor stays
  // stored for Close.
  void Open(u32 inMode);
  // Closes the descriptor when open; mFD becomes -1 even when close fails (which throws).
  void Close();
  // Close, then Open(inMode).
  void Reopen(u32 inMode);
  // Nothing: writes are not buffered.
  void Flush();
  // Replaces outData with up to inCount bytes read at the descriptor's offset and returns their number (0 at
  // the end); retried on interruption. The cached position advances.
  i32 ReadBytes(GBuffer& outData, i32 inCount);
  // Writes all of inData (short writes and interruptions are continued) and returns its length. The cached
  // position advances and the cached length grows with it.
  i32 WriteBytes(const GBuffer& inData);
  // The file's length: of a closed file from its path (kUnset for a missing file), of an open one from its
  // descriptor (the cached position is then cleared).
  u64 GetLength();
  // The descriptor's current offset.
  i64 Tell();
  // Moves the descriptor to the cached position when its offset differs.
  void SyncPosition();

  // Whether another process holds a shared or exclusive record lock on the file (after its alias); false on
  // a file system without record locks.
  static bool IsWriteLockedByOther(const GPathName& inPath);

protected:
  i32 mFD;
};
