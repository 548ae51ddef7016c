// The IPC manager: probing, posting with the bounded wait, gone processes and receiving.
#include "pplink/GPPIPCManager.h"

#include <algorithm>
#include <chrono>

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

// The own pid, the sender of every message this process posts.
u32 OwnSender() { return static_cast<u32>(GProcessInfo::GetInstance()->GetCurrentProcessID()); }

// Whether inPid still runs; a process table that cannot be read keeps it as running.
bool IsRunning(i32 inPid) {
  bool running = true;
  GConsumeError("a process table that cannot be read marks nobody as gone",
                [&] { running = GProcessInfo::GetInstance()->IsProcessRunning(inPid); });
  return running;
}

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

struct GPPIPCManager::MailboxPost {
  MailboxPost(i32 inSession, i32 inPid, i32 inQueue) : mSession(inSession), mPid(inPid), mQueue(inQueue) {}

  i32 mSession;
  i32 mPid;
  i32 mQueue;
  std::unique_ptr<GIPCMessageQueue> mMailbox;
  // The mailbox was missing, and this post made it.
  bool mCreated = false;
  bool mPendingRaised = false;
  // The own message is in the mailbox: appended by this post, or an own equal one found there.
  bool mPosted = false;
  bool mAppended = false;
  bool mDone = false;
  Outcome mOutcome = Outcome::kNotTaken;
};

bool GPPIPCManager::SendToProcess(i32 inPid, u32 inKind, const GBuffer& inPayload) {
  GArray<i32> pids;
  pids.Append(inPid);
  return SendToProcesses(pids, inKind, inPayload) == Delivery::kDelivered;
}

GPPIPCManager::Delivery GPPIPCManager::SendToProcesses(const GArray<i32>& inPids, u32 inKind, const GBuffer& inPayload,
                                                       GArray<Delivery>* outEach) {
  if (!GIPCMessageQueue::Fits(inPayload))
    throw GSimpleException(GIPCError::kMessageTooLarge);
  std::vector<MailboxPost> posts;
  for (i32 i = 0; i < inPids.mCount; ++i) {
    if (!mSessionDirectory->HasProcess(inPids[i]))
      continue;
    i32 session = GSessionInfo::GetInstance()->GetSessionID();
    GArray<i32> queues;
    mSessionDirectory->FindQueues(inPids[i], session, queues);
    for (i32 j = 0; j < queues.mCount; ++j) {
      // A mailbox named twice (a pid given twice, a record listed twice) gets one post: two posts of one sender
      // into one mailbox could not tell their messages apart.
      const bool named = std::any_of(posts.begin(), posts.end(), [&](const MailboxPost& inPost) {
        return inPost.mPid == inPids[i] && inPost.mQueue == queues[j];
      });
      if (!named)
        posts.emplace_back(session, inPids[i], queues[j]);
    }
  }
  Serve(posts, inKind, inPayload);
  GConsumeError("a purge that fails is tried again after the next send", [this] { PurgeDeadProcesses(); });

  // A process's outcome is the best of its mailboxes'; the send's, the best of all.
  const auto rank = [](Delivery inDelivery) {
    return inDelivery == Delivery::kDelivered ? 2 : inDelivery == Delivery::kMayArrive ? 1 : 0;
  };
  Delivery all = Delivery::kNotDelivered;
  if (outEach != nullptr)
    outEach->RemoveAll();
  for (i32 i = 0; i < inPids.mCount; ++i) {
    Delivery each = Delivery::kNotDelivered;
    for (const MailboxPost& post : posts) {
      if (post.mPid != inPids[i])
        continue;
      const Delivery delivery = post.mOutcome == Outcome::kTaken       ? Delivery::kDelivered
                                : post.mOutcome == Outcome::kMayArrive ? Delivery::kMayArrive
                                                                       : Delivery::kNotDelivered;
      if (rank(delivery) > rank(each))
        each = delivery;
    }
    if (rank(each) > rank(all))
      all = each;
    if (outEach != nullptr)
      outEach->Append(each);
  }
  return all;
}

bool GPPIPCManager::SendJob(i32 inPid, u32 inKind, const GPPJob& inJob) {
  GString text;
  inJob.ToText(text);
  return SendToProcess(inPid, inKind, text.GetBytes(GUTF8Encoding::GetInstance()));
}

GPPIPCManager::Delivery GPPIPCManager::SendJobToProcesses(const GArray<i32>& inPids, u32 inKind, const GPPJob& inJob) {
  GString text;
  inJob.ToText(text);
  return SendToProcesses(inPids, inKind, text.GetBytes(GUTF8Encoding::GetInstance()));
}

bool GPPIPCManager::PostMessage(u32 inSession, i32 inPid, i32 inQueue, u32 inKind, const GBuffer& inPayload) {
  if (!GIPCMessageQueue::Fits(inPayload))
    throw GSimpleException(GIPCError::kMessageTooLarge);
  std::vector<MailboxPost> posts;
  posts.emplace_back(static_cast<i32>(inSession), inPid, inQueue);
  Serve(posts, inKind, inPayload);
  return posts.front().mOutcome == Outcome::kTaken;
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

void GPPIPCManager::Serve(std::vector<MailboxPost>& ioPosts, u32 inKind, const GBuffer& inPayload) {
  try {
    for (MailboxPost& post : ioPosts)
      Begin(post, inKind, inPayload);
    const std::chrono::milliseconds step = GIPCTimings::Get().mWaitStep;
    for (i32 check = 0; check < kWaitChecks; ++check) {
      bool waiting = false;
      for (MailboxPost& post : ioPosts) {
        if (post.mDone)
          continue;
        Check(post, inKind, inPayload);
        waiting = waiting || !post.mDone;
      }
      if (!waiting)
        break;
      GPlatform::Sleep(static_cast<u32>(step.count()));
    }
    for (MailboxPost& post : ioPosts) {
      if (!post.mDone)
        TakeBack(post, inKind, inPayload);
    }
  } catch (...) {
    // Something no single mailbox's step expects: nothing that was posted is left behind for a send that failed.
    for (MailboxPost& post : ioPosts) {
      if (!post.mDone)
        GConsumeError<GAnyError>("the take-back of a send that failed", [&] { TakeBack(post, inKind, inPayload); });
    }
    throw;
  }
  for (MailboxPost& post : ioPosts) {
    if (post.mOutcome != Outcome::kTaken && (post.mCreated || !IsRunning(post.mPid)))
      post.mOutcome = Outcome::kReceiverGone;
    if (post.mOutcome == Outcome::kReceiverGone)
      MarkGone(post.mPid);
  }
}

void GPPIPCManager::Begin(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload) {
  try {
    ioPost.mMailbox = std::make_unique<GIPCMessageQueue>(ioPost.mSession, ioPost.mPid, ioPost.mQueue, ioPost.mCreated);
  } catch (const GException&) {
    // Nothing was begun in a mailbox that could not be opened.
    Finish(ioPost, Outcome::kNotTaken);
    return;
  }
  mSessionDirectory->SetPending(ioPost.mPid, ioPost.mQueue, true);
  ioPost.mPendingRaised = true;
  TryPost(ioPost, inKind, inPayload);
}

void GPPIPCManager::TryPost(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload) {
  try {
    ioPost.mPosted = ioPost.mMailbox->PostOnceFrom(OwnSender(), inKind, inPayload, &ioPost.mAppended);
  } catch (const GException& e) {
    // The lock was not taken, or the mailbox is damaged: nothing was appended.
    CloseIfLockHeld(ioPost, e);
    Finish(ioPost, Outcome::kNotTaken);
  }
}

void GPPIPCManager::Check(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload) {
  // A full mailbox is tried again at every check, so that a receiver that empties it in time gets the message.
  if (!ioPost.mPosted) {
    TryPost(ioPost, inKind, inPayload);
    if (ioPost.mDone || !ioPost.mPosted)
      return;
  }
  bool taken = false;
  try {
    taken = !ioPost.mMailbox->ContainsFrom(OwnSender(), inKind, inPayload);
  } catch (const GException&) {
    // A check that fails (a lock held past its limit, a damaged mailbox) ends this mailbox's wait.
    TakeBack(ioPost, inKind, inPayload);
    return;
  }
  if (taken)
    Finish(ioPost, Outcome::kTaken);
}

void GPPIPCManager::TakeBack(MailboxPost& ioPost, u32 inKind, const GBuffer& inPayload) {
  if (!ioPost.mPosted) {
    // It never got in: dropped.
    Finish(ioPost, Outcome::kNotTaken);
    return;
  }
  // Under the mailbox's lock, the own message is taken back if it is still there, so that a receiver that reads
  // late never gets a message reported as not delivered. One that is gone was taken. An own equal message that
  // was there before this post is not this post's to take back: it stays, and may still be read.
  Outcome outcome = Outcome::kMayArrive;
  try {
    if (ioPost.mAppended)
      outcome = ioPost.mMailbox->RemoveOne(OwnSender(), inKind, inPayload) ? Outcome::kNotTaken : Outcome::kTaken;
    else
      outcome = ioPost.mMailbox->ContainsFrom(OwnSender(), inKind, inPayload) ? Outcome::kMayArrive : Outcome::kTaken;
  } catch (const GException& e) {
    // Whether it is still there cannot be told: the receiver may still get it.
    CloseIfLockHeld(ioPost, e);
  }
  Finish(ioPost, outcome);
}

void GPPIPCManager::CloseIfLockHeld(MailboxPost& ioPost, const GException& inError) {
  if (inError.GetCode() == GIPCError::kLockNotReleased && ioPost.mMailbox != nullptr)
    ioPost.mMailbox->CloseWithoutLock();
}

void GPPIPCManager::Finish(MailboxPost& ioPost, Outcome inOutcome) {
  ioPost.mDone = true;
  ioPost.mOutcome = inOutcome;
  if (ioPost.mPendingRaised) {
    ioPost.mPendingRaised = false;
    mSessionDirectory->SetPending(ioPost.mPid, ioPost.mQueue, false);
  }
  ioPost.mMailbox.reset();
}

void GPPIPCManager::MarkGone(i32 inPid) {
  for (i32 i = 0; i < mGoneProcesses.mCount; ++i)
    if (mGoneProcesses[i] == inPid)
      return;
  mGoneProcesses.Append(inPid);
}
