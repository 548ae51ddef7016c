// The receiving side of the stand-in Printer Processor: its mailboxes, their records in the directory, reading.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "StandinOptions.h"

class GIPCDirectory;
class GIPCMessageQueue;

namespace ppstandin {

class JobLog;

// Opens (creating when missing) the session's mailbox directory and the process's mailboxes 0 to N-1, keeps
// them open for its whole life, and lists each mailbox in the directory as a record {pid, number, pending 0}.
// The mailboxes are made (and mailbox 0 pre-filled) before they are listed, so that a sender never finds a
// mailbox that is not ready. Destruction takes the records out of the directory first, so that no sender
// finds the mailboxes any more, then takes out and logs what is left in them (unless the stand-in never
// reads; what the log refuses goes to the standard error stream), then closes them.
//
// The directory and the mailboxes are written by other programs: a corrupt mailbox is reported on the
// standard error stream and left as it is (nothing in it is lost by this process). One thread at a time.
class MailboxHost {
public:
  using Clock = std::chrono::steady_clock;

  // The filler message's kind.
  static constexpr u32 kFillerKind = 1;

  // Fails with the GException of the blocks; 40160 when the directory has no room for the records, 40167 when
  // its header is corrupt.
  MailboxHost(const StandinOptions& inOptions, JobLog& ioLog);
  ~MailboxHost();
  MailboxHost(const MailboxHost&) = delete;
  MailboxHost& operator=(const MailboxHost&) = delete;

  // One pass over the mailboxes at inNow: takes out and logs their messages as the read mode allows, reading
  // only when inMayRead. A failure of the log is reported and stops all further reading, so that later
  // messages stay in the mailboxes; the records the log refused go to the standard error stream.
  void Poll(bool inMayRead, Clock::time_point inNow);

private:
  struct Mailbox;

  // Adds this process's records to the directory.
  void List();
  // Late reading: whether the mailbox has held messages for the read delay at inNow (true when it cannot be
  // looked at, so that Read reports why).
  bool IsDue(Mailbox& ioMailbox, Clock::time_point inNow);
  // Takes out and logs the messages of one mailbox.
  void Read(Mailbox& ioMailbox);

  const StandinOptions& mOptions;
  JobLog& mLog;
  i32 mPid;
  bool mReading;
  std::unique_ptr<GIPCDirectory> mDirectory;
  std::vector<Mailbox> mMailboxes;
};

}  // namespace ppstandin
