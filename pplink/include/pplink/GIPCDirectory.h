// The mailbox directory: the shared block in which every receiving process lists its mailboxes.
#pragma once

#include <memory>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GTypes.h"
#include "pplink/GIPSharedMemory.h"

// One block per login session, "GIPC_PP" ("GIPCTest_PP" for the test variant), with a user area of 3084 bytes
// shared byte for byte with the Printer Processor (u32 fields in host byte order, offsets in the user area):
//
//   offset  field           contents
//   0       format          1
//   4       creation clock  the creator's clock() when the directory was made, cut to 32 bits; never read
//   8       end             offset just after the last record; 12 when the directory is empty
//   12      records         up to 256 records of 12 bytes {pid, mailbox number, pending}, unordered, packed
//
// Pending is 1 while a sender is posting into that mailbox, else 0. Receiving processes add their records;
// senders find mailboxes here, raise and clear the pending flags and remove the records of processes that have
// gone. Each operation holds the directory's lock for its whole duration, so records never move under a walk.
//
// The directory is written by other programs and is not trusted: an end offset below 12, past the user area
// or between two records makes it corrupt (40167), and a corrupt directory is read as listing nothing and is
// never written. The record operations swallow the errors of the block: searches keep what they found, the
// others do nothing further.
//
// On this platform there is one session (id -1, empty name), so the own session's directory and the global
// one are the same block.
class GIPCDirectory {
public:
  static constexpr u32 kUserSize = 3084;
  static constexpr u32 kFormat = 1;
  static constexpr u32 kFormatOffset = 0;
  static constexpr u32 kClockOffset = 4;
  static constexpr u32 kEndOffset = 8;
  static constexpr u32 kFirstRecord = 12;
  static constexpr u32 kRecordSize = 12;

  // The block of a session's directory: either a directory's own block, borrowed, or one opened for the
  // purpose and owned. Empty when made.
  class BlockRef {
  public:
    BlockRef() : mBlock(nullptr) {}
    GIPSharedMemory* Get() const { return mBlock; }
    bool IsOwned() const { return mOwned != nullptr; }
    void Borrow(GIPSharedMemory& inBlock);
    void Adopt(std::unique_ptr<GIPSharedMemory> inBlock);
    void Reset();

  private:
    GIPSharedMemory* mBlock;
    std::unique_ptr<GIPSharedMemory> mOwned;
  };

  // The directory of all sessions (session -1) when inGlobal, else of the own session; created with format 1,
  // the creation clock and end 12 (written before the lock taken for its creation is released) or opened.
  // Fails as the block does, or with 40154 when an existing directory's format is not 1.
  GIPCDirectory(bool inGlobal, i32 inVariant);
  // Closes the block.
  ~GIPCDirectory();
  GIPCDirectory(const GIPCDirectory&) = delete;
  GIPCDirectory& operator=(const GIPCDirectory&) = delete;

  // The directory's block name: "GIPC_PP" for variant 0, "GIPCTest_PP" for any other variant.
  static GBuffer MakeName(i32 inVariant);

  // Whether any record has the pid inPid; false on an error.
  bool HasProcess(i32 inPid);
  // Empties outQueues, then looks through the directories of the sessions in the order the session
  // information gives them and, in the first that lists inPid, appends the mailbox number of each of its
  // records in record order; outSession is then that session (left alone when none lists it). An error ends
  // the search with what was found so far.
  void FindQueues(i32 inPid, i32& outSession, GArray<i32>& outQueues);
  // Sets the pending field of the record of inPid and inQueue to 1 or 0; nothing when there is no such record.
  void SetPending(i32 inPid, i32 inQueue, bool inPending);
  // Whether the record of inPid and inQueue has its pending field set; false when there is none.
  bool IsPending(i32 inPid, i32 inQueue);
  // Removes every record of inPid: the last record moves into the place of each removed one.
  void RemoveProcess(i32 inPid);
  // The block of the directory of session inSession: this object's own block (borrowed) for its own session;
  // else that session's directory (session -1's when this is the global one) opened as an existing block
  // (owned) when Exists finds it. False when it does not exist.
  bool OpenSessionDirectory(i32 inSession, BlockRef& outBlock);
  // Whether the data segment "VorShD" + inBlockName of the session inSessionName exists, looked at while the
  // block's lock ("VorShL" + inBlockName) is held.
  static bool Exists(const GBuffer& inSessionName, const GBuffer& inBlockName);

  bool IsGlobal() const { return mGlobal; }
  i32 GetVariant() const { return mVariant; }
  // The session whose directory this is: -1 for the global one, else the own session.
  i32 GetSession() const { return mSession; }

private:
  bool mGlobal;
  i32 mVariant;
  i32 mSession;
  std::unique_ptr<GIPSharedMemory> mBlock;
};
