// GSendricorUtils::SubmitToPrinterProcessor end to end: the job reaches a running stand-in Printer Processor through
// the system's mailbox directory "GIPC_PP" (so these tests run one at a time) and is logged with its exact bytes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestFiles.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "plugin/GSendricorUtils.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/testing/IPCTest.h"
#include "support/PluginEnvironment.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestText.h"

namespace {

using namespace ppstandin_test;

class GSendricorUtilsSubmit : public ipctest::ManagerTest {
protected:
  testsupport::TemporaryFolder mFolder{"plugin-submit"};
  // Declared after mFolder on purpose: members are initialized in declaration order, so swapping
  // them would call File on a folder not yet built.
  std::string mLog = mFolder.File("jobs.log");
};

TEST_F(GSendricorUtilsSubmit, PrinterProcessorLogsTheJobWithItsExactFields) {
  StandinProcess standin({"--log", mLog}, plugintest::HomePath());
  ASSERT_TRUE(standin.WaitReady());
  GPPIPCManager::CreateInstance();
  GString user;
  ASSERT_TRUE(GPlatform::GetUserName(user));
  const std::string login = testsupport::Utf8(user);
  // The job path holds the login, so the logged UserName and JobPath can both be compared exactly.
  const std::string pdf = "/tmp/" + login + "/Proof/Doc.pdf";

  ASSERT_TRUE(GSendricorUtils::SubmitToPrinterProcessor(GString("Proof"), GPathName(pdf.c_str())));
  // The log is written by another process, so the test waits for one record before reading it.
  ASSERT_TRUE(WaitForRecords(mLog, 1));
  const std::vector<LogRecord> records = ReadLog(mLog);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].mKind, 145u);
  // The raw bytes fix field order and the CR after each line; the map below checks the same six
  // fields by name.
  EXPECT_EQ(records[0].mBytes, "#BEGINDICT\r\"UserName\" \"" + login +
                                   "\"\r\"CopyCount\" \"1\"\r\"PrinterName\" \"Proof\"\r\"PrinterID\" \"\"\r"
                                   "\"JobPath\" \"" +
                                   pdf + "\"\r\"PortName\" \"10987\"\r#ENDDICT\r");
  const std::map<std::string, std::string> fields(records[0].mFields.begin(), records[0].mFields.end());
  EXPECT_EQ(fields, (std::map<std::string, std::string>{{"UserName", login},
                                                        {"CopyCount", "1"},
                                                        {"PrinterName", "Proof"},
                                                        {"PrinterID", ""},
                                                        {"JobPath", pdf},
                                                        {"PortName", "10987"}}));
  // Stopped only after the log is read.
  EXPECT_EQ(standin.Stop(), 0);
}

}  // namespace
