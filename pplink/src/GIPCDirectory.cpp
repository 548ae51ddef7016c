// The mailbox directory: its block, the walks over its records and the directories of other sessions.
#include "pplink/GIPCDirectory.h"

#include <ctime>

#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GSessionInfo.h"
#include "pplink/GIPCBlockAccess.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPMutexBase.h"
#include "pplink/PUNIXIPMutexImp.h"
#include "pplink/PUNIXIPSharedMemoryImp.h"

namespace {

using GIPCBlockAccess::CorruptBlock;
using GIPCBlockAccess::Hold;
using GIPCBlockAccess::ReadWord;
using GIPCBlockAccess::WriteWord;

// These index GIPCModule's object-prefix table: 2 for a block's data segment, 3 for its lock. They
// are the same indices GIPSharedMemory uses, so Exists below probes and locks the very objects a
// block opens.
constexpr u32 kDataPrefix = 2;
constexpr u32 kLockPrefix = 3;
// These are byte offsets inside one directory record: the pid at 0, the mailbox number at 4 and
// the pending flag at 8.
constexpr u32 kMailboxField = 4;
constexpr u32 kPendingField = 8;

// This returns -1 when there is no session-info instance, the same value the global directory
// takes as its session.
i32 GetOwnSession() {
  GSessionInfo* info = GSessionInfo::GetInstance();
  return info != nullptr ? info->GetSessionID() : -1;
}

// The end offset, which must lie on a record boundary inside the user area.
u32 ReadEnd(GIPSharedMemory& ioBlock) {
  const u32 end = ReadWord(ioBlock, GIPCDirectory::kEndOffset);
  // An end below the first record, past the user area, or partway through a record throws
  // CorruptBlock. The lower bound is checked first, so the subtraction cannot wrap, and every walk
  // steps only over whole records.
  if (end < GIPCDirectory::kFirstRecord || end > static_cast<u32>(ioBlock.GetUserSize()) ||
      (end - GIPCDirectory::kFirstRecord) % GIPCDirectory::kRecordSize != 0)
    throw CorruptBlock();
  return end;
}

// The offset of the first record of inPid and mailbox inQueue; 0 when there is none. The caller holds the lock.
u32 FindRecord(GIPSharedMemory& ioBlock, i32 inPid, i32 inQueue) {
  const u32 end = ReadEnd(ioBlock);
  // Records are scanned in slot order and the first match wins, so a later duplicate of the same
  // pid and mailbox is never found here.
  for (u32 offset = GIPCDirectory::kFirstRecord; offset < end; offset += GIPCDirectory::kRecordSize) {
    if (ReadWord(ioBlock, offset) == static_cast<u32>(inPid) &&
        ReadWord(ioBlock, offset + kMailboxField) == static_cast<u32>(inQueue))
      return offset;
  }
  return 0;
}

}  // namespace

void GIPCDirectory::BlockRef::Borrow(GIPSharedMemory& inBlock) {
  // Any block the ref owned is closed first. The borrowed block stays owned elsewhere and must
  // outlive the ref.
  mOwned.reset();
  mBlock = &inBlock;
}

void GIPCDirectory::BlockRef::Adopt(std::unique_ptr<GIPSharedMemory> inBlock) {
  // The ref now owns the block, so it is closed when the ref is reset or destroyed.
  mOwned = std::move(inBlock);
  mBlock = mOwned.get();
}

void GIPCDirectory::BlockRef::Reset() {
  mOwned.reset();
  mBlock = nullptr;
}

GIPCDirectory::GIPCDirectory(bool inGlobal, i32 inVariant)
    : mGlobal(inGlobal), mVariant(inVariant), mSession(inGlobal ? -1 : GetOwnSession()) {
  bool created = false;
  // The trailing true keeps the block's lock held after the open, and the Hold below adopts that
  // hold.
  mBlock = std::make_unique<GIPSharedMemory>(GIPCBlockAccess::GetSessionName(), MakeName(inVariant), kUserSize, created,
                                             true);
  // The open left its hold of the lock in place, so no other process sees a new directory without its header.
  Hold hold(*mBlock, Hold::kAdopt);
  // A new directory gets its format word, a clock stamp and an end offset at the first record,
  // meaning no records. An existing directory with another format fails with kUnknownVersion.
  if (created) {
    WriteWord(*mBlock, kFormatOffset, kFormat);
    WriteWord(*mBlock, kClockOffset, static_cast<u32>(std::clock()));
    WriteWord(*mBlock, kEndOffset, kFirstRecord);
  } else if (ReadWord(*mBlock, kFormatOffset) != kFormat) {
    throw GSimpleException(GIPCError::kUnknownVersion);
  }
}

GIPCDirectory::~GIPCDirectory() = default;

GBuffer GIPCDirectory::MakeName(i32 inVariant) {
  // Variant 0 uses name 201, and any other value uses 202. The suffix "_PP" is appended to either.
  const GIPCIdentifier& directory = GIPCModule::GetName(inVariant == 0 ? 201 : 202);
  return (directory + GIPCIdentifier("_PP")).GetBuffer();
}

bool GIPCDirectory::HasProcess(i32 inPid) {
  bool found = false;
  // An error such as CorruptBlock is consumed, so the result stays false.
  GConsumeError("a directory that cannot be read lists no process", [&] {
    Hold hold(*mBlock);
    const u32 end = ReadEnd(*mBlock);
    for (u32 offset = kFirstRecord; offset < end && !found; offset += kRecordSize)
      found = ReadWord(*mBlock, offset) == static_cast<u32>(inPid);
  });
  return found;
}

void GIPCDirectory::FindQueues(i32 inPid, i32& outSession, GArray<i32>& outQueues) {
  // outSession is written only when a record is found, so otherwise it keeps the caller's value.
  outQueues.RemoveAll();
  GConsumeError("an error ends the search with the mailboxes found so far", [&] {
    GArray<i32> sessions;
    GSessionInfo* info = GSessionInfo::GetInstance();
    // Every session known to GSessionInfo is searched. Without an instance, only this directory's
    // own session is searched.
    if (info != nullptr)
      info->GetSessionIDs(sessions);
    else
      sessions.Append(mSession);
    for (i32 i = 0; i < sessions.mCount; ++i) {
      BlockRef ref;
      // A session without a directory is skipped, and the own session reuses mBlock instead of
      // opening it again.
      if (!OpenSessionDirectory(sessions[i], ref))
        continue;
      GIPSharedMemory& block = *ref.Get();
      Hold hold(block);
      const u32 end = ReadEnd(block);
      for (u32 offset = kFirstRecord; offset < end; offset += kRecordSize) {
        if (ReadWord(block, offset) != static_cast<u32>(inPid))
          continue;
        outQueues.Append(static_cast<i32>(ReadWord(block, offset + kMailboxField)));
        outSession = sessions[i];
      }
      // The first session that lists the pid ends the search with all of its records for that pid.
      // An error in any session also ends the search, with what was found so far.
      if (outQueues.mCount > 0)
        return;
    }
  });
}

void GIPCDirectory::SetPending(i32 inPid, i32 inQueue, bool inPending) {
  GConsumeError("the pending flag only tells receivers to hurry; a directory that cannot be written keeps none", [&] {
    Hold hold(*mBlock);
    // Only the first record of this pid and mailbox gets the flag.
    const u32 offset = FindRecord(*mBlock, inPid, inQueue);
    if (offset != 0)
      WriteWord(*mBlock, offset + kPendingField, inPending ? 1 : 0);
  });
}

bool GIPCDirectory::IsPending(i32 inPid, i32 inQueue) {
  try {
    Hold hold(*mBlock);
    const u32 offset = FindRecord(*mBlock, inPid, inQueue);
    return offset != 0 && ReadWord(*mBlock, offset + kPendingField) != 0;
  } catch (const GException&) {
    // Any GException while the directory is read counts as not pending.
    return false;
  }
}

void GIPCDirectory::RemoveProcess(i32 inPid) {
  GConsumeError("a directory that cannot be written keeps the records, which name a process that is gone", [&] {
    Hold hold(*mBlock);
    u32 end = ReadEnd(*mBlock);
    u32 offset = kFirstRecord;
    // Removal moves the last record into the freed slot, so record order is not kept. For example,
    // with records A, B and C and B removed, C moves into B's slot, the end shrinks by one record,
    // and the slot is checked again in case C names inPid too. When the match is itself the last
    // record, it is copied onto itself and the loop ends at the new end.
    while (offset < end) {
      if (ReadWord(*mBlock, offset) != static_cast<u32>(inPid)) {
        offset += kRecordSize;
        continue;
      }
      // The last record moves into this slot, which is then looked at again.
      const u32 last = end - kRecordSize;
      const u32 pid = ReadWord(*mBlock, last);
      const u32 mailbox = ReadWord(*mBlock, last + kMailboxField);
      const u32 pending = ReadWord(*mBlock, last + kPendingField);
      end = last;
      WriteWord(*mBlock, kEndOffset, end);
      WriteWord(*mBlock, offset, pid);
      WriteWord(*mBlock, offset + kMailboxField, mailbox);
      WriteWord(*mBlock, offset + kPendingField, pending);
    }
  });
}

bool GIPCDirectory::OpenSessionDirectory(i32 inSession, BlockRef& outBlock) {
  // The ref is cleared first, so a false result never leaves a block from an earlier call in it.
  outBlock.Reset();
  if (inSession == mSession) {
    outBlock.Borrow(*mBlock);
    return true;
  }
  const GBuffer sessionName = GIPCBlockAccess::GetSessionName();
  // The block name depends only on the variant, and it is opened through this process's session
  // name.
  const GBuffer name = MakeName(mVariant);
  // Probing first makes a missing directory return false instead of throwing 40165 from the
  // opening constructor.
  if (!Exists(sessionName, name))
    return false;
  outBlock.Adopt(std::make_unique<GIPSharedMemory>(sessionName, name));
  return true;
}

bool GIPCDirectory::Exists(const GBuffer& inSessionName, const GBuffer& inBlockName) {
  // The probe opens and closes the segment, and segments are opened only under the block's named
  // lock. So the same lock a GIPSharedMemory of this name takes is held around the probe.
  GIPMutexBase<PUNIXIPMutexImp> mutex(kLockPrefix, inBlockName);
  mutex.Lock();
  mutex.SetLocked(true);
  const bool exists = PUNIXIPSharedMemoryImp::Exists(
      inSessionName, GIPCIdentifier(GIPCModule::GetObjectPrefix(kDataPrefix)) + GIPCIdentifier(inBlockName));
  mutex.Unlock();
  mutex.SetLocked(false);
  return exists;
}
