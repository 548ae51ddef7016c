// Tests of the PrinterProcessor executable in child processes against the link's mailboxes and mailbox
// directory (what it lists, how it reads, what it logs and what it leaves behind) and against the link's job
// sender, which must find it, deliver to it and give up on it as on a Printer Processor. They use the system's
// directory "GIPC_PP" and run one at a time.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestFiles.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCTimings.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/GPPJob.h"
#include "pplink/GPPJobSender.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/LockHolder.h"
#include "pplink/testing/Notice.h"
#include "pplink/testing/OtherUser.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestText.h"
#include "testing/WaitUntil.h"

namespace {

using namespace ppstandin_test;
using namespace testsupport;
using ipctest::MailboxObjectName;
using ipctest::ObjectExists;

constexpr u32 kJobKind = 145;
constexpr i32 kMostMailboxes = 4;

// The job of the user designer for /tmp/Doc.pdf and the Sendricor Proof, as the link sends it.
const std::string kJobText =
    "#BEGINDICT\r\"UserName\" \"designer\"\r\"CopyCount\" \"1\"\r\"PrinterName\" \"Proof\"\r\"PrinterID\" \"\"\r"
    "\"JobPath\" \"/tmp/Doc.pdf\"\r\"PortName\" \"10987\"\r#ENDDICT\r";

// Holds the directory open for the whole test, as a sender's IPC manager does (a directory whose only other user
// has died would otherwise be swept away by the next open). Takes the records and mailboxes of every stand-in
// the test started out of the system when the test ends, whatever state the stand-in left them in.
class PrinterProcessorIPC : public ::testing::Test {
protected:
  void SetUp() override { mDirectory = std::make_unique<GIPCDirectory>(false, 0); }

  void TearDown() override {
    mStandins.clear();
    for (pid_t pid : mPids) {
      mDirectory->RemoveProcess(pid);
      for (i32 number = 0; number < kMostMailboxes; ++number)
        ipctest::RemoveMailboxObjects(pid, number);
    }
    mDirectory.reset();
  }

  // The mailbox numbers the directory lists for inPid.
  std::vector<i32> ListedMailboxes(pid_t inPid) const {
    i32 session = 0;
    GArray<i32> queues;
    mDirectory->FindQueues(inPid, session, queues);
    std::vector<i32> numbers;
    for (i32 i = 0; i < queues.mCount; ++i)
      numbers.push_back(queues[i]);
    return numbers;
  }

  // A stand-in logging to the test's log with the further options; the test fails when it does not get ready.
  StandinProcess& Start(std::vector<std::string> inOptions = {}, const std::string& inLog = std::string()) {
    inOptions.insert(inOptions.begin(), {"--log", inLog.empty() ? mLog : inLog});
    mStandins.push_back(std::make_unique<StandinProcess>(inOptions));
    StandinProcess& standin = *mStandins.back();
    mPids.push_back(standin.GetPid());
    EXPECT_TRUE(standin.WaitReady()) << "the stand-in did not list its mailboxes";
    return standin;
  }

  // Posts the message into mailbox inNumber of inPid as a sender does and waits until it has been taken out.
  static bool Deliver(pid_t inPid, i32 inNumber, u32 inKind, const std::string& inPayload) {
    GIPCMessageQueue mailbox(-1, inPid, inNumber);
    if (!mailbox.Post(inKind, BytesBuffer(inPayload)))
      return false;
    return WaitUntil([&] { return !mailbox.Contains(inKind, BytesBuffer(inPayload)); }, milliseconds(20000));
  }

  std::unique_ptr<GIPCDirectory> mDirectory;
  TemporaryFolder mFolder{"ppstandin"};
  std::string mLog = mFolder.File("jobs.log");
  std::vector<std::unique_ptr<StandinProcess>> mStandins;
  std::vector<pid_t> mPids;
};

TEST_F(PrinterProcessorIPC, JobArrivesInTheLogWithItsExactBytes) {
  const pid_t pid = Start().GetPid();
  ASSERT_EQ(ListedMailboxes(pid), std::vector<i32>{0});
  ASSERT_TRUE(Deliver(pid, 0, kJobKind, kJobText));
  ASSERT_TRUE(WaitForRecords(mLog, 1));
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].mKind, kJobKind);
  EXPECT_EQ(records[0].mMailbox, 0);
  EXPECT_EQ(records[0].mSender, static_cast<u32>(getpid()));
  EXPECT_EQ(records[0].mBytes, kJobText);
  EXPECT_EQ(records[0].mError, "");
  EXPECT_EQ(records[0].mFields.size(), 6u);
}

TEST_F(PrinterProcessorIPC, ListsAndReadsAsManyMailboxesAsAskedFor) {
  const pid_t none = Start({"--mailboxes", "0"}).GetPid();
  const pid_t two = Start({"--mailboxes", "2"}).GetPid();
  EXPECT_TRUE(ListedMailboxes(none).empty());
  ASSERT_EQ(ListedMailboxes(two), (std::vector<i32>{0, 1}));
  ASSERT_TRUE(Deliver(two, 1, kJobKind, kJobText));
  ASSERT_TRUE(Deliver(two, 0, 7, "second"));
  ASSERT_TRUE(WaitForRecords(mLog, 2));
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].mMailbox, 1);
  EXPECT_EQ(records[0].mBytes, kJobText);
  EXPECT_EQ(records[1].mMailbox, 0);
  EXPECT_EQ(records[1].mKind, 7u);
  EXPECT_EQ(records[1].mBytes, "second");
}

TEST_F(PrinterProcessorIPC, LateReaderLeavesMessagesForItsDelay) {
  const pid_t pid = Start({"--read-late", "300"}).GetPid();
  const auto posted = std::chrono::steady_clock::now();
  ASSERT_TRUE(Deliver(pid, 0, kJobKind, kJobText));
  EXPECT_GE(std::chrono::steady_clock::now() - posted, milliseconds(300));
  ASSERT_TRUE(WaitForRecords(mLog, 1));
}

TEST_F(PrinterProcessorIPC, ReaderOnSignalReadsOnceSignalled) {
  StandinProcess& standin = Start({"--read-on-signal"});
  GIPCMessageQueue mailbox(-1, standin.GetPid(), 0);
  ASSERT_TRUE(mailbox.Post(kJobKind, BytesBuffer(kJobText)));
  standin.Signal(SIGUSR1);
  ASSERT_TRUE(WaitUntil([&] { return !mailbox.Contains(kJobKind, BytesBuffer(kJobText)); }, milliseconds(20000)));
  ASSERT_TRUE(WaitForRecords(mLog, 1));
}

TEST_F(PrinterProcessorIPC, PrefillLeavesExactlyTheRoomAskedFor) {
  // 32700 bytes taken of 32760: room for a message of 40 payload bytes, not of 41.
  const pid_t pid = Start({"--prefill", "32700", "--never-read"}).GetPid();
  GIPCMessageQueue mailbox(-1, pid, 0);
  EXPECT_FALSE(mailbox.Post(kJobKind, BytesBuffer(std::string(41, 'a'))));
  EXPECT_TRUE(mailbox.Post(kJobKind, BytesBuffer(std::string(40, 'a'))));
}

TEST_F(PrinterProcessorIPC, EndingRightAfterListingLeavesWhatACrashLeaves) {
  StandinProcess& standin = Start({"--exit-after-listing", "--mailboxes", "2"});
  const pid_t pid = standin.GetPid();
  ASSERT_EQ(standin.Wait(), 0);
  EXPECT_EQ(ListedMailboxes(pid), (std::vector<i32>{0, 1}));
  EXPECT_TRUE(ObjectExists(MailboxObjectName(pid, 0)));
  EXPECT_TRUE(ObjectExists(MailboxObjectName(pid, 1)));
}

TEST_F(PrinterProcessorIPC, StopLogsWhatIsLeftAndRemovesRecordsAndMailboxes) {
  StandinProcess& standin = Start({"--mailboxes", "2", "--read-on-signal"});
  const pid_t pid = standin.GetPid();
  {
    GIPCMessageQueue mailbox(-1, pid, 1);
    ASSERT_TRUE(mailbox.Post(7, BytesBuffer("left over")));
  }
  ASSERT_EQ(standin.Stop(), 0);
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].mMailbox, 1);
  EXPECT_EQ(records[0].mBytes, "left over");
  EXPECT_TRUE(ListedMailboxes(pid).empty());
  EXPECT_FALSE(ObjectExists(MailboxObjectName(pid, 0)));
  EXPECT_FALSE(ObjectExists(MailboxObjectName(pid, 1)));
}

TEST_F(PrinterProcessorIPC, RecordsTheLogRefusesGoToStandardError) {
  const std::string errors = mFolder.File("stderr");
  mStandins.push_back(std::make_unique<StandinProcess>(std::vector<std::string>{"--log", "/dev/full"}, "", errors));
  StandinProcess& standin = *mStandins.back();
  mPids.push_back(standin.GetPid());
  ASSERT_TRUE(standin.WaitReady());
  ASSERT_TRUE(Deliver(standin.GetPid(), 0, 7, "abc"));
  ASSERT_EQ(standin.Stop(), 0);
  const std::string text = ReadFile(errors);
  EXPECT_NE(text.find("\"bytes\":\"616263\"}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("error 40074"), std::string::npos) << text;
}

TEST_F(PrinterProcessorIPC, StandinWhoseStarterEndsEndsToo) {
  // A go-between process starts the stand-in, passes its pid on and ends without stopping it.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ChildProcess between([&] {
    auto* standin = new StandinProcess({"--log", mLog});
    const pid_t pid = standin->WaitReady() ? standin->GetPid() : -1;
    return write(fds[1], &pid, sizeof pid) == sizeof pid ? 0 : 1;
  });
  pid_t pid = -1;
  ASSERT_EQ(read(fds[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
  close(fds[0]);
  close(fds[1]);
  between.Wait();
  ASSERT_GT(pid, 0);
  mPids.push_back(pid);
  // Its clean end: records out of the directory, mailbox closed (whoever reaps it).
  EXPECT_TRUE(WaitUntil([&] { return ListedMailboxes(pid).empty() && !ObjectExists(MailboxObjectName(pid, 0)); },
                        milliseconds(20000)));
}

// The sending side's IPC manager, as the plug-in's module starts it, for each test.
class PrinterProcessorSend : public PrinterProcessorIPC {
protected:
  void SetUp() override {
    PrinterProcessorIPC::SetUp();
    GPPIPCManager::CreateInstance();
  }
  void TearDown() override {
    while (GPPIPCManager::GetInstance() != nullptr)
      GPPIPCManager::ReleaseInstance();
    PrinterProcessorIPC::TearDown();
  }

  // Submits the job of the user designer for inPath (/tmp/Doc.pdf) and the Sendricor Proof.
  static bool Send() { return Submit("/tmp/Doc.pdf") == GPPIPCManager::Delivery::kDelivered; }
  static GPPIPCManager::Delivery Submit(const std::string& inPath) {
    const GPPJob job(GString("designer"), GPathName(inPath.c_str()), GString("Proof"), GString("10987"), 1, GString());
    GPPJobSender sender(&job);
    return sender.Submit();
  }

  // The jobs for inPath in the test's log.
  size_t JobCount(const std::string& inPath) const {
    size_t count = 0;
    for (const LogRecord& record : ReadLog(mLog)) {
      for (const auto& [key, value] : record.mFields)
        count += record.mKind == kJobKind && key == "JobPath" && value == inPath ? 1 : 0;
    }
    return count;
  }
};

// The end offset of mailbox 0 of inPid, read past the link.
u32 MailboxEnd(pid_t inPid) { return ipctest::ReadObjectWord(MailboxObjectName(inPid, 0), 4108 + 4); }

TEST_F(PrinterProcessorSend, JobSentByTheLinkArrivesWithItsExactBytes) {
  Start();
  ASSERT_TRUE(Send());
  ASSERT_TRUE(WaitForRecords(mLog, 1));
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].mKind, kJobKind);
  EXPECT_EQ(records[0].mSender, static_cast<u32>(getpid()));
  EXPECT_EQ(records[0].mBytes, kJobText);
  EXPECT_EQ(records[0].mBytes.size(), 139u);
}

TEST_F(PrinterProcessorSend, EveryPrinterProcessorGetsTheJobInEachListedMailbox) {
  const std::string none = mFolder.File("none.log");
  Start({"--mailboxes", "0"}, none);
  Start({"--mailboxes", "2"});
  ASSERT_TRUE(Send());
  ASSERT_TRUE(WaitForRecords(mLog, 2));
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].mMailbox + records[1].mMailbox, 1);
  EXPECT_EQ(records[0].mBytes, kJobText);
  EXPECT_EQ(records[1].mBytes, kJobText);
  // Send waits for each receiver, so nothing can still be on its way to the one without a mailbox.
  EXPECT_TRUE(ReadLog(none).empty());
}

TEST_F(PrinterProcessorSend, PrinterProcessorListingNoMailboxGetsNothing) {
  Start({"--mailboxes", "0"});
  EXPECT_FALSE(Send());
  EXPECT_TRUE(ReadLog(mLog).empty());
}

TEST_F(PrinterProcessorSend, ReceiverThatNeverReadsIsLeftNoJobReportedAsNotSent) {
  const pid_t pid = Start({"--never-read"}).GetPid();
  // A job left unread for the link's whole wait is not delivered, and is taken back out of the mailbox.
  EXPECT_FALSE(Send());
  GIPCMessageQueue mailbox(-1, pid, 0);
  EXPECT_FALSE(mailbox.Contains(kJobKind, BytesBuffer(kJobText)));
}

// The mailbox stays full for the link's whole wait, so the job is reported as not sent; the user tries again once
// the Printer Processor has read: it gets the job once, neither from its own read nor at the manager's end.
TEST_F(PrinterProcessorSend, FullMailboxNeverGetsAJobReportedAsNotSentSoATryAgainArrivesOnce) {
  StandinProcess& standin = Start({"--prefill", "32700", "--read-on-signal"});
  ASSERT_FALSE(Send());
  standin.Signal(SIGUSR1);
  ASSERT_TRUE(WaitForRecords(mLog, 1));
  ASSERT_TRUE(Send());
  GPPIPCManager::ReleaseInstance();
  ASSERT_EQ(standin.Stop(), 0);
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].mKind, 1u);
  EXPECT_EQ(records[0].mBytes.size(), 32700u - 20u);
  EXPECT_EQ(records[1].mBytes, kJobText);
}

// A live process holds the Printer Processor's mailbox lock past the link's limit in the middle of the wait.
// Freed before the sender's take-back gives up, the job is taken back (not sent, and not in the log when the
// Printer Processor reads); held past that too, the job is told as one that may still arrive, and it does. Either
// way the Printer Processor stays listed, and later sends reach it once, from this process and from a fresh one.
struct HeldLockRow {
  const char* name;
  bool heldUntilTheSendReturned;
  GPPIPCManager::Delivery delivery;
  size_t arrivedUnasked;
};

class PrinterProcessorHeldLock : public PrinterProcessorSend, public ::testing::WithParamInterface<HeldLockRow> {};

TEST_P(PrinterProcessorHeldLock, TheJobIsTakenBackOrToldAsMayArriveAndLaterSendsReachTheReceiver) {
  const HeldLockRow& row = GetParam();
  StandinProcess& standin = Start({"--read-on-signal"});
  const pid_t pid = standin.GetPid();
  // A sender process that starts now, before anything of this test's sends, and sends when told.
  ipctest::Notice go;
  ChildProcess fresh([&] {
    if (!go.WaitFor())
      return 2;
    return Submit("/tmp/Third.pdf") == GPPIPCManager::Delivery::kDelivered ? 0 : 1;
  });
  ipctest::LockHolder holder("P" + std::to_string(pid) + "MQ0");
  ASSERT_TRUE(holder.WaitAttached());
  // Once the job is in the mailbox the lock is taken: for half the limit longer than the sender's next check
  // waits for it (the check fails, the take-back gets the lock), or until the send has returned.
  const milliseconds hold = row.heldUntilTheSendReturned ? milliseconds(0) : GIPCTimings::Get().mHoldLimit * 3 / 2;
  std::thread taker([&] {
    if (WaitUntil([&] { return MailboxEnd(pid) > GIPCMessageQueue::kFirstRecord; }))
      holder.Take(hold);
  });
  const GPPIPCManager::Delivery delivery = Submit("/tmp/Doc.pdf");
  taker.join();
  EXPECT_TRUE(row.heldUntilTheSendReturned ? holder.Free() : holder.WaitFreed());
  EXPECT_EQ(delivery, row.delivery);
  EXPECT_EQ(ListedMailboxes(pid), std::vector<i32>{0}) << "a lock that timed out leaves a running receiver listed";

  // The Printer Processor reads now: what the send left in its mailbox is logged before the marker.
  standin.Signal(SIGUSR1);
  ASSERT_TRUE(Deliver(pid, 0, 7, "marker"));
  ASSERT_TRUE(WaitForRecords(mLog, row.arrivedUnasked + 1));
  EXPECT_EQ(JobCount("/tmp/Doc.pdf"), row.arrivedUnasked);
  // Told that it was not sent, the user tries again.
  if (row.arrivedUnasked == 0) {
    EXPECT_EQ(Submit("/tmp/Doc.pdf"), GPPIPCManager::Delivery::kDelivered);
  }
  EXPECT_EQ(Submit("/tmp/Second.pdf"), GPPIPCManager::Delivery::kDelivered);
  go.Send();
  EXPECT_EQ(fresh.Wait(), 0) << "1: the fresh sender's job was not delivered";
  EXPECT_EQ(ListedMailboxes(pid), std::vector<i32>{0});
  ASSERT_EQ(standin.Stop(), 0);
  EXPECT_EQ(JobCount("/tmp/Doc.pdf"), 1u) << "the job arrives once";
  EXPECT_EQ(JobCount("/tmp/Second.pdf"), 1u);
  EXPECT_EQ(JobCount("/tmp/Third.pdf"), 1u);
}

const HeldLockRow kHeldLockRows[] = {
    {"FreedBeforeTheTakeBack", false, GPPIPCManager::Delivery::kNotDelivered, 0},
    {"HeldPastTheTakeBack", true, GPPIPCManager::Delivery::kMayArrive, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, PrinterProcessorHeldLock, ::testing::ValuesIn(kHeldLockRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Two senders (two hosts) submit the same job, the second while the first's is in the mailbox, to a Printer
// Processor that never reads: each takes its own job back at the end of its wait, and neither counts the other's
// take-back as a delivery.
TEST_F(PrinterProcessorSend, TwoSendersOfOneJobToAReceiverThatNeverReadsAreBothToldNotSent) {
  const pid_t pid = Start({"--never-read"}).GetPid();
  ChildProcess first([] { return Send() ? 1 : 0; });
  ASSERT_TRUE(WaitUntil([&] { return MailboxEnd(pid) > GIPCMessageQueue::kFirstRecord; }));
  ChildProcess second([] { return Send() ? 1 : 0; });
  EXPECT_EQ(first.Wait(), 0) << "1: the first sender was told its job was delivered";
  EXPECT_EQ(second.Wait(), 0) << "1: the second sender was told its job was delivered";
  EXPECT_EQ(MailboxEnd(pid), GIPCMessageQueue::kFirstRecord) << "a job stayed in the mailbox";
}

TEST_F(PrinterProcessorSend, PrinterProcessorEndedRightAfterListingIsPurgedAsDead) {
  StandinProcess& standin = Start({"--exit-after-listing"});
  const pid_t pid = standin.GetPid();
  ASSERT_EQ(standin.Wait(), 0);
  GPPIPCManager& manager = *GPPIPCManager::GetInstance();
  EXPECT_EQ(manager.ProbeProcess(pid), 1);
  EXPECT_FALSE(Send());
  // A message posted anyway is never taken out: the process is marked as gone and its records removed.
  EXPECT_FALSE(manager.SendToProcess(pid, kJobKind, BytesBuffer(kJobText)));
  EXPECT_TRUE(ListedMailboxes(pid).empty());
}

// A Printer Processor killed with SIGKILL leaves its mailboxes and its attachment to the directory behind; run
// with --remove-left-by, the stand-in removes them, and the directory too once no running process is attached
// to it. Nothing else here holds the directory open.
class PrinterProcessorLeftObjects : public ipctest::ManagerTest {
protected:
  void TearDown() override {
    for (pid_t pid : mKilled) {
      for (i32 number = 0; number < kMostMailboxes; ++number)
        ipctest::RemoveMailboxObjects(pid, number);
    }
    ManagerTest::TearDown();
  }

  // A stand-in with inMailboxes mailboxes, killed with SIGKILL once it has listed them.
  pid_t StartAndKill(const std::string& inMailboxes) {
    StandinProcess standin({"--log", mFolder.File("jobs.log"), "--mailboxes", inMailboxes});
    EXPECT_TRUE(standin.WaitReady());
    const pid_t pid = standin.GetPid();
    mKilled.push_back(pid);
    standin.Signal(SIGKILL);
    standin.Wait();
    return pid;
  }

  // The stand-in run with --remove-left-by for each pid: its exit code and its standard output.
  static std::pair<int, std::string> RemoveLeftBy(const std::vector<pid_t>& inPids) {
    std::string command = PRINTER_PROCESSOR_PATH;
    for (pid_t pid : inPids)
      command += " --remove-left-by " + std::to_string(pid);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
      return {-1, std::string()};
    std::string output;
    char chunk[4096];
    for (size_t read; (read = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
      output.append(chunk, read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  TemporaryFolder mFolder{"ppstandin"};
  std::vector<pid_t> mKilled;
};

TEST_F(PrinterProcessorLeftObjects, AKilledOnesObjectsAndTheDirectoryAreRemoved) {
  // What other ended processes left is not this test's to remove.
  const std::set<std::string> before = ipctest::LeftLinkObjects();
  const pid_t pid = StartAndKill("2");
  ASSERT_TRUE(ObjectExists(MailboxObjectName(pid, 1)));
  ASSERT_TRUE(ObjectExists("/VorShLGIPC_PP"));
  const auto [code, output] = RemoveLeftBy({pid});
  EXPECT_EQ(code, 0) << output;
  const std::string p = "P" + std::to_string(pid);
  EXPECT_EQ(output, "removed VorShDGIPC_PP\nremoved VorShLGIPC_PP\nremoved VorShD" + p + "MQ0\nremoved VorShL" + p +
                        "MQ0\nremoved VorShD" + p + "MQ1\nremoved VorShL" + p + "MQ1\n");
  EXPECT_EQ(ipctest::LinkObjectsLeftSince(before), std::set<std::string>());
  // Nothing is left to remove a second time.
  EXPECT_EQ(RemoveLeftBy({pid}), std::make_pair(0, std::string()));
}

// Lock objects without their data, left for a process that has ended: this user's goes, another user's stays
// and is named as left, also when the removal runs as root (which the sticky /dev/shm would let unlink it).
TEST_F(PrinterProcessorLeftObjects, AnotherUsersLockObjectIsLeftAndNamed) {
  if (!ipctest::CanActAsOtherUser())
    GTEST_SKIP() << ipctest::kNeedsRoot;
  const pid_t dead = MakeDeadPid();
  mKilled.push_back(dead);
  const std::string p = "P" + std::to_string(dead);
  std::vector<u8> lock = ipctest::Join(
      {ipctest::Bytes(0x4D555458), ipctest::Bytes(1), ipctest::Bytes(1), ipctest::Bytes(0), ipctest::Bytes(0)});
  lock.resize(80, 0);
  for (const std::string& name : {std::string("/VorShLGIPC_PP"), "/VorShL" + p + "MQ0", "/VorShL" + p + "MQ1"})
    ipctest::WriteObject(name, lock);
  ipctest::GiveObject("/VorShLGIPC_PP", ipctest::kOtherUser, 0600);
  ipctest::GiveObject("/VorShL" + p + "MQ0", ipctest::kOtherUser, 0600);

  const auto [code, output] = RemoveLeftBy({dead});
  EXPECT_EQ(code, 3) << output;
  EXPECT_EQ(output, "removed VorShL" + p + "MQ1\nleft VorShLGIPC_PP\nleft VorShL" + p + "MQ0\n");
  for (const std::string& name : {std::string("/VorShLGIPC_PP"), "/VorShL" + p + "MQ0"}) {
    EXPECT_EQ(ipctest::ReadObject(name), lock) << name;
    EXPECT_EQ(ipctest::ObjectOwner(name), ipctest::kOtherUser) << name;
  }
}

// A Printer Processor starts while the directory has no data object yet and its lock object is held by a process
// that is making the directory (attached to the lock, not yet on to the data): the starting one has attached to
// the lock object and waits for it. A removal run meanwhile must not leave it on a lock object that has lost
// its name, which every process that comes later would make anew beside it.
TEST_F(PrinterProcessorLeftObjects, ALockObjectWhoseDataIsStillToComeIsNotTakenFromUnderItsUsers) {
  ipctest::LockHolder maker("GIPC_PP");
  ASSERT_TRUE(maker.WaitAttached());
  ASSERT_TRUE(maker.Take());
  StandinProcess starting({"--log", mFolder.File("jobs.log")});
  ASSERT_TRUE(WaitUntil([] { return ipctest::ReadObjectWord("/VorShLGIPC_PP", 8) == 2; }))
      << "the starting Printer Processor did not attach to the lock object";
  const pid_t dead = MakeDeadPid();
  std::thread removal([&] { RemoveLeftBy({dead}); });
  // The removal is given the time to do what it would while the lock is held.
  WaitUntil([] { return !ObjectExists("/VorShLGIPC_PP"); }, milliseconds(300));
  ASSERT_TRUE(maker.Free());
  EXPECT_TRUE(starting.WaitReady());
  removal.join();

  EXPECT_TRUE(ObjectExists("/VorShLGIPC_PP"));
  std::string maps = ReadFile("/proc/" + std::to_string(starting.GetPid()) + "/maps");
  EXPECT_EQ(maps.find("/dev/shm/VorShLGIPC_PP (deleted)"), std::string::npos)
      << "the Printer Processor uses a lock object that no other process can find";
  EXPECT_NE(maps.find("/dev/shm/VorShLGIPC_PP"), std::string::npos);
  EXPECT_EQ(starting.Stop(), 0);
}

TEST_F(PrinterProcessorLeftObjects, WhatARunningPrinterProcessorUsesStays) {
  StandinProcess running({"--log", mFolder.File("running.log")});
  ASSERT_TRUE(running.WaitReady());
  const pid_t killed = StartAndKill("1");
  const auto [code, output] = RemoveLeftBy({killed, running.GetPid()});
  EXPECT_EQ(code, 0) << output;
  const std::string block = "P" + std::to_string(killed) + "MQ0";
  EXPECT_EQ(output, "removed VorShD" + block + "\nremoved VorShL" + block + "\n");
  // The running one keeps its mailbox and its record; the directory stays for it.
  EXPECT_TRUE(ObjectExists(MailboxObjectName(running.GetPid(), 0)));
  EXPECT_TRUE(ObjectExists("/VorShDGIPC_PP"));
  EXPECT_TRUE(ObjectExists("/VorShLGIPC_PP"));
  GIPCDirectory directory(false, 0);
  EXPECT_TRUE(directory.HasProcess(running.GetPid()));
  EXPECT_FALSE(directory.HasProcess(killed));
  EXPECT_EQ(running.Stop(), 0);
}

}  // namespace
