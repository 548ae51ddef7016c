/*
 * Checks how GFramework::Init and Terminate nest and what each stop leaves behind. Init raises a
 * use count and Terminate lowers it; the stop that reaches zero writes preferences and tears down
 * singletons, signals and string tables, while an inner Terminate, or one with nothing running,
 * still trims the allocator. IsUp and ExpectDown check the two ends through singletons, one signal
 * and string-table entries. The start hook runs test code or throws at numbered steps of a first
 * start, and the fixture's TearDown clears it and stops the framework until the count is zero, so
 * no test leaves it running for the next.
 */
#include "core/GFramework.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "core/GASCIIEncoding.h"
#include "core/GAllocator.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GIdleTimeManager.h"
#include "core/GLanguageList.h"
#include "core/GLogSettings.h"
#include "core/GPathName.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GProcessInfo.h"
#include "core/GProgressCenter.h"
#include "core/GSignalBase.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GUserMessageHandler.h"
#include "core/GWinAnsiEncoding.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"

namespace {

using testsupport::Utf8;

const GBuffer kSection("Section");
const GBuffer kKey("Key");

bool IsUp() {
  return GASCIIEncoding::GetInstance() != nullptr && GLogSettings::GetInstance() != nullptr &&
         GProcessInfo::GetInstance() != nullptr && !GStringTables::GetString(921032).IsEmpty() &&
         GProgressCenter::GetInstance() != nullptr && GIdleTimeManager::GetInstance() != nullptr &&
         GUserMessageHandler::GetInstance() != nullptr && GLanguageList::GetInstance() != nullptr;
}

// Nothing of a start is left: no platform, singletons, signals or string tables.
void ExpectDown() {
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
  EXPECT_EQ(GProcessInfo::GetInstance(), nullptr);
  EXPECT_EQ(GASCIIEncoding::GetInstance(), nullptr);
  EXPECT_EQ(GUnicodeEncoding::GetInstance(), nullptr);
  EXPECT_EQ(GWinAnsiEncoding::GetInstance(), nullptr);
  EXPECT_EQ(GLogSettings::GetInstance(), nullptr);
  EXPECT_EQ(GProgressCenter::GetInstance(), nullptr);
  EXPECT_EQ(GIdleTimeManager::GetInstance(), nullptr);
  EXPECT_EQ(GUserMessageHandler::GetInstance(), nullptr);
  EXPECT_EQ(GLanguageList::GetInstance(), nullptr);
  EXPECT_EQ(GSignalBase::FindSignal(100), nullptr);  // the allocator idler's
  EXPECT_TRUE(GStringTables::GetString(2401).IsEmpty());
}

// Frees 2 MB of 120-byte cells taken at once, which leaves at least one chunk of their pool empty.
void LeaveAnEmptyChunk() {
  // 20000 cells of 120 bytes make 2,400,000 bytes, all taken before any is freed, so they fill
  // whole chunks before any cell is given back.
  std::vector<void*> cells(20000);
  GAllocator* allocator = GAllocator::GetInstance();
  for (void*& cell : cells)
    cell = allocator->Allocate(120);
  for (void* cell : cells)
    allocator->Free(cell, 120);
}

// A memory module whose flush fails as an unwritable file does.
class FailingModule : public GPrefMemoryModule {
public:
  // Save is what the last stop calls to write preferences, so throwing here makes that write fail.
  void Save() override { throw GSimpleException(40074); }
};

class GFrameworkTest : public ::testing::Test {
protected:
  // Clears the hook first so the terminates below, and the next test's start, run without it.
  void TearDown() override {
    GFramework::SetStartHookForTesting(nullptr);
    while (GFramework::GetUseCountForTesting() > 0)
      GFramework::Terminate();
  }
};

TEST_F(GFrameworkTest, InnerTerminateKeepsTheFrameworkUpAndTrims) {
  EXPECT_TRUE(GFramework::Init());
  EXPECT_TRUE(GFramework::Init());
  GAllocator* allocator = GAllocator::GetInstance();
  LeaveAnEmptyChunk();
  const u32 chunks = allocator->GetChunkCountForTesting(120);

  // Not the last stop: the count goes from 2 to 1 and everything stays up, yet the 120-byte pool
  // already has fewer chunks.
  GFramework::Terminate();
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 1);
  EXPECT_TRUE(IsUp());
  EXPECT_LT(allocator->GetChunkCountForTesting(120), chunks);

  GFramework::Terminate();
  ExpectDown();
}

// With the count at 0, Terminate changes nothing but the allocator; the Init after it leaves a
// count of 1 for TearDown to undo.
TEST_F(GFrameworkTest, TerminateWhileDownOnlyTrims) {
  LeaveAnEmptyChunk();
  GAllocator* allocator = GAllocator::GetInstance();
  const u32 chunks = allocator->GetChunkCountForTesting(120);
  GFramework::Terminate();
  EXPECT_LT(allocator->GetChunkCountForTesting(120), chunks);
  ExpectDown();
  GFramework::Init();
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 1);
}

TEST_F(GFrameworkTest, LastStopWritesChangedPreferences) {
  const testsupport::TemporaryFolder folder("gframework");
  ASSERT_FALSE(folder.GetPath().empty());
  const std::string file = folder.File("Test.prefs");

  GFramework::Init();
  GFramework::Init();
  // The file module is registered while the count is 2, so the first Terminate below is not the
  // last one.
  GPrefs::RegisterModule(GPrefs::kDefaultLevel,
                         new GPrefFileModule(GPathName(file.c_str()), GWinAnsiEncoding::GetInstance()), true);
  GPrefs::SetString(GPrefs::kDefaultLevel, kSection, kKey, GString("Value"));
  GFramework::Terminate();
  EXPECT_FALSE(std::filesystem::exists(file));  // writes change memory only until the last stop
  GFramework::Terminate();

  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The written text is expected to hold the key and the value, each in double quotes, separated
  // by one space.
  EXPECT_NE(text.find("\"Key\" \"Value\""), std::string::npos) << text;
}

TEST_F(GFrameworkTest, FailedPreferencesWriteDoesNotStopTheStop) {
  GFramework::Init();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new FailingModule, true);
  GPrefs::SetString(GPrefs::kDefaultLevel, kSection, kKey, GString("Value"));
  // Terminate swallows the failed write and the teardown still completes, as ExpectDown shows;
  // after a restart the key is gone.
  EXPECT_NO_THROW(GFramework::Terminate());
  ExpectDown();
  GFramework::Init();
  EXPECT_FALSE(GPrefs::HasKey(kSection, kKey));
}

TEST_F(GFrameworkTest, RestartBeginsAfresh) {
  GFramework::Init();
  GStringTables::SetString(GStringTables::GetOrCreateTable(GString("enUS")), 2401, GString("Changed"),
                           GWinAnsiEncoding::GetInstance());
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true);
  GPrefs::SetString(GPrefs::kDefaultLevel, kSection, kKey, GString("Value"));
  GFileSystem::SetSpecialFolder(kPlugInPrefsFolder, GPathName("/somewhere"));
  { framework_test::SignalCounter counter(777); }
  GFramework::Terminate();

  GFramework::Init();
  // The restart restores stock texts: entry 2401, set to "Changed" before the stop, reads
  // "January" again.
  EXPECT_EQ(Utf8(GStringTables::GetStringForLanguage(GString("enUS"), 2401)), "January");
  EXPECT_EQ(Utf8(GStringTables::GetStringForLanguage(GString("enUS"), 921033)), "English");
  EXPECT_FALSE(GStringTables::GetStringForLanguage(GString("enUS"), 40202).IsEmpty());
  EXPECT_FALSE(GPrefs::HasKey(kSection, kKey));
  EXPECT_TRUE(GFileSystem::GetSpecialFolder(kPlugInPrefsFolder).GetString().IsEmpty());
  EXPECT_EQ(GSignalBase::FindSignal(777), nullptr);
}

TEST_F(GFrameworkTest, UnitChangedReachesEachReceiverOnce) {
  GFramework::Init();
  // Sending with no receiver still registers the signal, as FindSignal shows.
  GFramework::SendUnitChanged();  // no receiver: only makes the signal
  EXPECT_NE(GSignalBase::FindSignal(GFramework::kUnitChangedSignalID), nullptr);
  framework_test::SignalCounter first(GFramework::kUnitChangedSignalID);
  framework_test::SignalCounter second(GFramework::kUnitChangedSignalID);
  GFramework::SendUnitChanged();
  EXPECT_EQ(first.mCount, 1);
  EXPECT_EQ(second.mCount, 1);
}

TEST_F(GFrameworkTest, StepMayStartAndStopTheFrameworkAgain) {
  // The hook gets each start step's number; at step 6 a nested Init sees a count of 2, so the
  // count is already raised when that step runs, and the nested Terminate only lowers it back
  // without stopping.
  GFramework::SetStartHookForTesting([](u32 inStep) {
    if (inStep != 6)
      return;
    GFramework::Init();
    EXPECT_EQ(GFramework::GetUseCountForTesting(), 2);
    GFramework::Terminate();
  });
  GFramework::Init();
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 1);
  EXPECT_TRUE(IsUp());
}

// A first start that fails at a step: everything done before it is undone and the next start is a first one.
class GFrameworkFailedStart : public GFrameworkTest, public ::testing::WithParamInterface<u32> {};

// Kept in a static so the hook lambda can read it without a capture.
u32 sFailingStep = 0;

TEST_P(GFrameworkFailedStart, LeavesNothingStarted) {
  sFailingStep = GetParam();
  GFramework::SetStartHookForTesting([](u32 inStep) {
    if (inStep == sFailingStep)
      throw GSimpleException(40204);
  });
  // The thrown code passes out of Init unchanged, and ExpectDown then shows that the steps done
  // before it were undone.
  EXPECT_THROWS_CODE(GFramework::Init(), 40204u);
  ExpectDown();

  GFramework::SetStartHookForTesting(nullptr);
  EXPECT_TRUE(GFramework::Init());
  EXPECT_TRUE(IsUp());
  GFramework::Terminate();
  ExpectDown();
}

// Range(1u, 9u) gives steps 1 through 8, each run as its own test named Step1 to Step8.
INSTANTIATE_TEST_SUITE_P(Steps, GFrameworkFailedStart, ::testing::Range(1u, 9u),
                         [](const ::testing::TestParamInfo<u32>& inInfo) {
                           return "Step" + std::to_string(inInfo.param);
                         });

}  // namespace
