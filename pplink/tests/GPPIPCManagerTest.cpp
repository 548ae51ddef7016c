// Tests of the IPC manager against receiving child processes in the system's own directory "GIPC_PP": the
// pending flag and the bounded wait, receivers that never read or die during the wait, full mailboxes (emptied
// in time or not), messages that can never fit, the probe and the receive path.
#include "pplink/GPPIPCManager.h"

#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GSessionInfo.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/MailboxReceiver.h"
#include "pplink/testing/ReceiverSide.h"
#include "pplink/testing/SharedObjects.h"
#include "pplink/testing/ShortWaits.h"
#include "testing/ChildProcess.h"
#include "testing/ThrowsCode.h"
#include "testing/WaitUntil.h"

namespace {

using namespace ipctest;
using namespace testsupport;
using Clock = std::chrono::steady_clock;

constexpr u32 kKind = 145;

i32 Session() { return GSessionInfo::GetInstance()->GetSessionID(); }

// The end offset of a mailbox, read from its data segment.
u32 MailboxEnd(pid_t inPid) {
  return ReadObjectWord("/VorShDP" + std::to_string(inPid) + "MQ0", 4108 + GIPCMessageQueue::kEndOffset);
}

// A receiver whose mailbox is filled so far that a 200-byte message does not fit (140 bytes are left).
ReceiverOptions FullMailbox(Reading inReading) {
  ReceiverOptions options;
  options.mReading = inReading;
  options.mPrefillBytes = 32600;
  return options;
}

class GPPIPCManagerTest : public ManagerTest {
protected:
  void SetUp() override {
    ManagerTest::SetUp();
    GPPIPCManager::CreateInstance();
    mManager = GPPIPCManager::GetInstance();
    ASSERT_NE(mManager, nullptr);
  }

  // A directory object of the test's own, beside the manager's.
  bool IsPending(pid_t inPid) {
    GIPCDirectory directory(false, 0);
    return directory.IsPending(inPid, 0);
  }
  bool IsListed(pid_t inPid) {
    GIPCDirectory directory(false, 0);
    return directory.HasProcess(inPid);
  }

  GPPIPCManager* mManager = nullptr;
};

TEST_F(GPPIPCManagerTest, AReceiverThatReadsAtOnceGetsTheMessageWhilePendingIsRaised) {
  MailboxReceiver receiver({Reading::kAtOnce});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();

  const auto start = Clock::now();
  EXPECT_TRUE(mManager->SendToProcess(receiver.GetPid(), kKind, GBuffer("job text")));
  const auto elapsed = Clock::now() - start;

  EXPECT_EQ(receiver.GetMessageCount(), 1u);
  EXPECT_EQ(receiver.GetLastKind(), kKind);
  EXPECT_EQ(receiver.GetLastPayload(), "job text");
  EXPECT_TRUE(receiver.SawPending()) << "the flag is up from before the post until after the wait";
  EXPECT_FALSE(IsPending(receiver.GetPid()));
  EXPECT_LT(elapsed, FullWait()) << "the wait ends at the first check that finds the message gone";
  EXPECT_TRUE(IsListed(receiver.GetPid()));
}

TEST_F(GPPIPCManagerTest, AReceiverThatNeverReadsKeepsTheMessageAfterTheWholeWait) {
  MailboxReceiver receiver({Reading::kNever});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const GBuffer payload("never read");
  {
    // The same message is already in the mailbox: it is not appended again, and still waited for.
    bool created = false;
    GIPCMessageQueue queue(Session(), receiver.GetPid(), 0, created);
    ASSERT_TRUE(queue.Post(kKind, payload));
  }
  const u32 endWithOne = MailboxEnd(receiver.GetPid());

  const auto start = Clock::now();
  EXPECT_FALSE(mManager->PostMessage(static_cast<u32>(Session()), receiver.GetPid(), 0, kKind, payload))
      << "a message the receiver did not take within the wait is not delivered";
  EXPECT_GE(Clock::now() - start, FullWait());
  EXPECT_TRUE(IsListed(receiver.GetPid())) << "a receiver that runs is not gone";

  EXPECT_EQ(MailboxEnd(receiver.GetPid()), endWithOne);
  bool created = false;
  GIPCMessageQueue queue(Session(), receiver.GetPid(), 0, created);
  EXPECT_TRUE(queue.Contains(kKind, payload));
  EXPECT_FALSE(IsPending(receiver.GetPid()));
  EXPECT_TRUE(receiver.SawPending());
}

TEST_F(GPPIPCManagerTest, AReceiverThatDiesDuringTheWaitIsNotReportedAsHavingTheMessageAndIsPurged) {
  MailboxReceiver receiver({Reading::kDieWhenPending});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();

  EXPECT_FALSE(mManager->SendToProcess(receiver.GetPid(), kKind, GBuffer("lost with its mailbox")));

  EXPECT_TRUE(receiver.HasEnded());
  EXPECT_EQ(receiver.GetMessageCount(), 0u);
  EXPECT_FALSE(IsListed(receiver.GetPid())) << "the gone process's records go at the end of the send";
}

// A receiver that never reads and one that reads at once, in that order: both get the message before the first
// check, and the reader's mailbox is done (pending lowered) at the check that finds its message gone, while the
// other one's wait goes on.
TEST_F(GPPIPCManagerTest, ReceiversAreServedSideBySideAndOneThatTookItsMessageIsDoneAtOnce) {
  MailboxReceiver never({Reading::kNever});
  MailboxReceiver reader({Reading::kAtOnce});
  ASSERT_TRUE(never.WaitReady()) << "exit code " << never.GetExitCode();
  ASSERT_TRUE(reader.WaitReady()) << "exit code " << reader.GetExitCode();
  bool readerDoneFirst = false;
  std::thread watcher([&] {
    if (WaitUntil([&] { return reader.GetMessageCount() == 1; }) &&
        WaitUntil([&] { return !IsPending(reader.GetPid()); }))
      readerDoneFirst = IsPending(never.GetPid());
  });
  GArray<i32> pids;
  pids.Append(never.GetPid());
  pids.Append(reader.GetPid());
  GArray<GPPIPCManager::Delivery> each;

  EXPECT_EQ(mManager->SendToProcesses(pids, kKind, GBuffer("side by side"), &each),
            GPPIPCManager::Delivery::kDelivered);
  watcher.join();
  ASSERT_EQ(each.mCount, 2);
  EXPECT_EQ(each[0], GPPIPCManager::Delivery::kNotDelivered);
  EXPECT_EQ(each[1], GPPIPCManager::Delivery::kDelivered);
  EXPECT_TRUE(readerDoneFirst) << "the reader's mailbox waited for the other receiver";
  EXPECT_TRUE(never.SawPending());
  EXPECT_FALSE(IsPending(never.GetPid()));
  EXPECT_TRUE(IsListed(never.GetPid()));
}

// The receiver runs, but its mailbox is missing (removed past the link; the receiver keeps its own, unnamed): the
// send has to make the mailbox, nobody reads it, and the receiver is purged as gone. Nothing is left behind.
TEST_F(GPPIPCManagerTest, AReceiverWhoseMailboxIsMissingIsNotReportedAsHavingTheMessageAndIsPurged) {
  MailboxReceiver receiver({Reading::kAtOnce});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  RemoveMailboxObjects(receiver.GetPid(), 0);

  EXPECT_FALSE(mManager->SendToProcess(receiver.GetPid(), kKind, GBuffer("into a mailbox nobody has")));
  EXPECT_FALSE(IsListed(receiver.GetPid()));
  EXPECT_FALSE(ObjectExists(MailboxObjectName(receiver.GetPid(), 0)));
  EXPECT_EQ(receiver.GetMessageCount(), 0u);
}

// Posts inMarker straight into the receiver's mailbox and waits until the receiver has taken it, having counted
// at least inAtLeast messages: whatever the receiver was to get before the marker has arrived by then.
void PostMarkerAndWaitForIt(MailboxReceiver& ioReceiver, const std::string& inMarker, u32 inAtLeast) {
  bool created = false;
  GIPCMessageQueue queue(Session(), ioReceiver.GetPid(), 0, created);
  ASSERT_TRUE(queue.Post(kKind, GBuffer(inMarker.c_str())));
  ASSERT_TRUE(
      WaitUntil([&] { return ioReceiver.GetMessageCount() >= inAtLeast && ioReceiver.GetLastPayload() == inMarker; }));
}

TEST_F(GPPIPCManagerTest, AMessageForAMailboxFullForTheWholeWaitIsNotDeliveredAndNeverArrivesLater) {
  MailboxReceiver receiver(FullMailbox(Reading::kAfterGo));
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const GBuffer payload(std::string(200, 'q').c_str());
  const u32 fullEnd = MailboxEnd(receiver.GetPid());

  const auto start = Clock::now();
  EXPECT_FALSE(mManager->SendToProcess(receiver.GetPid(), kKind, payload))
      << "a message that never got into the mailbox is not delivered";
  EXPECT_GE(Clock::now() - start, FullWait()) << "the full mailbox is tried again for the whole wait";
  EXPECT_EQ(MailboxEnd(receiver.GetPid()), fullEnd);
  EXPECT_TRUE(IsListed(receiver.GetPid())) << "a receiver that runs is not gone";

  // Neither the receiver's late read nor the manager's end brings it: the caller was told it did not arrive.
  receiver.Go();
  GPPIPCManager::ReleaseInstance();
  EXPECT_EQ(GPPIPCManager::GetInstance(), nullptr);
  PostMarkerAndWaitForIt(receiver, "marker", 1);
  EXPECT_EQ(receiver.GetMessageCount(), 1u) << "only the marker arrived";
}

// The receiver reads only after the wait: the message it left unread is taken back at the wait's end, so its
// late read finds nothing, and the caller's second try is the one message it gets.
TEST_F(GPPIPCManagerTest, AMessageLeftUnreadForTheWholeWaitIsTakenBackSoThatATryAgainArrivesOnce) {
  MailboxReceiver receiver({Reading::kAfterGo});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const GBuffer payload("taken back");
  {
    // Another sender's message stays where it is.
    bool created = false;
    GIPCMessageQueue queue(Session(), receiver.GetPid(), 0, created);
    ASSERT_TRUE(queue.PostFrom(1, 99, GBuffer("someone else's")));
  }
  const u32 endBefore = MailboxEnd(receiver.GetPid());

  EXPECT_FALSE(mManager->SendToProcess(receiver.GetPid(), kKind, payload));
  EXPECT_EQ(MailboxEnd(receiver.GetPid()), endBefore) << "the mailbox is as it was before the send";
  EXPECT_TRUE(IsListed(receiver.GetPid()));

  receiver.Go();
  PostMarkerAndWaitForIt(receiver, "marker", 2);
  EXPECT_EQ(receiver.GetMessageCount(), 2u) << "another sender's message and the marker";
  EXPECT_TRUE(mManager->SendToProcess(receiver.GetPid(), kKind, payload));
  ASSERT_TRUE(WaitUntil([&] { return receiver.GetMessageCount() >= 3u; }));
  EXPECT_EQ(receiver.GetLastPayload(), "taken back");
  GPPIPCManager::ReleaseInstance();
  PostMarkerAndWaitForIt(receiver, "second marker", 4);
  EXPECT_EQ(receiver.GetMessageCount(), 4u) << "nothing more came at the manager's end";
}

TEST_F(GPPIPCManagerTest, AFullMailboxThatTheReceiverEmptiesDuringTheWaitGetsTheMessageOnce) {
  MailboxReceiver receiver(FullMailbox(Reading::kAfterGo));
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const GBuffer payload(std::string(200, 'r').c_str());
  // The receiver starts reading once the send has begun (its mailbox shows as pending).
  std::thread reader([&] {
    if (WaitUntil([&] { return receiver.SawPending(); }))
      receiver.Go();
  });

  EXPECT_TRUE(mManager->SendToProcess(receiver.GetPid(), kKind, payload));
  reader.join();
  ASSERT_TRUE(WaitUntil([&] { return receiver.GetMessageCount() > 0; }, std::chrono::milliseconds(1000)));
  EXPECT_EQ(receiver.GetMessageCount(), 1u);
  EXPECT_EQ(receiver.GetLastPayload(), std::string(200, 'r'));

  GPPIPCManager::ReleaseInstance();
  EXPECT_EQ(receiver.GetMessageCount(), 1u) << "a delivered message is not queued as well";
}

TEST_F(GPPIPCManagerTest, AReceiverThatDiesWithItsMailboxFullIsPurgedAndNothingIsQueuedForIt) {
  MailboxReceiver receiver(FullMailbox(Reading::kDieWhenPending));
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const pid_t pid = receiver.GetPid();

  EXPECT_FALSE(mManager->SendToProcess(pid, kKind, GBuffer(std::string(200, 'd').c_str())));
  EXPECT_TRUE(receiver.HasEnded());
  EXPECT_FALSE(IsListed(pid)) << "the gone process's records go at the end of the send";
  // Nothing is left to flush for it: the manager's end opens no mailbox of the dead receiver.
  RemoveMailboxObjects(pid, 0);
  GPPIPCManager::ReleaseInstance();
  EXPECT_FALSE(ObjectExists(MailboxObjectName(pid, 0)));
}

TEST_F(GPPIPCManagerTest, AMessageThatCanNeverFitFailsWith40153AndIsNotQueued) {
  MailboxReceiver receiver({Reading::kAtOnce});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const GBuffer payload(std::string(GIPCMessageQueue::kMaxPayload + 1, 'x').c_str());

  EXPECT_THROWS_CODE(mManager->SendToProcess(receiver.GetPid(), kKind, payload), 40153u);
  EXPECT_TRUE(IsListed(receiver.GetPid())) << "a message that is too large does not mark the receiver as gone";

  GPPIPCManager::ReleaseInstance();
  EXPECT_EQ(MailboxEnd(receiver.GetPid()), GIPCMessageQueue::kFirstRecord);
  EXPECT_EQ(receiver.GetMessageCount(), 0u) << "the release had nothing to flush";
}

TEST_F(GPPIPCManagerTest, TheProbeTellsUnlistedFromDeadFromRunning) {
  MailboxReceiver receiver({Reading::kNever});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const pid_t dead = MakeDeadPid();
  ListMailbox(dead, 0);

  EXPECT_EQ(mManager->ProbeProcess(static_cast<i32>(getpid())), 0);
  EXPECT_EQ(mManager->ProbeProcess(dead), 1);
  EXPECT_EQ(mManager->ProbeProcess(receiver.GetPid()), 2);
  EXPECT_TRUE(IsListed(dead)) << "the probe removes nothing";
  RemoveMailboxObjects(dead, 0);
}

TEST_F(GPPIPCManagerTest, ReceivingHandsTheOwnMailboxesMessagesToTheHandlersOfTheirKind) {
  struct Handler : GPPIPCMessageHandler {
    void HandleMessage(const GIPCMessage& inMessage) override { mPayloads.push_back(ToString(inMessage)); }
    static std::string ToString(const GIPCMessage& inMessage) {
      const GBuffer& payload = inMessage.GetPayload();
      return std::string(reinterpret_cast<const char*>(payload.mData), static_cast<size_t>(payload.mLength));
    }
    std::vector<std::string> mPayloads;
  };
  Handler jobs;
  mManager->AddHandler(kKind, &jobs);
  const i32 own = static_cast<i32>(getpid());
  bool created = false;
  GIPCMessageQueue queue(Session(), own, 0, created);
  ASSERT_TRUE(queue.Post(kKind, GBuffer("first")));
  ASSERT_TRUE(queue.Post(99, GBuffer("no handler")));
  ASSERT_TRUE(queue.Post(kKind, GBuffer("second")));
  ListMailbox(own, 0);

  mManager->ReceiveMessages();
  EXPECT_TRUE(jobs.mPayloads.empty()) << "nothing is read while the mailbox is not pending";

  GIPCDirectory(false, 0).SetPending(own, 0, true);
  mManager->ReceiveMessages();
  EXPECT_EQ(jobs.mPayloads, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(queue.Contains(99, GBuffer("no handler"))) << "the mailbox is emptied";
  RemoveMailboxObjects(own, 0);
}

class GPPIPCManagerInstance : public ManagerTest {};

TEST_F(GPPIPCManagerInstance, IsMadeByTheFirstCreateAndDeletedByTheLastRelease) {
  GPPIPCManager::ReleaseInstance();  // nothing to release: the count stays at 0
  GPPIPCManager::CreateInstance();
  GPPIPCManager* first = GPPIPCManager::GetInstance();
  ASSERT_NE(first, nullptr);
  GPPIPCManager::CreateInstance();
  EXPECT_EQ(GPPIPCManager::GetInstance(), first);
  GPPIPCManager::ReleaseInstance();
  EXPECT_EQ(GPPIPCManager::GetInstance(), first);
  GPPIPCManager::ReleaseInstance();
  EXPECT_EQ(GPPIPCManager::GetInstance(), nullptr);
  GPPIPCManager::CreateInstance();
  EXPECT_NE(GPPIPCManager::GetInstance(), nullptr);
  GPPIPCManager::ReleaseInstance();
}

}  // namespace
