// Mailboxes: posting, searching and reading the records of a mailbox block.
#include "pplink/GIPCMessageQueue.h"

#include <exception>

#include "PUNIXSharedObject.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GString.h"
#include "pplink/GIPCBlockAccess.h"
#include "pplink/GIPCModule.h"

namespace {

using GIPCBlockAccess::CorruptBlock;
using GIPCBlockAccess::Hold;
using GIPCBlockAccess::ReadWord;
using GIPCBlockAccess::WriteWord;

// Type and length: the part every record has, whatever its type.
constexpr u32 kRecordPrefixSize = 8;
constexpr u32 kMessageFieldsSize = 12;

u32 GetOwnProcessID() { return static_cast<u32>(PUNIXSharedObject::GetOwnProcessID()); }

u32 PayloadLength(const GBuffer& inPayload) { return inPayload.IsEmpty() ? 0 : static_cast<u32>(inPayload.mLength); }

// The end offset, which must lie inside the user area and not before the first record.
u32 ReadEnd(GIPSharedMemory& ioBlock) {
  const u32 end = ReadWord(ioBlock, GIPCMessageQueue::kEndOffset);
  if (end < GIPCMessageQueue::kFirstRecord || end > static_cast<u32>(ioBlock.GetUserSize()))
    throw CorruptBlock();
  return end;
}

// One message record as a walk finds it.
struct MessageRecord {
  u32 mOffset;
  u32 mEnd;
  u32 mSender;
  u32 mKind;
  u32 mPayloadLength;
  u32 mPayloadOffset;
};

// Visits the message records from the first to the end offset, under the caller's hold of the lock; a visit
// that returns true ends the walk. An impossible record throws CorruptBlock before it is visited.
template <class Visit>
void WalkMessages(GIPSharedMemory& ioBlock, Visit inVisit) {
  const u32 end = ReadEnd(ioBlock);
  u32 offset = GIPCMessageQueue::kFirstRecord;
  while (offset < end) {
    if (end - offset < kRecordPrefixSize)
      throw CorruptBlock();
    const u32 type = ReadWord(ioBlock, offset);
    const u32 length = ReadWord(ioBlock, offset + 4);
    if (length > end - offset - kRecordPrefixSize)
      throw CorruptBlock();
    if (type == GIPCMessageQueue::kMessageType) {
      if (length < kMessageFieldsSize)
        throw CorruptBlock();
      MessageRecord record;
      record.mOffset = offset;
      record.mEnd = offset + kRecordPrefixSize + length;
      record.mSender = ReadWord(ioBlock, offset + 8);
      record.mKind = ReadWord(ioBlock, offset + 12);
      record.mPayloadLength = ReadWord(ioBlock, offset + 16);
      record.mPayloadOffset = offset + GIPCMessageQueue::kRecordHeaderSize;
      if (record.mPayloadLength > length - kMessageFieldsSize)
        throw CorruptBlock();
      if (inVisit(record))
        return;
    }
    offset += kRecordPrefixSize + length;
  }
}

// Walks every record, so that a damaged mailbox throws CorruptBlock before anything in it is changed: a record
// appended behind the damage, or moved down over it, would never be found, since every walk stops there.
void CheckRecords(GIPSharedMemory& ioBlock) {
  WalkMessages(ioBlock, [](const MessageRecord&) { return false; });
}

// The payload bytes of a record found by a walk.
GBuffer ReadPayload(GIPSharedMemory& ioBlock, const MessageRecord& inRecord) {
  GBuffer payload;
  if (inRecord.mPayloadLength == 0)
    return payload;
  ioBlock.SetCursor(inRecord.mPayloadOffset);
  const i32 length = static_cast<i32>(inRecord.mPayloadLength);
  if (ioBlock.ReadBytes(payload, length) < length)
    throw GSimpleException(GIPCError::kReadFailed);
  return payload;
}

// The first message of kind inKind with exactly the payload bytes inPayload, from inSender unless inAnySender;
// false when there is none. The caller holds the lock.
bool FindMessage(GIPSharedMemory& ioBlock, bool inAnySender, u32 inSender, u32 inKind, const GBuffer& inPayload,
                 MessageRecord& outRecord) {
  const u32 length = PayloadLength(inPayload);
  bool found = false;
  WalkMessages(ioBlock, [&](const MessageRecord& inRecord) {
    if ((!inAnySender && inRecord.mSender != inSender) || inRecord.mKind != inKind || inRecord.mPayloadLength != length)
      return false;
    found = ReadPayload(ioBlock, inRecord) == inPayload;
    if (found)
      outRecord = inRecord;
    return found;
  });
  return found;
}

}  // namespace

GIPCMessageQueue::GIPCMessageQueue(i32 inSession, i32 inPid, i32 inQueue)
    : GIPSharedMemory(GIPCBlockAccess::GetSessionName(), MakeName(inPid, inQueue).GetBuffer(), inPid) {
  Hold hold(*this);
  if (ReadWord(*this, kFormatOffset) != kFormat)
    throw GSimpleException(GIPCError::kUnknownVersion);
}

GIPCMessageQueue::GIPCMessageQueue(i32 inSession, i32 inPid, i32 inQueue, bool& outCreated)
    : GIPSharedMemory(GIPCBlockAccess::GetSessionName(), MakeName(inPid, inQueue).GetBuffer(), kUserSize, outCreated,
                      true, inPid) {
  // The open left its hold of the lock in place, so no other process sees a new mailbox without its header.
  Hold hold(*this, Hold::kAdopt);
  if (outCreated) {
    WriteWord(*this, kFormatOffset, kFormat);
    WriteWord(*this, kEndOffset, kFirstRecord);
  } else if (ReadWord(*this, kFormatOffset) != kFormat) {
    throw GSimpleException(GIPCError::kUnknownVersion);
  }
}

GIPCIdentifier GIPCMessageQueue::MakeName(i32 inPid, i32 inQueue) {
  return GIPCModule::GetName(1) + GIPCIdentifier(GString(inPid)) + GIPCModule::GetName(101) +
         GIPCIdentifier(GString(inQueue));
}

bool GIPCMessageQueue::PostFrom(u32 inSender, u32 inKind, const GBuffer& inPayload) {
  try {
    Hold hold(*this);
    CheckRecords(*this);
    const u32 end = ReadEnd(*this);
    const u32 length = PayloadLength(inPayload);
    if (static_cast<u64>(GetUserSize()) - end < static_cast<u64>(length) + kRecordHeaderSize)
      return false;
    SetCursor(end);
    WriteUInt32(kMessageType);
    WriteUInt32(length + kMessageFieldsSize);
    WriteUInt32(inSender);
    WriteUInt32(inKind);
    WriteUInt32(length);
    if (WriteBytes(inPayload) < static_cast<i32>(length))
      throw GSimpleException(GIPCError::kWriteFailed);
    WriteWord(*this, kEndOffset, GetCursor());
    return true;
  } catch (const GException&) {
    return false;
  }
}

bool GIPCMessageQueue::Post(u32 inKind, const GBuffer& inPayload) {
  u32 sender = 0;
  try {
    sender = GetOwnProcessID();
  } catch (const GException&) {
    return false;
  }
  return PostFrom(sender, inKind, inPayload);
}

bool GIPCMessageQueue::PostIfAbsentFrom(u32 inSender, u32 inKind, const GBuffer& inPayload, bool* outAppended) {
  if (outAppended != nullptr)
    *outAppended = false;
  Hold hold(*this);
  if (Contains(inKind, inPayload))
    return true;
  const bool appended = PostFrom(inSender, inKind, inPayload);
  if (outAppended != nullptr)
    *outAppended = appended;
  return appended;
}

bool GIPCMessageQueue::PostIfAbsent(u32 inKind, const GBuffer& inPayload, bool* outAppended) {
  return PostIfAbsentFrom(GetOwnProcessID(), inKind, inPayload, outAppended);
}

bool GIPCMessageQueue::PostOnceFrom(u32 inSender, u32 inKind, const GBuffer& inPayload, bool* outAppended) {
  if (outAppended != nullptr)
    *outAppended = false;
  Hold hold(*this);
  if (ContainsFrom(inSender, inKind, inPayload))
    return true;
  const bool appended = PostFrom(inSender, inKind, inPayload);
  if (outAppended != nullptr)
    *outAppended = appended;
  return appended;
}

bool GIPCMessageQueue::RemoveOne(u32 inSender, u32 inKind, const GBuffer& inPayload) {
  Hold hold(*this);
  CheckRecords(*this);
  MessageRecord removed{};
  if (!FindMessage(*this, false, inSender, inKind, inPayload, removed))
    return false;
  // The records after it move down over it, so the mailbox stays one run of records up to the end offset.
  const u32 end = ReadEnd(*this);
  const i32 tailLength = static_cast<i32>(end - removed.mEnd);
  GBuffer tail;
  if (tailLength > 0) {
    SetCursor(removed.mEnd);
    if (ReadBytes(tail, tailLength) < tailLength)
      throw GSimpleException(GIPCError::kReadFailed);
    SetCursor(removed.mOffset);
    if (WriteBytes(tail) < tailLength)
      throw GSimpleException(GIPCError::kWriteFailed);
  }
  WriteWord(*this, kEndOffset, end - (removed.mEnd - removed.mOffset));
  return true;
}

bool GIPCMessageQueue::Contains(u32 inKind, const GBuffer& inPayload) {
  Hold hold(*this);
  MessageRecord record{};
  return FindMessage(*this, true, 0, inKind, inPayload, record);
}

bool GIPCMessageQueue::ContainsFrom(u32 inSender, u32 inKind, const GBuffer& inPayload) {
  Hold hold(*this);
  MessageRecord record{};
  return FindMessage(*this, false, inSender, inKind, inPayload, record);
}

void GIPCMessageQueue::ReadAll(GIPCMessageArray& outMessages) {
  outMessages.RemoveAll();
  Hold hold(*this);
  // A corrupt mailbox passes on with nothing taken out; another failure ends the read with what was read.
  std::exception_ptr corrupt;
  GConsumeError("another failure ends the read with the messages read so far", [&] {
    try {
      WalkMessages(*this, [&](const MessageRecord& inRecord) {
        outMessages.Append(
            std::make_shared<GIPCMessage>(inRecord.mSender, inRecord.mKind, ReadPayload(*this, inRecord)));
        return false;
      });
      WriteWord(*this, kEndOffset, kFirstRecord);
    } catch (const CorruptBlock&) {
      corrupt = std::current_exception();
    }
  });
  if (corrupt != nullptr) {
    outMessages.RemoveAll();
    std::rethrow_exception(corrupt);
  }
}

bool GIPCMessageQueue::Fits(const GBuffer& inPayload) { return PayloadLength(inPayload) <= kMaxPayload; }
