// GPPIPCManager: the plug-in's one sender of messages to other processes' mailboxes.
#pragma once

#include <memory>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GEmptyMessage.h"
#include "core/GHashMap.h"
#include "core/GReceiver.h"
#include "core/GTypes.h"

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

// Given a process, a message kind and a payload, the manager finds the process's mailboxes in the mailbox
// directory of the own session ("GIPC_PP"), posts the message into each of them unless an equal message is
// already there, and waits for the receiver to take it out: at most 11 checks, 300 ms apart, during which the
// directory shows the mailbox as pending. A mailbox that is full is tried again at each check. A message counts
// as delivered only when the receiver took it out within the wait; at the wait's end the manager takes its own
// message back out of the mailbox, under the mailbox's lock, when it is still there, and one that never got in is
// dropped, so a message reported as not delivered never reaches the receiver later (nor a duplicate when the
// caller tries again); nothing is kept to be posted again later, for the same reason. A process whose mailbox
// fails, or that died while its message sat in its mailbox, is marked as gone and its directory
// records are removed at the end of the send.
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

  // Posts the message into every mailbox of inPid in directory order, then purges the gone processes (a
  // failure of the purge is swallowed). True when the receiver took the message out of at least one mailbox
  // within the wait; false when the directory lists no mailbox or no mailbox's message was taken (left unread
  // and taken back, dropped because the mailbox stayed full, or its receiver died). A failure of a post (40153 among
  // them) ends the send and passes on, without the purge.
  bool SendToProcess(i32 inPid, u32 inKind, const GBuffer& inPayload);
  // The job's text in UTF-8, sent to inPid with SendToProcess; the result and errors are SendToProcess's.
  bool SendJob(i32 inPid, u32 inKind, const GPPJob& inJob);

  // Posts into mailbox inQueue of inPid in session inSession (created when missing) with its pending flag
  // raised, and waits for the receiver (see the class comment). True when the receiver took the message out
  // within the wait. False when it did not: the own message is then taken back out of the mailbox (a
  // receiver's late read cannot get it any more) and one that found the mailbox full to the end is dropped;
  // inPid is marked as gone when it no longer runs. An equal message that was in the mailbox before the post is
  // someone else's and stays. A message that cannot fit even into an empty mailbox fails with 40153 before any
  // mailbox is opened; any other GException (40172 for a
  // mailbox lock that is not released, 40173 for a mailbox of another user among them) marks inPid as gone and
  // passes on.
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

  // How a post into one mailbox ended.
  enum class Outcome {
    kTaken,         // the receiver took the message out within the wait
    kNotTaken,      // left unread (taken back) or the mailbox stayed full, and the receiver still runs
    kReceiverGone,  // not taken within the wait, and the receiver has ended
  };

  // Posts the message into inQueue unless it is there, trying again at each check while the mailbox is full,
  // and checks up to kWaitChecks times, kWaitStepMilliseconds apart, whether it has left the mailbox; at the end
  // takes the message it appended back out when it is still there.
  static Outcome PostAndWait(GIPCMessageQueue& inQueue, i32 inPid, u32 inKind, const GBuffer& inPayload);
  void MarkGone(i32 inPid);

  std::unique_ptr<GIPCDirectory> mSessionDirectory;
  GArray<i32> mGoneProcesses;
  GHashMap<u32, HandlerList*, true> mHandlers;
};
