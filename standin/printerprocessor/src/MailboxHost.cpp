// The receiving side of the stand-in Printer Processor: its mailboxes, their records in the directory, reading.
#include "MailboxHost.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "JobLog.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GProcessInfo.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "pplink/GIPCBlockAccess.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCMessageQueue.h"

namespace ppstandin {

namespace {

using GIPCBlockAccess::Hold;
using GIPCBlockAccess::ReadWord;
using GIPCBlockAccess::WriteWord;

// Prints the error's code and full message to the standard error stream, with inWhat naming the
// failed part; Read calls it for mailbox failures and log failures it catches, so neither kind
// ends the process.
void Report(const GException& inError, const std::string& inWhat) {
  std::fprintf(stderr, "PrinterProcessor: error %u: %s (%s)\n", inError.GetCode(),
               GUTF8Text::ToUtf8(inError.GetFullMessage().ToString()).c_str(), inWhat.c_str());
}

}  // namespace

// One open mailbox: the number written into its directory record and its queue, which stays open
// until the host is destroyed.
struct MailboxHost::Mailbox {
  i32 mNumber = 0;
  std::unique_ptr<GIPCMessageQueue> mQueue;
  // When the mailbox was first seen holding messages since it was last emptied (late reading).
  std::optional<Clock::time_point> mFirstSeen;
  // The last failure was reported; reported again only after a pass without one.
  bool mFailing = false;
};

MailboxHost::MailboxHost(const StandinOptions& inOptions, JobLog& ioLog)
    : mOptions(inOptions),
      mLog(ioLog),
      mPid(GProcessInfo::GetInstance()->GetCurrentProcessID()),
      mReading(inOptions.mReadMode != ReadMode::kNever) {
  mDirectory = std::make_unique<GIPCDirectory>(false, 0);
  for (i32 number = 0; number < inOptions.mMailboxes; ++number) {
    bool created = false;
    Mailbox mailbox;
    mailbox.mNumber = number;
    // Mailbox numbers run 0 to mMailboxes-1; the option parser caps the count at 4.
    mailbox.mQueue = std::make_unique<GIPCMessageQueue>(mDirectory->GetSession(), mPid, number, created);
    mMailboxes.push_back(std::move(mailbox));
  }
  if (inOptions.mPrefill != 0) {
    // The option counts the whole record, so the payload is mPrefill minus the queue's record
    // header.
    const std::string bytes(inOptions.mPrefill - GIPCMessageQueue::kRecordHeaderSize, 'x');
    const GBuffer filler(bytes.data(), static_cast<i32>(bytes.size()));
    // Only mailbox 0 gets the filler; the option parser refuses --prefill without a mailbox, so
    // front() exists. A refused post throws kNoSpaceToWrite.
    if (!mMailboxes.front().mQueue->Post(kFillerKind, filler))
      throw GSimpleException(GIPCError::kNoSpaceToWrite);
  }
  // Listed last, so senders find a mailbox only after it exists and holds its filler.
  List();
}

MailboxHost::~MailboxHost() {
  // Records go first so no sender finds these mailboxes while they are drained; the drain follows
  // the read mode, not mReading, so it runs even after a log failure stopped Poll.
  mDirectory->RemoveProcess(mPid);
  if (mOptions.mReadMode != ReadMode::kNever) {
    for (Mailbox& mailbox : mMailboxes)
      Read(mailbox);
  }
}

void MailboxHost::List() {
  // With no mailboxes nothing is added and the directory block is left untouched.
  if (mMailboxes.empty())
    return;
  GIPCDirectory::BlockRef ref;
  if (!mDirectory->OpenSessionDirectory(mDirectory->GetSession(), ref))
    throw GIPCBlockAccess::CorruptBlock();
  GIPSharedMemory& block = *ref.Get();
  Hold hold(block);
  // The end must lie inside the user area at a whole number of records past kFirstRecord, or the
  // block counts as corrupt.
  const u32 end = ReadWord(block, GIPCDirectory::kEndOffset);
  if (end < GIPCDirectory::kFirstRecord || end > GIPCDirectory::kUserSize ||
      (end - GIPCDirectory::kFirstRecord) % GIPCDirectory::kRecordSize != 0)
    throw GIPCBlockAccess::CorruptBlock();
  const u32 needed = static_cast<u32>(mMailboxes.size()) * GIPCDirectory::kRecordSize;
  // end <= kUserSize was checked above, so this subtraction cannot wrap; too little room throws
  // before anything is written.
  if (GIPCDirectory::kUserSize - end < needed)
    throw GSimpleException(GIPCError::kNoSpaceToWrite);
  u32 offset = end;
  for (const Mailbox& mailbox : mMailboxes) {
    // Each record is three words: pid, mailbox number and a pending count starting at 0.
    WriteWord(block, offset, static_cast<u32>(mPid));
    WriteWord(block, offset + 4, static_cast<u32>(mailbox.mNumber));
    WriteWord(block, offset + 8, 0);
    offset += GIPCDirectory::kRecordSize;
  }
  // The end moves only after every record is written, all under the one Hold.
  WriteWord(block, GIPCDirectory::kEndOffset, offset);
}

void MailboxHost::Poll(bool inMayRead, Clock::time_point inNow) {
  // A pass is skipped in never mode, after a log failure, or when the caller does not allow
  // reading.
  if (!mReading || !inMayRead)
    return;
  for (Mailbox& mailbox : mMailboxes) {
    if (mOptions.mReadMode == ReadMode::kLate && !IsDue(mailbox, inNow))
      continue;
    Read(mailbox);
  }
}

bool MailboxHost::IsDue(Mailbox& ioMailbox, Clock::time_point inNow) {
  u32 end = GIPCMessageQueue::kFirstRecord;
  try {
    Hold hold(*ioMailbox.mQueue);
    end = ReadWord(*ioMailbox.mQueue, GIPCMessageQueue::kEndOffset);
  } catch (const GException&) {
    // Read reports it.
    return true;
  }
  // No records means the wait restarts with the next message. Example with a 500 ms delay: first
  // seen holding records at t=0, not due; at t=600 due, and mFirstSeen clears so the next batch
  // waits again.
  if (end == GIPCMessageQueue::kFirstRecord) {
    ioMailbox.mFirstSeen.reset();
    return false;
  }
  if (!ioMailbox.mFirstSeen)
    ioMailbox.mFirstSeen = inNow;
  if (inNow - *ioMailbox.mFirstSeen < std::chrono::milliseconds(mOptions.mReadDelay))
    return false;
  ioMailbox.mFirstSeen.reset();
  return true;
}

void MailboxHost::Read(Mailbox& ioMailbox) {
  GIPCMessageArray messages;
  const std::string what = "mailbox " + std::to_string(ioMailbox.mNumber);
  try {
    ioMailbox.mQueue->ReadAll(messages);
    ioMailbox.mFailing = false;
  } catch (const GException& e) {
    // A failing mailbox is reported once; mFailing clears on the next successful ReadAll, so a
    // later failure is reported anew.
    if (!ioMailbox.mFailing)
      Report(e, what);
    ioMailbox.mFailing = true;
  }
  // The messages are out of the mailbox now: each one the log refuses still goes to the standard error stream.
  for (i32 i = 0; i < messages.mCount; ++i) {
    const GIPCMessage& message = *messages[i];
    try {
      mLog.Write(ioMailbox.mNumber, message.GetSender(), message.GetKind(), message.GetPayload());
    } catch (const GException& e) {
      // Only the first log failure is reported; clearing mReading stops later passes, while this
      // loop goes on over the messages already taken out.
      if (mReading)
        Report(e, "the log; reading stops");
      mReading = false;
    }
  }
}

}  // namespace ppstandin
