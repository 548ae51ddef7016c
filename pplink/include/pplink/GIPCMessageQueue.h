// Mailboxes: shared blocks into which any process appends messages for one receiving process.
#pragma once

#include <memory>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GTypes.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPSharedMemory.h"

// One message taken out of a mailbox: the sender's pid, the message kind and the payload bytes; all zero or
// empty when made.
class GIPCMessage {
public:
  GIPCMessage() : mSender(0), mKind(0) {}
  GIPCMessage(u32 inSender, u32 inKind, const GBuffer& inPayload)
      : mSender(inSender), mKind(inKind), mPayload(inPayload) {}

  u32 GetSender() const { return mSender; }
  u32 GetKind() const { return mKind; }
  const GBuffer& GetPayload() const { return mPayload; }

private:
  u32 mSender;
  u32 mKind;
  GBuffer mPayload;
};

// Messages are handed out through shared, counted handles; a message goes with its last handle.
using GIPCMessageRef = std::shared_ptr<GIPCMessage>;
using GIPCMessageArray = GArray<GIPCMessageRef>;

// The mailbox inQueue of process inPid: the block "P" + pid + "MQ" + queue with a user area of 32768 bytes,
// shared byte for byte with the Printer Processor (u32 fields in host byte order, offsets in the user area):
//
//   offset  field    contents
//   0       format   1
//   4       end      offset at which the next record goes; 8 when the mailbox is empty
//   8       records  one after another up to the end offset, neither padded nor aligned
//
// A record:
//
//   offset  field           contents
//   0       type            1 for a message; readers skip records of other types
//   4       length          bytes after this field: payload length + 12
//   8       sender          pid of the sender
//   12      kind            the message kind (a job is 145)
//   16      payload length  bytes of payload
//   20      payload
//
// The next record begins at record offset + 8 + length. Every operation holds the block's lock for its whole
// duration, also between processes.
//
// The mailbox is written by other programs and is not trusted: an end offset outside the records' room, or a
// record whose length is impossible (a message shorter than its 20-byte header, a record running past the end
// offset, a payload longer than its record) makes the mailbox corrupt (40167). Walks stop there, and nothing
// in a corrupt mailbox is changed.
class GIPCMessageQueue : public GIPSharedMemory {
public:
  static constexpr u32 kUserSize = 32768;
  static constexpr u32 kFormat = 1;
  static constexpr u32 kFormatOffset = 0;
  static constexpr u32 kEndOffset = 4;
  static constexpr u32 kFirstRecord = 8;
  static constexpr u32 kRecordHeaderSize = 20;
  static constexpr u32 kMessageType = 1;
  // The largest payload that fits into an empty mailbox: 32768 - 8 - 20.
  static constexpr u32 kMaxPayload = kUserSize - kFirstRecord - kRecordHeaderSize;

  // Opens the existing mailbox inQueue of process inPid in session inSession (under the session's name).
  // Fails as the block does, or with 40154 for a format other than 1, having released the block. inPid owns
  // the mailbox: while it runs, a segment of its mailbox that stays unfinished is never removed or made anew
  // by another process; the open fails with 40167 and the mailbox is not reached.
  GIPCMessageQueue(i32 inSession, i32 inPid, i32 inQueue);
  // Opens the mailbox, or creates it (outCreated true) with format 1 and end 8, written before the lock taken
  // for its creation is released. An existing one must have format 1 (40154).
  GIPCMessageQueue(i32 inSession, i32 inPid, i32 inQueue, bool& outCreated);

  // The block name of mailbox inQueue of process inPid: "P" + pid + "MQ" + queue, the numbers in decimal
  // (4242 and 0 give "P4242MQ0"). A negative number gives a '-', which fails with 40162.
  static GIPCIdentifier MakeName(i32 inPid, i32 inQueue);

  // Appends one record from inSender; false when the mailbox has no room for it, is corrupt or an error
  // occurred.
  bool PostFrom(u32 inSender, u32 inKind, const GBuffer& inPayload);
  // PostFrom with the own pid.
  bool Post(u32 inKind, const GBuffer& inPayload);
  // True at once when an equal message (kind and payload, from any sender) is in the mailbox, else PostFrom;
  // both under one hold of the lock. *outAppended (when given) tells whether this call appended the record. A
  // corrupt mailbox fails as Contains does.
  bool PostIfAbsentFrom(u32 inSender, u32 inKind, const GBuffer& inPayload, bool* outAppended = nullptr);
  // PostIfAbsentFrom with the own pid.
  bool PostIfAbsent(u32 inKind, const GBuffer& inPayload, bool* outAppended = nullptr);
  // True at once when an equal message from inSender itself is in the mailbox, else PostFrom; both under one
  // hold of the lock. Equal messages of other senders do not count, so each sender can tell its own message's
  // fate from theirs. *outAppended (when given) tells whether this call appended the record. A corrupt mailbox
  // fails as ContainsFrom does.
  bool PostOnceFrom(u32 inSender, u32 inKind, const GBuffer& inPayload, bool* outAppended = nullptr);
  // Takes the first message from inSender of kind inKind with exactly the payload bytes inPayload out of the
  // mailbox, under one hold of the lock: the records after it move down over it and the end offset goes down by
  // its size. True when one was taken out; false, changing nothing, when there is none. A corrupt mailbox fails
  // with 40167 and is left as it was; the block's own errors pass on.
  bool RemoveOne(u32 inSender, u32 inKind, const GBuffer& inPayload);
  // Whether a message of kind inKind with exactly the payload bytes inPayload is in the mailbox, from any
  // sender. Errors pass on: 40167 for a corrupt mailbox (unless the search finds the message before the damage),
  // the block's own errors.
  bool Contains(u32 inKind, const GBuffer& inPayload);
  // Whether such a message from inSender is in the mailbox. Errors pass on as for Contains.
  bool ContainsFrom(u32 inSender, u32 inKind, const GBuffer& inPayload);
  // Empties outMessages, then takes every message out of the mailbox, in mailbox order, and leaves it empty
  // (end 8); records of other types go with them. An error of the block on the way leaves the end offset as it
  // was and outMessages with the messages read so far. A corrupt mailbox, or one that another process has cut
  // down, fails with 40167 before anything is taken out: outMessages stays empty and the mailbox is left as it
  // was.
  void ReadAll(GIPCMessageArray& outMessages);
  // Whether a message with this payload would fit into an empty mailbox (at most 32740 bytes of payload).
  static bool Fits(const GBuffer& inPayload);
};
