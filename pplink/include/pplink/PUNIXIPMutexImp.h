// The lock segment of a shared block and the spin lock on its words.
#pragma once

#include "core/GBuffer.h"
#include "core/GTypes.h"

class GIPCIdentifier;

// A lock shared by every process that opens a shared block, kept in a POSIX shared-memory object named "/" +
// identifier, exactly 80 bytes long. The Printer Processor reads the same bytes, so the layout is fixed (u32
// fields in host byte order):
//
//   offset  field             contents
//   0       magic             0x4D555458 (bytes 58 54 55 4D); written last by the creator, openers wait for it
//   4       version           1
//   8       attach count      mutex objects attached to the segment, in all processes
//   12      lock word         pid of the lock's holder; 0 when free
//   16      header-lock word  pid of the process changing the attach count; 0 when free
//   20-79   unused            zero
//
// Both words are taken by an atomic compare-and-swap from 0 (or from the pid of a holder that is no longer
// running, checked about once a second) to the own pid, with 1 ms sleeps between tries; they are released by
// storing 0. A word that a running process holds for five seconds, far longer than any real hold, names a
// process that will not release it (a holder that died and whose pid went to another process): the try fails
// with 40172, naming the object and that process. The header-lock word guards the attach count, the lock word
// the block's data. The first attach creates the segment, the detach that brings the count to 0 removes its name.
//
// The segment belongs to one user: it is created owner-only (0600, whatever the umask), and a segment that
// another user owns, or that this user may not open, is refused at once with 40173 (nothing of it is read,
// waited for or removed).
//
// An opener never reads past the object's end: an object shorter than 80 bytes, without the magic or with a
// version of 0 is not ready yet and is waited for; one that stays so for about two seconds was left behind by
// a creator that died and is removed and made anew, unless the block has an owner (a receiver, for its
// mailboxes) that is another process and still runs: its object is left alone and the attach fails (40167).
// A name is removed only while it still names the object this process opened.
//
// Another process can cut the object down while it is mapped, and touching a word past its end would end this
// process with a bus error: each try for a word first checks that the object still holds its 80 bytes (40167
// when it does not). The check and the access are separate steps, so a process that cuts the object between
// them, or while this one holds the lock, still faults this one; the Printer Processor never resizes a lock
// segment, and on the system this layer is written for an object's size cannot change once set.
// The lock is not recursive. Used from one thread of each process.
class PUNIXIPMutexImp {
public:
  static constexpr u32 kSegmentSize = 80;
  static constexpr u32 kMagic = 0x4D555458;
  static constexpr u32 kVersion = 1;

  // Attaches to the lock segment of inIdentifier, creating it when there is none; inOwnerPid names the block's
  // owner (0: none). Fails, having detached what it had, with 40201 (empty identifier or one of 30 characters
  // or more), 40173 (a segment of another user), 40200 (neither opened nor created), 40170 (a new segment could
  // not be sized), 40167 (not mapped, cut down, or left unfinished while its owner runs), 40154 (a version other
  // than 1) or 40172 (the header-lock word held past the limit).
  explicit PUNIXIPMutexImp(const GIPCIdentifier& inIdentifier, i32 inOwnerPid = 0);
  // Detaches.
  virtual ~PUNIXIPMutexImp();
  PUNIXIPMutexImp(const PUNIXIPMutexImp&) = delete;
  PUNIXIPMutexImp& operator=(const PUNIXIPMutexImp&) = delete;

  // Takes the lock word; returns only when this process holds it. Fails, holding nothing, with 40172 when a
  // running process holds it past the limit, or 40167 when the object no longer holds its 80 bytes.
  void Lock();
  // Frees the lock word, whoever holds it.
  void Unlock();

  // Whether the object's name still names the segment this object is attached to. A segment whose name has gone
  // (removed as left over while this object was on its way to using it) is no longer found by other processes,
  // so a lock taken on it excludes nobody.
  bool IsNamed() const;
  // Removes the object's name when it still names the attached segment; the attachment stays until Detach.
  // Only for the removal of what ended processes left, under the lock, once the block's data has gone.
  void RemoveName();
  // Detaches, then attaches to the segment that the name gives now (creating it when there is none). Fails as
  // the constructor does.
  void Reattach();

protected:
  // Leaves the segment: the attach count goes down by one, and the last user removes the name; then unmaps
  // and closes. Does nothing more when called again.
  void Detach();

private:
  enum class WordResult { kTaken, kCut, kHeld };

  // Opens or creates the segment of mName and raises its attach count (the constructor's work).
  void Attach();

  // Opens the segment, or creates it when it does not exist; true when this call created it.
  bool OpenSegment();
  void MapSegment();
  // Fills a segment this process has just created; the magic goes last.
  void InitializeSegment();
  // Waits until the segment is whole (size, magic, version); false when it stays unfinished.
  bool WaitUntilReady() const;
  // Takes the word at inOffset from 0, or from a holder that is no longer running, to the own pid. kCut, taking
  // nothing, once the object no longer holds its 80 bytes; kHeld, with the holder in outHolder, when a running
  // process still holds it after the hold limit.
  WordResult AcquireWord(u32 inOffset, u32& outHolder);
  // Throws what a word that was not taken means: 40172 naming the holder, or 40167.
  [[noreturn]] void FailToTake(WordResult inResult, u32 inHolder) const;
  // Whether the object still holds the mapped 80 bytes.
  bool IsWhole() const;
  // Unmaps and closes without touching the segment's fields.
  void Close();
  // Throws inCode after detaching.
  [[noreturn]] void Fail(u32 inCode);

  u32* Field(u32 inOffset) const { return mSegment + inOffset / 4; }

  GBuffer mName;
  int mDescriptor;
  u32* mSegment;
  i32 mOwnerPid;
};
