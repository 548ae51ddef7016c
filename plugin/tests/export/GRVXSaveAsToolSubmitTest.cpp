// The export workflow end to end: after a successful save the tool submits the PDF, and a file package as its
// path or its "file" URL, to a running stand-in Printer Processor through the system's mailbox directory
// "GIPC_PP" (so these tests run one at a time); the jobs are logged with their exact job paths.
#include "plugin/GRVXSaveAsTool.h"

#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestFiles.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "export/SaveAsTestSupport.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GRVXFeatureSet.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPCTimings.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/testing/LockHolder.h"
#include "pplink/testing/SharedObjects.h"
#include "pplink/testing/ShortWaits.h"
#include "support/PluginEnvironment.h"
#include "support/SendricorTest.h"
#include "testing/TestText.h"
#include "testing/WaitUntil.h"

namespace {

using namespace plugintest;
using namespace ppstandin_test;
using testsupport::Utf8;

// Sendricors "Proof" (no package), "Plain" and "Linked" (a package asked for, cache numbers 637639 and 637640)
// and a running stand-in Printer Processor that logs its jobs; the client's manager made.
class GRVXSaveAsToolSubmitTest : public SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    mLog = Native("jobs.log");
    GIPCModule::Init();
    ipctest::RemoveDirectoryObjects();
    GCSPUBuiltInStrings::Register();
    WriteFile("presets/Proof.joboptions", "<< /Proof true >> setdistillerparams");
    MakeSendricors(Sendricor("Proof", "") +
                   Sendricor("Plain", "Package.CacheNumber = 637639\nPackage.Setting.IncludeFilePackage = true\n") +
                   Sendricor("Linked", "Package.CacheNumber = 637640\nPackage.Setting.IncludeFilePackage = true\n"));
    mAction.mMakePackage = true;
  }

  void TearDown() override {
    while (GPPIPCManager::GetInstance() != nullptr)
      GPPIPCManager::ReleaseInstance();
    ipctest::RemoveDirectoryObjects();
    GIPCModule::Terminate();
    SendricorTest::TearDown();
  }

  std::string Sendricor(const std::string& inName, const std::string& inPackage) const {
    return "[" + inName + "]\nIsPlugin = true\nPackage.PrinterFile = " + Native("presets/Proof.joboptions") + "\n" +
           inPackage;
  }

  // The job paths of the Sendricor's jobs in the log, once it holds inCount records.
  std::vector<std::string> JobPaths(size_t inCount, const std::string& inPrinter) {
    std::vector<std::string> paths;
    EXPECT_TRUE(WaitForRecords(mLog, inCount));
    for (const LogRecord& record : ReadLog(mLog)) {
      EXPECT_EQ(record.mKind, 145u);
      const std::map<std::string, std::string> fields(record.mFields.begin(), record.mFields.end());
      if (fields.count("PrinterName") != 0 && fields.at("PrinterName") == inPrinter)
        paths.push_back(fields.at("JobPath"));
    }
    return paths;
  }

  std::string mLog;
  TestSaveAsAction mAction;
  GRVXFeatureSet mFeatures;
  GRVXSaveAsTool mTool{mAction, mFeatures};
  ScopedRecordingSink mSink;
};

TEST_F(GRVXSaveAsToolSubmitTest, ThePrinterProcessorGetsThePDFAndThePackage) {
  StandinProcess standin({"--log", mLog}, HomePath());
  ASSERT_TRUE(standin.WaitReady());
  GPPIPCManager::CreateInstance();

  mTool.SetSendricor(GString("Proof"));
  ASSERT_EQ(mTool.Send(), 0);
  const std::string proofPDF = Utf8(mAction.GetOutputPDFPath().GetPOSIXPath());
  EXPECT_EQ(JobPaths(1, "Proof"), std::vector<std::string>{proofPDF});

  mTool.SetSendricor(GString("Plain"));
  ASSERT_EQ(mTool.Send(), 0);
  const std::string plainPDF = Utf8(mAction.GetOutputPDFPath().GetPOSIXPath());
  const std::string plainPackage = Utf8(mAction.GetPackagePath().GetPOSIXPath());
  EXPECT_EQ(plainPackage, Utf8(mAction.GetOutputPDFPath().GetParent().GetPOSIXPath()) + "/Package.idpkg");
  EXPECT_EQ(JobPaths(3, "Plain"), (std::vector<std::string>{plainPDF, plainPackage}));

  mTool.SetSendricor(GString("Linked"));
  ASSERT_EQ(mTool.Send(), 0);
  const std::string linkedPDF = Utf8(mAction.GetOutputPDFPath().GetPOSIXPath());
  const std::string linkedPackage = Utf8(mAction.GetPackagePath().GetPOSIXPath());
  EXPECT_EQ(JobPaths(5, "Linked"),
            (std::vector<std::string>{linkedPDF, "file://" + linkedPackage + "?isinddpkg=true"}));

  EXPECT_TRUE(mSink.Shown().empty());
  EXPECT_EQ(ReadPath(GPathName(proofPDF.c_str())), kTestPDF);
  EXPECT_EQ(standin.Stop(), 0);
}

// The Printer Processor's mailbox lock is held by a live process from the moment the PDF's job is in the mailbox
// until the submission has returned: the job could be neither confirmed nor taken back, so the message says that
// it may still arrive, not that it was not sent; and it does arrive once the lock is free.
TEST_F(GRVXSaveAsToolSubmitTest, AJobThatCouldNotBeTakenBackIsToldAsOneThatMayStillArrive) {
  // Nothing here waits for a dead holder, so the limit can be well below the second after which one is looked at.
  GIPCTimings timings = ipctest::ShortTimings();
  timings.mHoldLimit = std::chrono::milliseconds(400);
  ipctest::ShortWaits waits(timings);
  StandinProcess standin({"--log", mLog, "--read-on-signal"}, HomePath());
  ASSERT_TRUE(standin.WaitReady());
  GPPIPCManager::CreateInstance();
  const pid_t pid = standin.GetPid();
  ipctest::LockHolder holder("P" + std::to_string(pid) + "MQ0");
  ASSERT_TRUE(holder.WaitAttached());
  std::thread taker([&] {
    const std::string mailbox = ipctest::MailboxObjectName(pid, 0);
    if (testsupport::WaitUntil([&] { return ipctest::ReadObjectWord(mailbox, 4108 + 4) > 8; }))
      holder.Take();
  });

  mTool.SetSendricor(GString("Proof"));
  EXPECT_EQ(mTool.Send(), 0);
  taker.join();
  ASSERT_TRUE(holder.Free());
  const std::string text = Utf8(GStringID(GCSPUStringID::kJobMayArrive).ToString());
  EXPECT_EQ(mSink.Shown(), (std::vector<RecordingSink::Shown>{{"error", "Export to Sendricor error", text}}));
  standin.Signal(SIGUSR1);
  EXPECT_EQ(JobPaths(1, "Proof"), std::vector<std::string>{Utf8(mAction.GetOutputPDFPath().GetPOSIXPath())});
  EXPECT_EQ(standin.Stop(), 0);
}

}  // namespace
