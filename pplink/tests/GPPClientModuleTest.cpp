// Tests of the client module's use-counted start and stop. Each runs in a forked child, so that the manager and
// the use counts it changes there leave the test program as it was.
#include "pplink/GPPClientModule.h"

#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GASCIIEncoding.h"
#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GStringTables.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/MailboxReceiver.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/ThrowsCode.h"

namespace {

using namespace ipctest;
using namespace testsupport;

class GPPClientModuleTest : public ManagerTest {};

// The English text registered under inId, or "" when there is none.
std::string EnglishText(u32 inId) {
  GStringTable* table = GStringTables::FindTable(GString("enUS"));
  i32 slot = 0;
  if (table == nullptr || table->Find(inId, slot) < 0)
    return std::string();
  return table->ValueAt(slot).mText.ToStdString(GASCIIEncoding::GetInstance());
}

TEST_F(GPPClientModuleTest, TheFirstStartMakesTheManagerAndTheLastStopReleasesIt) {
  ChildProcess child([] {
    const i32 frameworkStarts = GFramework::GetUseCountForTesting();
    if (!GPPClientModule::Init() || !GPPClientModule::Init())
      return 1;
    if (GPPIPCManager::GetInstance() == nullptr || GFramework::GetUseCountForTesting() <= frameworkStarts)
      return 2;
    if (EnglishText(30050004) != "Launch" || EnglishText(30050006) != "Make Drop" || EnglishText(30050008) != "Reset")
      return 3;
    GPPClientModule::Terminate();
    if (GPPIPCManager::GetInstance() == nullptr)
      return 4;
    GPPClientModule::Terminate();
    if (GPPIPCManager::GetInstance() != nullptr || GFramework::GetUseCountForTesting() != frameworkStarts)
      return 5;
    GPPClientModule::Terminate();  // one too many: nothing happens
    if (!GPPClientModule::Init() || GPPIPCManager::GetInstance() == nullptr)
      return 6;
    GPPClientModule::Terminate();
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(GPPClientModuleTest, AStartWhoseManagerFailsUndoesTheFrameworkStartAndKeepsTheCountAtZero) {
  // A directory of an unknown format, held by this (running) process so that it is not swept away.
  const u32 userSize = 3084;
  std::vector<u8> segment = Join({Bytes(4108 + userSize), Bytes(1), Bytes(4), Bytes(static_cast<u32>(getpid()))});
  segment.resize(4108, 0);
  segment = Join({segment, Bytes(2), Bytes(0), Bytes(12)});
  segment.resize(4108 + userSize, 0);
  WriteObject("/VorShDGIPC_PP", segment);

  ChildProcess child([] {
    const i32 frameworkStarts = GFramework::GetUseCountForTesting();
    if (!ThrowsCode([] { GPPClientModule::Init(); }, 40154))
      return 1;
    if (GPPIPCManager::GetInstance() != nullptr || GFramework::GetUseCountForTesting() != frameworkStarts)
      return 2;
    GPPClientModule::Terminate();  // the failed start left nothing to stop
    if (GFramework::GetUseCountForTesting() != frameworkStarts)
      return 3;
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0) << "1: the start did not fail with 40154; 2: it left a manager or a framework start";
}

}  // namespace
