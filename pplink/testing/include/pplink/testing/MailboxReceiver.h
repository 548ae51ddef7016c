// A receiving child process with a mailbox listed in "GIPC_PP", for the tests of the manager, the job sender
// and the client module.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <thread>

#include "core/GTypes.h"
#include "testing/ChildProcess.h"

namespace ipctest {

// When the child takes messages out of its mailbox.
enum class Reading {
  kAtOnce,          // polls its mailbox every millisecond from the start
  kAfterGo,         // leaves the mailbox alone until Go
  kNever,           // never reads
  kDieWhenPending,  // exits without reading as soon as a sender raises the mailbox's pending flag
};

struct ReceiverOptions {
  Reading mReading = Reading::kAtOnce;
  // Adds the record {pid, 0, pending 0} to the directory; without it the child has a mailbox nobody finds.
  bool mListMailbox = true;
  // Payload bytes of one message of kind kFillKind posted into the new mailbox before it is listed.
  u32 mPrefillBytes = 0;
  // Takes the command name "PrinterProcessor", as the process table reports it.
  bool mNamedPrinterProcessor = false;
};

// A forked child that opens the directory of the own session, creates its mailbox 0, lists it and reads as its
// options say, until Stop or the test's end; it gives up on its own after a minute. The messages it takes out
// (other than its own fill) are counted and the last one kept, in memory shared with the test. The child is
// reaped by a thread of the test as soon as it ends, so a dead child is seen as not running at once.
class MailboxReceiver {
public:
  static constexpr u32 kFillKind = 7;

  explicit MailboxReceiver(const ReceiverOptions& inOptions);
  // Stops the child, waits for it (killing it after a time limit) and removes its mailbox's objects.
  ~MailboxReceiver();
  MailboxReceiver(const MailboxReceiver&) = delete;
  MailboxReceiver& operator=(const MailboxReceiver&) = delete;

  pid_t GetPid() const { return mPid; }
  // True once the mailbox is created and listed (false when the child failed or did not get there in time).
  bool WaitReady();
  // Lets a kAfterGo child start reading.
  void Go();
  // Asks the child to remove its directory records, close its mailbox and exit; true when it ended in time.
  bool Stop();
  // Whether the child has ended (and been reaped).
  bool HasEnded() const;
  // The child's exit code once it has ended: 0 after Stop, 3 to 5 when it could not take its name, open its
  // mailbox or list it; -1 while it runs or when a signal ended it.
  int GetExitCode() const;

  // Messages taken out so far, the last one's kind and payload, and whether the child ever saw its mailbox
  // pending.
  u32 GetMessageCount() const;
  u32 GetLastKind() const;
  std::string GetLastPayload() const;
  bool SawPending() const;

private:
  struct Shared;

  int RunChild(const ReceiverOptions& inOptions);

  Shared* mShared;
  std::unique_ptr<testsupport::ChildProcess> mChild;
  pid_t mPid;
  std::thread mReaper;
};

}  // namespace ipctest
