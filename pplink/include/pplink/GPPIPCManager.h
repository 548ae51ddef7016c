// GPPIPCManager: the plug-in's one sender of messages to other processes' mailboxes.
#pragma once

#include <memory>
#include <vector>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GEmptyMessage.h"
#include "core/GHashMap.h"
#include "core/GReceiver.h"
#include "core/GTypes.h"

class GException;
class GIPCDirectory;
class GIPCMessage;
class GIPCMessageQueue;
class GPPJob;

// Takes the messages of one kind that ReceiveMessages finds in the own mailbox.
class GPPIPCMessageHandler {
public:
  virtual ~GPPIPCMessageHandler();
  virtual void HandleMessage(const GIPCMessage& inMessage) = 0;
};

// Given processes, a message kind and a payload, the manager finds the processes' mailboxes in the mailbox
// directory of the own session ("GIPC_PP"), posts its message into each of them unless its own equal message is
// already there, and waits for the receivers to take it out: at most 11 checks, 300 ms apart, during which the
// directory shows each mailbox as pending. The mailboxes of one send are served side by side: each one gets its
// steps in this order (opened, pending raised, posted, checked, pending lowered, closed), but the message goes
// into all of them before the first check, every check looks at all that still hold it, and a mailbox whose
// message was taken is lowered and closed at the check that finds it gone, so one send takes about one wait
// however many receivers it has. A full mailbox is tried again at each check.
//
// Each sender looks only at its own message (the sender field of the record): an equal message of another
// process neither stands in for it nor, when that sender takes it back, counts as taken. A message counts as
// delivered only when the receiver took it out within the wait. Every way out of the wait, an error included,
// either leaves the message taken by the receiver or takes it back out of the mailbox under the mailbox's lock,
// so a message reported as not delivered never reaches the receiver later (nor a duplicate when the caller tries
// again). Only when the take-back itself fails (the mailbox's lock is not released within its limit, 40172, or
// the mailbox was damaged meanwhile), or when an own equal message posted earlier is still there, may the message
// still be read later: that outcome is told apart as kMayArrive. Nothing is kept to be posted again later.
//
// A receiver is gone when its process has ended or its mailbox was missing (the send had to make it) and it did
// not take the message; gone receivers' directory records are removed at the end of the send. An error of a
// mailbox (a lock not released, another user's mailbox, a damaged one) ends the post into that mailbox, never
// marks a running receiver as gone, and does not stop the others.
//
// This platform has one login session, so there is no directory of all sessions beside the own one.
//
// A use-counted singleton (CreateInstance / ReleaseInstance / GetInstance). It holds a directory or mailbox
// lock only inside single mailbox and directory operations, never while it sleeps. Main thread only.
class GPPIPCManager : public GReceiver<GEmptyMessage> {
public:
  // The signal on which a subscribed manager receives.
  static constexpr u32 kIdleSignal = 101;
  // Checks of a posted message, and the sleep after each check that still finds it (the product's value; tests
  // may shorten it through GIPCTimings).
  static constexpr i32 kWaitChecks = 11;
  static constexpr u32 kWaitStepMilliseconds = 300;

  // What became of a message sent to a process, or to several (the best of their outcomes).
  enum class Delivery {
    kNotDelivered,  // no mailbox took it, and none holds it any more (or it never got in)
    kDelivered,     // a receiver took it out of a mailbox within the wait
    kMayArrive,     // none took it within the wait, and it could not be taken back: a receiver may still get it
  };
  // The number of the own mailbox that ReceiveMessages reads.
  static constexpr i32 kOwnQueue = 0;

  // Use count + 1; the call that raises it from 0 makes the manager (a failure leaves the count at 0).
  static void CreateInstance();
  // Use count - 1; at 0 the manager is deleted and GetInstance gives null again. Never goes below 0.
  static void ReleaseInstance();
  // The manager, or null when there is none.
  static GPPIPCManager* GetInstance();

  // Creates or opens the directory of the own session. Fails as the directory does.
  GPPIPCManager();
  // Receives; errors are swallowed.
  ~GPPIPCManager() override;

  // 0 when the directory lists no mailbox of inPid, 1 when it lists some but inPid is not running or the probe
  // failed, 2 when inPid runs: each of its mailboxes is then opened (created when missing) and closed again,
  // from the last to the first, which sweeps dead processes out of them.
  i32 ProbeProcess(i32 inPid);

  // Sends the message to inPid (SendToProcesses with that one process); true when it was delivered. A message
  // that cannot fit even into an empty mailbox fails with 40153 before any mailbox is opened.
  bool SendToProcess(i32 inPid, u32 inKind, const GBuffer& inPayload);
  // Posts the message into every mailbox that the directory lists for each of inPids, all side by side (see the
  // class comment), then purges the gone processes (a failure of the purge is swallowed). The best outcome of
  // all; outEach (when given) gets each process's, in the order of inPids: kDelivered when one of its mailboxes'
  // messages was taken, else kMayArrive when one could not be taken back, else kNotDelivered (no mailbox listed,
  // left unread and taken back, dropped because the mailbox stayed full, a mailbox that failed, or a receiver
  // that died). A message that cannot fit even into an empty mailbox fails with 40153 before any mailbox is
  // opened; errors of single mailboxes end only their posts.
  Delivery SendToProcesses(const GArray<i32>& inPids, u32 inKind, const GBuffer& inPayload,
                           GArray<Delivery>* outEach = nullptr);
  // The job's text in UTF-8, sent to inPid with SendToProcess; the result and errors are SendToProcess's.
  bool SendJob(i32 inPid, u32 inKind, const GPPJob& inJob);
  // The job's text in UTF-8, sent to inPids with SendToProcesses; the result and errors are SendToProcesses's.
  Delivery SendJobToProcesses(const GArray<i32>& inPids, u32 inKind, const GPPJob& inJob);

  // Posts into mailbox inQueue of inPid in session inSession (created when missing) with its pending flag
  // raised, and waits for the receiver (see the class comment). True when the receiver took the message out
  // within the wait. False when it did not: the own message is then taken back out of the mailbox (a
  // receiver's late read cannot get it any more) and one that found the mailbox full to the end is dropped;
  // inPid is marked as gone when it no longer runs or its mailbox was missing. An own equal message that was in
  // the mailbox before the post stays when it is still there at the end, and so does every message of other
  // senders. A message that cannot fit even into an empty mailbox fails with 40153 before any mailbox is opened;
  // an error of the mailbox (40172 for a lock that is not released, 40173 for a mailbox of another user among
  // them) ends the post with false.
  bool PostMessage(u32 inSession, i32 inPid, i32 inQueue, u32 inKind, const GBuffer& inPayload);

  // Removes the directory records of every gone process; the list of gone processes is empty afterwards.
  void PurgeDeadProcesses();
  // When the directory shows the own mailbox (number 0) as pending, takes all its messages out and hands each
  // to every handler added for its kind. Errors of the mailbox pass on.
  void ReceiveMessages();

  // Receives for the signal kIdleSignal; other signals are ignored.
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

  // Adds a handler (not owned) for messages of kind inKind.
  void AddHandler(u32 inKind, GPPIPCMessageHandler* inHandler);

private:
  using HandlerList = GArray<GPPIPCMessageHandler*>;

  // How the post into one mailbox ended.
  enum class Outcome {
    kTaken,         // the receiver took the message out within the wait
    kNotTaken,      // left unread and taken back, never got in, or the mailbox failed; the receiver still runs
    kMayArrive,     // left unread, and the take-back failed: it may still be in the mailbox
    kReceiverGone,  // not taken, and the receiver has ended or did not have the mailbox
  };
  // One mailbox of a send, with the state of its post.
  struct MailboxPost;

  // Serves the posts side by side (see the class comment) until each has its outcome; the gone receivers are
  // marked. Whatever ends it early, every post that was not finished is taken back first.
  void Serve(std::vector<MailboxPost>& ioPosts, u32 inKind, const GBuffer& inPayload);
  // Opens the mailbox, raises its pending flag and posts; a failure finishes the post.
  void Begin(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload);
  // Posts the message unless it is in (a full mailbox is tried again at the next check).
  void TryPost(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload);
  // One check: finishes the post when the message has been taken, or takes it back when the check fails.
  void Check(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload);
  // The wait is over: takes the own message back when it is still there, and finishes the post.
  void TakeBack(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload);
  // Lowers the pending flag, closes the mailbox and records the outcome.
  void Finish(MailboxPost& ioPost, Outcome inOutcome);
  // After inError: a mailbox whose lock was not released within its limit is closed without waiting for that
  // lock once more (its attach-list entry is left to a later sweep).
  static void CloseIfLockHeld(MailboxPost& ioPost, const GException& inError);
  void MarkGone(i32 inPid);

  std::unique_ptr<GIPCDirectory> mSessionDirectory;
  GArray<i32> mGoneProcesses;
  GHashMap<u32, HandlerList*, true> mHandlers;
};
