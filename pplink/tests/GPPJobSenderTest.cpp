// Tests of job submission to the processes named "PrinterProcessor", played by forked children.
#include "pplink/GPPJobSender.h"

#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GSessionInfo.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/GPPJob.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/MailboxReceiver.h"
#include "pplink/testing/ReceiverSide.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"

namespace {

using namespace ipctest;
using namespace testsupport;

const char kExampleText[] =
    "#BEGINDICT\r\"UserName\" \"designer\"\r\"CopyCount\" \"1\"\r\"PrinterName\" \"Proof\"\r\"PrinterID\" \"\"\r"
    "\"JobPath\" \"/tmp/Doc.pdf\"\r\"PortName\" \"10987\"\r#ENDDICT\r";

ReceiverOptions PrinterProcessor(Reading inReading, bool inListMailbox = true) {
  ReceiverOptions options;
  options.mReading = inReading;
  options.mListMailbox = inListMailbox;
  options.mNamedPrinterProcessor = true;
  return options;
}

class GPPJobSenderTest : public ManagerTest {
protected:
  void SetUp() override {
    ManagerTest::SetUp();
    mJob.reset(
        new GPPJob(GString("designer"), GPathName("/tmp/Doc.pdf"), GString("Proof"), GString("10987"), 1, GString("")));
  }

  std::unique_ptr<GPPJob> mJob;
};

TEST_F(GPPJobSenderTest, WithoutAManagerNothingIsSent) {
  MailboxReceiver receiver(PrinterProcessor(Reading::kAtOnce));
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  ASSERT_EQ(GPPIPCManager::GetInstance(), nullptr);

  EXPECT_FALSE(GPPJobSender(mJob.get()).Send());
  EXPECT_EQ(receiver.GetMessageCount(), 0u);
}

TEST_F(GPPJobSenderTest, AListedProcessOfAnotherNameGetsNothing) {
  GPPIPCManager::CreateInstance();
  MailboxReceiver receiver({Reading::kAtOnce});
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();

  EXPECT_FALSE(GPPJobSender(mJob.get()).Send());
  EXPECT_EQ(receiver.GetMessageCount(), 0u);
}

TEST_F(GPPJobSenderTest, OfTwoPrinterProcessorsTheOneListingAMailboxGetsTheJobText) {
  GPPIPCManager::CreateInstance();
  MailboxReceiver unlisted(PrinterProcessor(Reading::kAtOnce, false));
  MailboxReceiver listed(PrinterProcessor(Reading::kAtOnce));
  ASSERT_TRUE(unlisted.WaitReady()) << "exit code " << unlisted.GetExitCode();
  ASSERT_TRUE(listed.WaitReady()) << "exit code " << listed.GetExitCode();

  EXPECT_TRUE(GPPJobSender(mJob.get()).Send());

  EXPECT_EQ(unlisted.GetMessageCount(), 0u);
  ASSERT_EQ(listed.GetMessageCount(), 1u);
  EXPECT_EQ(listed.GetLastKind(), 145u);
  EXPECT_EQ(listed.GetLastPayload(), kExampleText);
}

TEST_F(GPPJobSenderTest, APrinterProcessorThatDiesBeforeReadingIsNotCountedAsHavingTheJob) {
  GPPIPCManager::CreateInstance();
  MailboxReceiver receiver(PrinterProcessor(Reading::kDieWhenPending));
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();

  EXPECT_FALSE(GPPJobSender(mJob.get()).Send());
  EXPECT_TRUE(receiver.HasEnded());
}

// The name of a running Printer Processor's mailbox comes to name an object shorter than its header (its own
// object stays mapped in the receiver). That object is not the creator's unfinished work to take over: it is
// left exactly as it is, and since the job cannot reach the mailbox it is not counted as sent.
TEST_F(GPPJobSenderTest, APrinterProcessorWhoseMailboxIsDamagedIsNotCountedAsHavingTheJob) {
  GPPIPCManager::CreateInstance();
  MailboxReceiver receiver(PrinterProcessor(Reading::kAtOnce));
  ASSERT_TRUE(receiver.WaitReady()) << "exit code " << receiver.GetExitCode();
  const std::string data = "/VorShDP" + std::to_string(receiver.GetPid()) + "MQ0";
  shm_unlink(data.c_str());
  const std::vector<u8> damaged(100, 0);
  WriteObject(data, damaged);
  const u64 inode = ObjectInode(data);

  EXPECT_FALSE(GPPJobSender(mJob.get()).Send());
  EXPECT_EQ(ObjectInode(data), inode);
  EXPECT_EQ(ReadObject(data), damaged);
  EXPECT_EQ(receiver.GetMessageCount(), 0u);
}

TEST_F(GPPJobSenderTest, TheSendersOwnProcessIsLeftOutEvenWhenNamedPrinterProcessor) {
  // A child that is itself a listed "PrinterProcessor" with a mailbox sends: were it not left out, it would
  // post into its own mailbox, which nobody reads.
  ChildProcess child([this] {
    const i32 own = static_cast<i32>(getpid());
    if (!TakeCommandName("PrinterProcessor"))
      return 3;
    GPPIPCManager::CreateInstance();
    bool created = false;
    GIPCMessageQueue queue(GSessionInfo::GetInstance()->GetSessionID(), own, 0, created);
    ListMailbox(own, 0);
    const bool sent = GPPJobSender(mJob.get()).Send();
    const bool untouched = queue.GetUserSize() > 0 && !queue.Contains(145, GBuffer(kExampleText));
    GPPIPCManager::ReleaseInstance();
    return sent ? 1 : untouched ? 0 : 2;
  });
  const pid_t pid = child.GetPid();
  const int code = child.Wait();
  RemoveMailboxObjects(pid, 0);
  EXPECT_EQ(code, 0) << "1: it sent to itself; 2: its own mailbox got the job; 3: it could not take the name";
}

}  // namespace
