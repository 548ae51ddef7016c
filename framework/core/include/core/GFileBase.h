// GFileBase: the framework's file object, one open file over a platform implementation.
#pragma once

#include "core/GMutex.h"
#include "core/GPathName.h"
#include "core/GTypes.h"
#include "platform/PUNIXFileImp.h"

class GBuffer;
class GFileInStream;
class GFileOutStream;

// The file's path, its open mode, a cached position and length and a recursive mutex, over the platform's
// descriptor (T, PUNIXFileImp here). The position is cached so that sequential reads and writes never seek:
// the descriptor is moved only when a seek is pending and its offset differs. The mutex serialises the input
// streams that share one file object (GFileInStream); the object itself takes no lock. Every operation that
// touches the descriptor runs inside an exception context naming the file. Not copyable.
template <class T>
class GFileBase : public T {
public:
  // Not opened yet: mode 0, position 0, length unset. With inDeleteOnClose the file is removed when the
  // object is destroyed.
  GFileBase(const GPathName& inPathName, bool inDeleteOnClose);
  // Closes the file, then deletes it when asked to; failures are swallowed (a file that failed to close is
  // kept).
  ~GFileBase() override;

  // Replaces outData with up to inCount bytes at the cached position; 0 at the end or for a count below 1.
  i32 Read(GBuffer& outData, i32 inCount);
  // Writes all of inData at the cached position (reopening first when a reopen is pending); 0 for empty data.
  i32 Write(const GBuffer& inData);

  // The cached position, or when unset the descriptor's offset, which is then cached.
  u64 GetPosition() override;
  const GPathName& GetPathName() const override { return mPathName; }
  u64 GetCachedPosition() const override { return mPosition; }
  void SetCachedPosition(u64 inPosition) override { mPosition = inPosition; }
  u64 GetCachedLength() const override { return mLength; }
  void SetCachedLength(u64 inLength) override { mLength = inLength; }
  bool IsReopenPending() const override { return mReopenPending; }
  bool IsOpen() const { return mIsOpen; }
  void SetOpen(bool inOpen) { mIsOpen = inOpen; }

  // The descriptor moves to the cached position before the next read or write.
  void SetSeekPending() { mSeekPending = true; }
  // The file's recursive mutex.
  GMutex& GetMutex() { return *mMutex->mMutex; }

private:
  friend class GFileInStream;
  friend class GFileOutStream;

  // A counted handle on the mutex, a record of the pooled allocator; the last release destroys both.
  struct MutexRecord {
    GMutex* mMutex;
    i32 mCount;
  };

  // Opens the file in inMode unless it is open already, and marks it open.
  void OpenOnce(u32 inMode);
  // Applies a pending seek.
  void ApplyPendingSeek();
  void ReleaseMutex();

  GPathName mPathName;
  bool mReopenPending;
  u32 mOpenMode;
  bool mDeleteOnClose;
  bool mIsOpen;
  bool mSeekPending;
  u64 mPosition;
  u64 mLength;
  MutexRecord* mMutex;
};

// The file object of this platform.
using GFile = GFileBase<PUNIXFileImp>;
extern template class GFileBase<PUNIXFileImp>;
