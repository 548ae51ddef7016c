// The IPC manager: probing, posting with the bounded wait, gone processes and receiving.
#include "pplink/GPPIPCManager.h"

#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GPlatform.h"
#include "core/GProcessInfo.h"
#include "core/GSessionInfo.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCTimings.h"
#include "pplink/GPPJob.h"

namespace {

GPPIPCManager* sInstance = nullptr;
i32 sUseCount = 0;

// Raises a mailbox's pending flag in the directory for one scope.
class PendingFlag {
public:
  PendingFlag(GIPCDirectory& inDirectory, i32 inPid, i32 inQueue)
      : mDirectory(inDirectory), mPid(inPid), mQueue(inQueue) {
    mDirectory.SetPending(mPid, mQueue, true);
  }
  ~PendingFlag() { mDirectory.SetPending(mPid, mQueue, false); }
  PendingFlag(const PendingFlag&) = delete;
  PendingFlag& operator=(const PendingFlag&) = delete;

private:
  GIPCDirectory& mDirectory;
  i32 mPid;
  i32 mQueue;
};

}  // namespace

GPPIPCMessageHandler::~GPPIPCMessageHandler() = default;

void GPPIPCManager::CreateInstance() {
  if (sUseCount == 0)
    sInstance = new GPPIPCManager;
  ++sUseCount;
}

void GPPIPCManager::ReleaseInstance() {
  if (sUseCount == 0)
    return;
  if (--sUseCount > 0)
    return;
  GPPIPCManager* manager = sInstance;
  sInstance = nullptr;
  delete manager;
}

GPPIPCManager* GPPIPCManager::GetInstance() { return sInstance; }

GPPIPCManager::GPPIPCManager() : mSessionDirectory(new GIPCDirectory(false, 0)) {}

GPPIPCManager::~GPPIPCManager() {
  GConsumeError("a manager that goes receives what it can", [this] { ReceiveMessages(); });
}

i32 GPPIPCManager::ProbeProcess(i32 inPid) {
  try {
    i32 session = GSessionInfo::GetInstance()->GetSessionID();
    GArray<i32> queues;
    mSessionDirectory->FindQueues(inPid, session, queues);
    if (queues.mCount == 0)
      return 0;
    if (!GProcessInfo::GetInstance()->IsProcessRunning(inPid))
      return 1;
    if (session != GSessionInfo::GetInstance()->GetSessionID())
      return 0;
    for (i32 i = queues.mCount - 1; i >= 0; --i) {
      bool created = false;
      GIPCMessageQueue queue(session, inPid, queues[i], created);
    }
    return 2;
  } catch (const GException&) {
    return 1;
  }
}

bool GPPIPCManager::SendToProcess(i32 inPid, u32 inKind, const GBuffer& inPayload) {
  if (!mSessionDirectory->HasProcess(inPid))
    return false;
  i32 session = GSessionInfo::GetInstance()->GetSessionID();
  GArray<i32> queues;
  mSessionDirectory->FindQueues(inPid, session, queues);
  bool delivered = false;
  for (i32 i = 0; i < queues.mCount; ++i)
    if (PostMessage(static_cast<u32>(session), inPid, queues[i], inKind, inPayload))
      delivered = true;
  GConsumeError("a purge that fails is tried again after the next send", [this] { PurgeDeadProcesses(); });
  return delivered;
}

bool GPPIPCManager::SendJob(i32 inPid, u32 inKind, const GPPJob& inJob) {
  GString text;
  inJob.ToText(text);
  return SendToProcess(inPid, inKind, text.GetBytes(GUTF8Encoding::GetInstance()));
}

bool GPPIPCManager::PostMessage(u32 inSession, i32 inPid, i32 inQueue, u32 inKind, const GBuffer& inPayload) {
  if (!GIPCMessageQueue::Fits(inPayload))
    throw GSimpleException(GIPCError::kMessageTooLarge);
  Outcome outcome = Outcome::kNotTaken;
  try {
    bool created = false;
    GIPCMessageQueue queue(static_cast<i32>(inSession), inPid, inQueue, created);
    PendingFlag pending(*mSessionDirectory, inPid, inQueue);
    outcome = PostAndWait(queue, inPid, inKind, inPayload);
  } catch (const GException&) {
    MarkGone(inPid);
    throw;
  }
  if (outcome == Outcome::kReceiverGone)
    MarkGone(inPid);
  return outcome == Outcome::kTaken;
}

void GPPIPCManager::PurgeDeadProcesses() {
  for (i32 i = mGoneProcesses.mCount - 1; i >= 0; --i)
    mSessionDirectory->RemoveProcess(mGoneProcesses[i]);
  mGoneProcesses.RemoveAll();
}

void GPPIPCManager::ReceiveMessages() {
  const i32 pid = GProcessInfo::GetInstance()->GetCurrentProcessID();
  if (!mSessionDirectory->IsPending(pid, kOwnQueue))
    return;
  GIPCMessageQueue queue(GSessionInfo::GetInstance()->GetSessionID(), pid, kOwnQueue);
  GIPCMessageArray messages;
  queue.ReadAll(messages);
  for (i32 i = 0; i < messages.mCount; ++i) {
    const GIPCMessage& message = *messages[i];
    HandlerList* handlers = mHandlers.Get(message.GetKind());
    if (handlers == nullptr)
      continue;
    for (i32 j = 0; j < handlers->mCount; ++j)
      (*handlers)[j]->HandleMessage(message);
  }
}

void GPPIPCManager::Receive(u32 inSignalID, const GEmptyMessage&) {
  if (inSignalID != kIdleSignal)
    return;
  ReceiveMessages();
}

void GPPIPCManager::AddHandler(u32 inKind, GPPIPCMessageHandler* inHandler) {
  HandlerList* handlers = mHandlers.Get(inKind);
  if (handlers == nullptr) {
    handlers = new HandlerList;
    mHandlers.Insert(inKind, handlers);
  }
  handlers->Append(inHandler);
}

GPPIPCManager::Outcome GPPIPCManager::PostAndWait(GIPCMessageQueue& inQueue, i32 inPid, u32 inKind,
                                                  const GBuffer& inPayload) {
  bool posted = false;
  bool appended = false;
  for (i32 check = 0; check < kWaitChecks; ++check) {
    // A full mailbox is tried again at every check, so that a receiver that empties it in time gets the message.
    if (!posted)
      posted = inQueue.PostIfAbsent(inKind, inPayload, &appended);
    if (posted && !inQueue.Contains(inKind, inPayload))
      return Outcome::kTaken;
    GPlatform::Sleep(static_cast<u32>(GIPCTimings::Get().mWaitStep.count()));
  }
  if (posted) {
    // The wait is over: under the mailbox's lock, the own message is taken back if it is still there, so that a
    // receiver that reads late never gets a message reported as not delivered. One that is gone was taken.
    const bool left = appended ? inQueue.RemoveOne(static_cast<u32>(GProcessInfo::GetInstance()->GetCurrentProcessID()),
                                                   inKind, inPayload)
                               : inQueue.Contains(inKind, inPayload);
    if (!left)
      return Outcome::kTaken;
  }
  if (!GProcessInfo::GetInstance()->IsProcessRunning(inPid))
    return Outcome::kReceiverGone;
  return Outcome::kNotTaken;
}

void GPPIPCManager::MarkGone(i32 inPid) {
  for (i32 i = 0; i < mGoneProcesses.mCount; ++i)
    if (mGoneProcesses[i] == inPid)
      return;
  mGoneProcesses.Append(inPid);
}
