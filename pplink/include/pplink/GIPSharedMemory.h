// A shared block: its data segment under its inter-process lock, read and written through a cursor.
#pragma once

#include "core/GBuffer.h"
#include "core/GTypes.h"
#include "pplink/GIPMutexBase.h"
#include "pplink/PUNIXIPMutexImp.h"

class PUNIXIPSharedMemoryImp;

// A named area that this process and the Printer Processor map at the same time: the data segment "VorShD" +
// block name, guarded by the mutex of the lock segment "VorShL" + block name. Every operation holds the
// block's lock for its own duration; Lock and Unlock hold it around compound operations, counted, so nested
// use within one object costs no further mutex operation. Two objects of the same block in one process have
// separate counts and wait for each other.
//
// Reads and writes go through a cursor, an offset into the user area private to this object. The raw forms
// copy what fits; the typed forms fail (40160 and 40164 for writes, 40161 and 40163 for reads) and leave the
// cursor where it was. Owns its data segment and its mutex; one thread at a time.
//
// Taking the lock checks, once the lock is held, that the data segment still holds every mapped byte: a block
// that another process has cut down fails with 40167 (the lock released again) instead of faulting on its next
// access, so every walk and every sequence of accesses starts on a whole block.
//
// Opening checks, once the lock is held, that the lock segment still has its name: one removed meanwhile (the
// removal of what ended processes left takes a block's lock segment once the block has no data) would exclude
// nobody, so the open starts again on the lock segment that the name gives now.
class GIPSharedMemory {
public:
  // Opens the existing block inBlockName for the session inSessionName, holding its lock meanwhile. Fails as
  // the mutex and the data segment do, having released the lock and destroyed the mutex. inOwnerPid names the
  // block's owner (a receiver, for its mailboxes; 0: none), whose unfinished segments are left alone while it
  // runs (40167).
  GIPSharedMemory(const GBuffer& inSessionName, const GBuffer& inBlockName, i32 inOwnerPid = 0);
  // Opens the block, or creates it with a zero user area of inUserSize bytes; outCreated tells which. With
  // inStayLocked the lock taken for the open is kept as one hold that the caller gives up with Unlock, so that
  // a new block's contents get their header before any other process can see them.
  GIPSharedMemory(const GBuffer& inSessionName, const GBuffer& inBlockName, u32 inUserSize, bool& outCreated,
                  bool inStayLocked = false, i32 inOwnerPid = 0);
  // Closes the data segment under the lock, releases every hold of the lock and destroys the mutex. When the lock
  // cannot be taken, the segment is only unmapped and closed: its attach list keeps this process's entry, which
  // the next sweep takes out once this process has ended.
  ~GIPSharedMemory();
  GIPSharedMemory(const GIPSharedMemory&) = delete;
  GIPSharedMemory& operator=(const GIPSharedMemory&) = delete;

  // Takes the block's lock unless this object already holds it; counted. Fails with 40167, holding nothing,
  // when the lock segment or the data segment has been cut down.
  void Lock();
  // Gives up one hold; the last one releases the lock. Does nothing when nothing is held.
  void Unlock();
  // Closes the data segment without taking the lock, for a block whose lock could not be taken just now: only
  // unmapped and closed, it keeps this process's entry in the attach list until the next sweep after this
  // process has ended. Nothing of the block can be read or written afterwards; the destructor then only
  // releases the mutex.
  void CloseWithoutLock();

  u32 GetCursor() const { return mCursor; }
  void SetCursor(u32 inCursor) { mCursor = inCursor; }

  // The size of the user area.
  i32 GetUserSize();
  // Copies min(user size - cursor, inSize) bytes at the cursor and moves the cursor past them; 0, copying
  // nothing, when the cursor is not inside the user area or inSize is not above 0. Returns the count.
  i32 ReadRaw(void* outData, i32 inSize);
  i32 WriteRaw(const void* inData, i32 inSize);
  // Reads up to inSize bytes into outBytes, whose length becomes the count read; returns the count.
  i32 ReadBytes(GBuffer& outBytes, i32 inSize);
  // Writes the buffer's bytes (0 for an empty buffer); returns the count written.
  i32 WriteBytes(const GBuffer& inBytes);
  // 4 bytes in host order at the cursor: 40161 (reads) or 40160 (writes) when fewer are left.
  void ReadUInt32(u32& outValue);
  void WriteUInt32(const u32& inValue);
  // A u32 length, then the bytes: 40160 when they do not fit.
  void WriteSizedBytes(const GBuffer& inBytes);
  // A u32 length, then that many bytes: 40161 when fewer are left.
  void ReadSizedBytes(GBuffer& outBytes);

private:
  // Takes the lock for an open, on a lock segment that still has its name: starts again on the segment the name
  // gives now (at most three times, then 40167) while it finds the name gone.
  void LockNamed();
  // The bytes between the cursor and the end of the user area; negative when the cursor is past the end.
  i64 GetBytesLeft();

  u32 mCursor;
  u32 mLockCount;
  GIPMutexBase<PUNIXIPMutexImp> mMutex;
  PUNIXIPSharedMemoryImp* mSegment;
};
