// Tests of the client module's use-counted start and stop. Each runs in a forked child, so that the manager and
// the use counts it changes there leave the test program as it was.
#include "pplink/GPPClientModule.h"

#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GASCIIEncoding.h"
#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/MailboxReceiver.h"
#include "pplink/testing/OtherUser.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/HelperProcess.h"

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
    GString why;
    if (GPPIPCManager::GetInstance() == nullptr || GFramework::GetUseCountForTesting() <= frameworkStarts ||
        GPPClientModule::GetStartError(why))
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

// A directory that the manager cannot use: the module starts without a manager (every submission then fails),
// at once or, for a lock that is not released, after the lock's limit, and its last stop stops what it started.
struct UnusableDirectoryRow {
  const char* name;
  void (*make)(pid_t inUnrelated);
  bool needsOtherUser;
  bool leftAsItWas;  // nothing of the directory changes (else the failed open only undoes its attach)
  u32 code;          // the error that the module keeps as the reason it has no manager
};

// A directory of an unknown format, held by this (running) process so that it is not swept away.
void MakeUnknownFormat(pid_t) {
  const u32 userSize = 3084;
  std::vector<u8> segment = Join({Bytes(4108 + userSize), Bytes(1), Bytes(4), Bytes(static_cast<u32>(getpid()))});
  segment.resize(4108, 0);
  segment = Join({segment, Bytes(2), Bytes(0), Bytes(12)});
  segment.resize(4108 + userSize, 0);
  WriteObject("/VorShDGIPC_PP", segment);
}

// A directory lock whose word names a process that runs and never releases it.
void MakeLockNotReleased(pid_t inUnrelated) {
  std::vector<u8> lock = Join({Bytes(0x4D555458), Bytes(1), Bytes(1), Bytes(static_cast<u32>(inUnrelated)), Bytes(0)});
  lock.resize(80, 0);
  WriteObject("/VorShLGIPC_PP", lock);
}

// A whole directory that another user made.
void MakeDirectoryOfOtherUser(pid_t) {
  std::vector<u8> lock = Join({Bytes(0x4D555458), Bytes(1), Bytes(1), Bytes(0), Bytes(0)});
  lock.resize(80, 0);
  WriteObject("/VorShLGIPC_PP", lock);
  MakeUnknownFormat(0);
  WriteObjectWord("/VorShDGIPC_PP", 4108, 1);
  GiveObject("/VorShLGIPC_PP", kOtherUser, 0600);
  GiveObject("/VorShDGIPC_PP", kOtherUser, 0600);
}

class GPPClientModuleUnusableDirectory : public GPPClientModuleTest,
                                         public ::testing::WithParamInterface<UnusableDirectoryRow> {};

TEST_P(GPPClientModuleUnusableDirectory, StartGoesOnWithoutAManager) {
  const UnusableDirectoryRow& row = GetParam();
  if (row.needsOtherUser && !CanActAsOtherUser())
    GTEST_SKIP() << kNeedsRoot;
  HelperProcess unrelated(LongNameHelperPath());
  ASSERT_TRUE(unrelated.Ready());
  row.make(unrelated.Pid());
  const std::vector<u8> data = ReadObject("/VorShDGIPC_PP");
  const std::vector<u8> lock = ReadObject("/VorShLGIPC_PP");

  ChildProcess child([&row] {
    const i32 frameworkStarts = GFramework::GetUseCountForTesting();
    if (!GPPClientModule::Init())
      return 1;
    if (GPPIPCManager::GetInstance() != nullptr || GFramework::GetUseCountForTesting() <= frameworkStarts)
      return 2;
    GString why;
    const std::string number = " (" + std::to_string(row.code) + ")";
    if (!GPPClientModule::GetStartError(why))
      return 4;
    const std::string text = why.ToStdString(GASCIIEncoding::GetInstance());
    if (text.size() <= number.size() || text.compare(text.size() - number.size(), number.size(), number) != 0)
      return 5;
    GPPClientModule::Terminate();
    if (GFramework::GetUseCountForTesting() != frameworkStarts)
      return 3;
    if (GPPClientModule::GetStartError(why) || !why.IsEmpty())
      return 6;
    return 0;
  });
  EXPECT_EQ(child.Wait(std::chrono::milliseconds(20000)), 0)
      << "1: the start failed; 2: it made a manager or no framework start; 3: the stop left a framework start; "
         "4: no start error kept; 5: not the row's numbered error; 6: the stop kept it; -1: still starting after 20 s";
  if (row.leftAsItWas) {
    EXPECT_EQ(ReadObject("/VorShDGIPC_PP"), data) << "the directory is left as it was";
    EXPECT_EQ(ReadObject("/VorShLGIPC_PP"), lock);
  }
}

const UnusableDirectoryRow kUnusableDirectoryRows[] = {
    {"UnknownFormat", &MakeUnknownFormat, false, false, 40154},
    {"LockNotReleased", &MakeLockNotReleased, false, true, 40172},
    {"DirectoryOfAnotherUser", &MakeDirectoryOfOtherUser, true, true, 40173},
};

INSTANTIATE_TEST_SUITE_P(Rows, GPPClientModuleUnusableDirectory, ::testing::ValuesIn(kUnusableDirectoryRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
