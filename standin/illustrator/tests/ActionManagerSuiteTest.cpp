// Tests of action parameter blocks: typed keys kept in the order set, and the blocks' own lifetime.
#include "aihost/ParameterBlock.h"

#include <sstream>

#include <gtest/gtest.h>

#include "illustrator/AIUnicodeString.h"
#include "support/HostTesting.h"

namespace aihost {
namespace {

// Each test gets its own host; the suites are acquired in member order, so mHost is built before
// either acquisition uses it.
class ActionManagerSuiteTest : public ::testing::Test {
protected:
  IllustratorHost mHost;
  const AIActionManagerSuite& mActions =
      testing::AcquireSuite<AIActionManagerSuite>(mHost, kAIActionManagerSuite, 1005);
  const AIUnicodeStringSuite& mUnicode =
      testing::AcquireSuite<AIUnicodeStringSuite>(mHost, kAIUnicodeStringSuite, 1009);
};

TEST_F(ActionManagerSuiteTest, BlockKeepsKeysInTheOrderSetWithTheirTypes) {
  AIActionParamValueRef block = nullptr;
  ASSERT_EQ(mActions.NewActionParamValue(&block), kNoErr);
  {
    // The path holds non-ASCII UTF-8 bytes. Its owner lives only in this scope and destroys the
    // host string on leaving it, before the checks below.
    const ai::UnicodeString path(mUnicode, "/tmp/out \xE2\x82\xAC.pdf");
    EXPECT_EQ(mActions.SetString(block, kSaveAsFormatKey, "PDF File Format"), kNoErr);
    EXPECT_EQ(mActions.SetBoolean(block, kPDFGprmKey, false), kNoErr);
    EXPECT_EQ(mActions.SetInteger(block, kPDFBleedTopKey, -2), kNoErr);
    // A host boolean is true for any non-zero value, so 7 is stored as Boolean(true).
    EXPECT_EQ(mActions.SetBoolean(block, kPDFTrimMarksKey, 7), kNoErr);
    EXPECT_EQ(mActions.SetUnicodeString(block, kSaveAsFileNameKey, path.Get()), kNoErr);
    // A key set again keeps its place and takes the new type and value.
    EXPECT_EQ(mActions.SetInteger(block, kPDFGprmKey, 3), kNoErr);
  }
  // 'gprm' stays second, where it was first set, even though it was set last; its value is now
  // Integer(3), not Boolean(false).
  const std::vector<ParameterEntry> expected{
      {kSaveAsFormatKey, ParameterValue::String("PDF File Format")},
      {kPDFGprmKey, ParameterValue::Integer(3)},
      {kPDFBleedTopKey, ParameterValue::Integer(-2)},
      {kPDFTrimMarksKey, ParameterValue::Boolean(true)},
      {kSaveAsFileNameKey, ParameterValue::Unicode("/tmp/out \xE2\x82\xAC.pdf")},
  };
  EXPECT_EQ(mHost.Objects().FindParameterBlock(block)->Entries(), expected);
  // The value was copied: the string is gone, the block still has its text.
  EXPECT_EQ(mHost.Objects().Live().mUnicodeStrings, 0u);

  std::ostringstream printed;
  for (const ParameterEntry& entry : expected)
    printed << entry << "; ";
  // In the printed form, keys appear as quoted four-character codes, C strings in quotes, Unicode
  // strings with a u prefix, and booleans as true or false.
  EXPECT_EQ(printed.str(),
            "'frmt' = \"PDF File Format\"; 'gprm' = 3; 'btop' = -2; 'ptrm' = true; 'name' = u\"/tmp/out "
            "\xE2\x82\xAC.pdf\"; ");

  EXPECT_EQ(mActions.DeleteActionParamValue(block), kNoErr);
  // A block that has already been deleted is unknown to the host, so deleting it again is refused.
  EXPECT_EQ(mActions.DeleteActionParamValue(block), kBadParameterErr);
  EXPECT_EQ(mHost.Objects().Live().mParameterBlocks, 0u);
  // Made counts every block ever created and Live counts those still alive: one was made and none
  // remains.
  EXPECT_EQ(mHost.Objects().Made().mParameterBlocks, 1u);
}

TEST_F(ActionManagerSuiteTest, SettersRefuseUnknownBlocksAndMissingValues) {
  AIActionParamValueRef block = nullptr;
  ASSERT_EQ(mActions.NewActionParamValue(&block), kNoErr);
  // The host's own address was never handed out as a block, so every operation given it must
  // refuse it.
  const auto forged = reinterpret_cast<AIActionParamValueRef>(&mHost);
  EXPECT_EQ(mActions.SetInteger(forged, kPDFBleedTopKey, 1), kBadParameterErr);
  EXPECT_EQ(mActions.SetString(block, kSaveAsFormatKey, nullptr), kBadParameterErr);
  EXPECT_EQ(mActions.SetUnicodeString(block, kSaveAsFileNameKey, nullptr), kBadParameterErr);
  EXPECT_EQ(mActions.PlayActionEvent(kSaveDocumentAsEvent, kDialogOff, forged), kBadParameterErr);
  // The refused setters added nothing to the block.
  EXPECT_TRUE(mHost.Objects().FindParameterBlock(block)->Entries().empty());
  // The refused PlayActionEvent played no action.
  EXPECT_TRUE(mHost.PlayedActions().empty());
  EXPECT_EQ(mActions.DeleteActionParamValue(block), kNoErr);
}

TEST_F(ActionManagerSuiteTest, PlannedSetterFailureLeavesTheBlockAsItWas) {
  AIActionParamValueRef block = nullptr;
  ASSERT_EQ(mActions.NewActionParamValue(&block), kNoErr);
  // The second boolean set fails, as a host refusing one key would.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 47, {kBadParameterErr, 1, 1});
  EXPECT_EQ(mActions.SetBoolean(block, kPDFGprmKey, false), kNoErr);
  EXPECT_EQ(mActions.SetBoolean(block, kPDFTrimMarksKey, true), kBadParameterErr);
  // The call after the planned failure succeeds, so only that one call was affected, and the
  // failed key left no entry.
  EXPECT_EQ(mActions.SetBoolean(block, kPDFColorBarsKey, true), kNoErr);
  const std::vector<ParameterEntry> expected{{kPDFGprmKey, ParameterValue::Boolean(false)},
                                             {kPDFColorBarsKey, ParameterValue::Boolean(true)}};
  EXPECT_EQ(mHost.Objects().FindParameterBlock(block)->Entries(), expected);
  // The failed call is counted as well: 3 calls, 2 entries.
  EXPECT_EQ(mHost.Suites().CallCount(kAIActionManagerSuite, 47), 3);
  EXPECT_EQ(mActions.DeleteActionParamValue(block), kNoErr);
}

}  // namespace
}  // namespace aihost
