// Tests of GCSPUModule: the use count, what the first start makes (the Printer Processor client, the translators,
// the message texts) and the last stop takes away, and a first start that fails at any step undoing itself. The
// client's manager uses the system's mailbox directory "GIPC_PP", so these run one at a time.
#include "plugin/GCSPUModule.h"

#include <string>

#include <gtest/gtest.h>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "plugin/GCSPUStringIDs.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/testing/IPCTest.h"
#include "testing/RowName.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"

namespace {

using testsupport::Utf8;

class GCSPUModuleTest : public ipctest::ManagerTest {
protected:
  void SetUp() override {
    ipctest::ManagerTest::SetUp();
    mFrameworkCount = GFramework::GetUseCountForTesting();
  }

  void TearDown() override {
    GCSPUModule::SetStartHookForTesting(nullptr);
    while (GCSPUModule::GetUseCountForTesting() > 0)
      GCSPUModule::Terminate();
    ipctest::ManagerTest::TearDown();
  }

  i32 mFrameworkCount = 0;
};

TEST_F(GCSPUModuleTest, OnlyTheFirstInitStartsAndOnlyTheLastTerminateStops) {
  GCSPUModule::Terminate();  // a stop without a start does nothing
  EXPECT_EQ(GCSPUModule::GetUseCountForTesting(), 0u);
  EXPECT_EQ(GCSPUModule::GetTranslators(), nullptr);

  GCSPUModule::Init();
  GCSPUTranslators* const translators = GCSPUModule::GetTranslators();
  ASSERT_NE(translators, nullptr);
  EXPECT_NE(GPPIPCManager::GetInstance(), nullptr);
  EXPECT_GT(GFramework::GetUseCountForTesting(), mFrameworkCount);
  GString text;
  ASSERT_TRUE(GStringTables::LookupString(GCSPUStringID::kExportToSendricorError, text));
  EXPECT_EQ(Utf8(text), "Export to Sendricor error");
  GStringID withName(GCSPUStringID::kCantRetrievePDFSetting);
  withName.AddStringArg(GString("Proof"));
  EXPECT_EQ(Utf8(withName.ToString()), "Unable to retrieve PDF setting: Proof");
  ASSERT_TRUE(GStringTables::LookupString(GCSPUStringID::kNoCurrentBook, text));
  EXPECT_EQ(Utf8(text), "No current book.");

  GCSPUModule::Init();
  EXPECT_EQ(GCSPUModule::GetUseCountForTesting(), 2u);
  EXPECT_EQ(GCSPUModule::GetTranslators(), translators);
  GCSPUModule::Terminate();
  EXPECT_EQ(GCSPUModule::GetUseCountForTesting(), 1u);
  EXPECT_EQ(GCSPUModule::GetTranslators(), translators);
  EXPECT_NE(GPPIPCManager::GetInstance(), nullptr);

  GCSPUModule::Terminate();
  EXPECT_EQ(GCSPUModule::GetUseCountForTesting(), 0u);
  EXPECT_EQ(GCSPUModule::GetTranslators(), nullptr);
  EXPECT_EQ(GPPIPCManager::GetInstance(), nullptr);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), mFrameworkCount);
}

// A first start failing at each of its steps.
struct FailedStepRow {
  const char* mName;
  u32 mStep;
};

u32 sFailingStep = 0;

void FailAtStep(u32 inStep) {
  if (inStep == sFailingStep)
    throw GSimpleException(GError::kUnknown);
}

class GCSPUModuleFailedStartTest : public GCSPUModuleTest, public ::testing::WithParamInterface<FailedStepRow> {};

TEST_P(GCSPUModuleFailedStartTest, UndoesWhatItHadStarted) {
  sFailingStep = GetParam().mStep;
  GCSPUModule::SetStartHookForTesting(&FailAtStep);
  EXPECT_THROWS_CODE(GCSPUModule::Init(), GError::kUnknown);
  EXPECT_EQ(GCSPUModule::GetUseCountForTesting(), 0u);
  EXPECT_EQ(GCSPUModule::GetTranslators(), nullptr);
  EXPECT_EQ(GPPIPCManager::GetInstance(), nullptr);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), mFrameworkCount);

  // The next start is a whole first start.
  GCSPUModule::SetStartHookForTesting(nullptr);
  GCSPUModule::Init();
  EXPECT_EQ(GCSPUModule::GetUseCountForTesting(), 1u);
  EXPECT_NE(GCSPUModule::GetTranslators(), nullptr);
  EXPECT_NE(GPPIPCManager::GetInstance(), nullptr);
}

const FailedStepRow kFailedStepRows[] = {
    {"Framework", 1}, {"Client", 2}, {"PathRegistry", 3}, {"Translators", 4}, {"Texts", 5},
};

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUModuleFailedStartTest, ::testing::ValuesIn(kFailedStepRows),
                         testsupport::RowName());

}  // namespace
