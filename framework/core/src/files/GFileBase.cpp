// The file object over the platform's descriptor.
#include "core/GFileBase.h"

#include <new>

#include "core/GAllocator.h"
#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GFileSystem.h"

// Sets up the file closed, at position 0 and with an unknown length. It also gives the file a
// mutex record held in GAllocator memory with a count of 1, shared by everything that uses the
// file's mutex.
template <class T>
GFileBase<T>::GFileBase(const GPathName& inPathName, bool inDeleteOnClose)
    : mPathName(inPathName),
      mReopenPending(false),
      mOpenMode(0),
      mDeleteOnClose(inDeleteOnClose),
      mIsOpen(false),
      mSeekPending(false),
      mPosition(0),
      mLength(PUNIXFileImp::kUnset),
      mMutex(nullptr) {
  void* block = GAllocator::GetInstance()->Allocate(sizeof(MutexRecord));
  mMutex = new (block) MutexRecord{nullptr, 1};
  try {
    mMutex->mMutex = new GMutex;
  } catch (...) {
    // Only the raw block was allocated at this point, so it is handed back before the failure is
    // passed on.
    GAllocator::GetInstance()->Free(block, sizeof(MutexRecord));
    throw;
  }
}

template <class T>
GFileBase<T>::~GFileBase() {
  // The temporary file is deleted only after a close that succeeded. A close that threw a
  // GException leaves the file in place.
  bool closed = true;
  try {
    GExceptionContextScope context(mPathName);
    this->Close();
  } catch (const GException&) {
    closed = false;
  }
  if (closed && mDeleteOnClose)
    GConsumeError("a temporary file that cannot be deleted stays behind; the file is closed all the same",
                  [this] { GFileSystem::DeleteFile(mPathName); });
  // The mutex reference is dropped on both paths, whatever happened to the close.
  ReleaseMutex();
}

template <class T>
void GFileBase<T>::ReleaseMutex() {
  // Other holders still use the mutex, so only the last release deletes it and frees the record.
  if (--mMutex->mCount > 0)
    return;
  delete mMutex->mMutex;
  GAllocator::GetInstance()->Free(mMutex, sizeof(MutexRecord));
  mMutex = nullptr;
}

template <class T>
void GFileBase<T>::ApplyPendingSeek() {
  if (!mSeekPending)
    return;
  // A seek is only noted by setting mSeekPending. It is carried out here, right before the next
  // read or write, so several seeks in a row cost one SyncPosition.
  this->SyncPosition();
  mSeekPending = false;
}

template <class T>
i32 GFileBase<T>::Read(GBuffer& outData, i32 inCount) {
  // The output is emptied before anything else, so a count below 1 returns 0 with an empty buffer.
  outData.SetLength(0);
  if (inCount < 1)
    return 0;
  GExceptionContextScope context(mPathName);
  ApplyPendingSeek();
  return this->ReadBytes(outData, inCount);
}

template <class T>
i32 GFileBase<T>::Write(const GBuffer& inData) {
  GExceptionContextScope context(mPathName);
  // A pending reopen happens on the next write, even an empty one. The position is read before
  // Reopen. If it is non-zero, a seek is marked so that the write goes back to that position in
  // the reopened file.
  if (mReopenPending) {
    mReopenPending = false;
    if (GetPosition() != 0)
      mSeekPending = true;
    this->Reopen(mOpenMode);
  }
  if (inData.mLength <= 0)
    return 0;
  ApplyPendingSeek();
  return this->WriteBytes(inData);
}

template <class T>
u64 GFileBase<T>::GetPosition() {
  // Tell is called only while the position is unknown, and the result is cached for later calls.
  if (mPosition == PUNIXFileImp::kUnset) {
    GExceptionContextScope context(mPathName);
    mPosition = static_cast<u64>(this->Tell());
  }
  return mPosition;
}

template <class T>
void GFileBase<T>::OpenOnce(u32 inMode) {
  // Once the file is open, later calls do nothing, even with another mode.
  if (mIsOpen)
    return;
  GExceptionContextScope context(mPathName);
  mOpenMode = inMode;
  mReopenPending = false;
  this->Open(inMode);
  // The flag is set only after Open returns, so an Open that throws leaves the file closed and a
  // later call tries again.
  mIsOpen = true;
}

template class GFileBase<PUNIXFileImp>;
