// The data segment of a shared block: its header, its list of attached processes and its user area.
#pragma once

#include "core/GBuffer.h"
#include "core/GTypes.h"

class GIPCIdentifier;

// One process's attachment to a data segment, a POSIX shared-memory object named "/" + identifier that the
// Printer Processor maps too. Its layout is fixed (u32 fields in host byte order):
//
//   offset  field               contents
//   0       total size          4108 + the user-area size
//   4       version             1; written last by the creator
//   8       attach-list length  bytes used by the attach list: 4 per entry, at most 4096
//   12      attach list         up to 1024 pids, one per attached segment object in any process, unordered
//   4108    user area           the block's contents, zero when created
//
// Every open first sweeps the list of processes that are no longer running and removes a segment whose list
// ends up empty; every object adds its pid on open and removes it again when it is destroyed, and the last
// one removes the name. Callers hold the block's lock around opening, closing and every access.
//
// The header is written by another program and is not trusted: a segment shorter than its header or still
// without its version is waited for (about two seconds, then it counts as left behind by a creator that died
// and is removed, unless the block's owner, a receiver for its mailboxes, is another process that still runs:
// then it is left alone and the open fails with 40167), and a total size or list length outside its bounds
// makes the segment corrupt (40167); nothing is ever read or written past the mapping. A name is removed only
// while it still names the object this process opened.
//
// A segment belongs to one user: it is created owner-only (0600, whatever the umask), and one that another user
// owns, or that this user may not open, is refused at once with 40173 by every open and by the sweep (nothing of
// it is read, changed or removed).
//
// Another process can cut the object down while it is mapped, and touching a byte past its end would end this
// process with a bus error. IsWhole tells whether the object still holds what is mapped; the block checks it
// each time it takes its lock, and Detach checks it before it edits the attach list. A process that holds the
// lock while it resizes is thus always seen; one that ignores the lock and cuts the object between the check
// and an access still faults this one (the Printer Processor never resizes a segment, and on the system this
// layer is written for an object's size cannot change once set).
class PUNIXIPSharedMemoryImp {
public:
  static constexpr u32 kHeaderSize = 4108;
  static constexpr u32 kMaxListBytes = 4096;
  static constexpr u32 kVersion = 1;

  // Opens an existing segment. Fails, having closed what it had opened, with 40162 (empty identifier or a POSIX
  // name of 30 characters or more), 40173 (a segment of another user), 40165 (no such segment), 40167 (not
  // mapped, or a corrupt header), 40154 (a version other than 1) or 40171 (the attach list is full).
  // inOwnerPid names the block's owner (0: none).
  PUNIXIPSharedMemoryImp(const GBuffer& inSessionName, const GIPCIdentifier& inIdentifier, i32 inOwnerPid = 0);
  // Opens the segment, or creates it with inUserSize zero bytes when there is none; outCreated tells which.
  // Fails as the opening constructor does, and with 40168 (an existing segment of another total size), 40166
  // (not created) or 40170 (not sized).
  PUNIXIPSharedMemoryImp(const GBuffer& inSessionName, const GIPCIdentifier& inIdentifier, u32 inUserSize,
                         bool& outCreated, i32 inOwnerPid = 0);
  // Detaches.
  virtual ~PUNIXIPSharedMemoryImp();
  PUNIXIPSharedMemoryImp(const PUNIXIPSharedMemoryImp&) = delete;
  PUNIXIPSharedMemoryImp& operator=(const PUNIXIPSharedMemoryImp&) = delete;

  // Takes the own pid out of the attach list (the last user removes the name), then unmaps and closes.
  void Detach();
  // Unmaps and closes without touching the segment: the own pid stays in the attach list (for a close without
  // the block's lock; the sweep of a later open takes it out once this process has ended).
  void Close();

  // The size of the user area: total size - 4108.
  i32 GetUserSize() const;
  // Whether the object still holds every mapped byte.
  bool IsWhole() const;
  // Copies between memory and the user area at inOffset; the caller keeps inside the user area.
  void ReadAt(i32 inOffset, void* outData, i32 inSize) const;
  void WriteAt(i32 inOffset, const void* inData, i32 inSize);

  // Whether the segment of inIdentifier can be opened as an existing one (it is opened and closed at once).
  static bool Exists(const GBuffer& inSessionName, const GIPCIdentifier& inIdentifier);
  // Takes every process that is no longer running out of the attach list of the segment named inName (a
  // POSIX name) and removes the segment when its list ends up empty; a segment that stays unfinished is
  // removed too, unless inOwnerPid names another process that still runs: then it is left as it is and the
  // result is false. Nothing happens (true) when there is no such segment or its header is corrupt; a segment
  // of another user fails with 40173.
  static bool SweepDeadProcesses(const GBuffer& inName, i32 inOwnerPid = 0);

private:
  // Sets the POSIX name, checks it (40162) and sweeps.
  void Prepare(const GIPCIdentifier& inIdentifier);
  // Checks the header of an existing segment against its size (and inExpectedSize unless 0), maps it whole
  // and appends the own pid.
  void AttachExisting(u32 inExpectedSize);
  // Sizes, maps and fills a segment this process has just created.
  void InitializeNew(u32 inTotalSize);
  void Map(u32 inSize);
  void Unmap();
  void AppendOwnProcess();
  [[noreturn]] void Fail(u32 inCode);

  u32* Field(u32 inOffset) const { return reinterpret_cast<u32*>(mSegment + inOffset); }

  GBuffer mSessionName;
  GBuffer mName;
  int mDescriptor;
  u32 mTotalSize;
  u8* mSegment;
  bool mAttached;
  i32 mOwnerPid;
};
