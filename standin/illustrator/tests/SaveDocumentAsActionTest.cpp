// Tests of the save action played through the action manager suite, as the plug-in plays it.
#include "aihost/SaveDocumentAsAction.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "illustrator/AIUnicodeString.h"
#include "support/HostTesting.h"
#include "support/PdfTools.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

using Entries = std::vector<ParameterEntry>;

// The key parameter is an array of five chars, so only a literal of four characters plus its
// terminator fits. The four helpers differ only in the value type they build.
ParameterEntry Text(const char (&inKey)[5], std::string inValue) {
  return {ActionParamKey(inKey), ParameterValue::String(std::move(inValue))};
}
ParameterEntry Unicode(const char (&inKey)[5], std::string inValue) {
  return {ActionParamKey(inKey), ParameterValue::Unicode(std::move(inValue))};
}
ParameterEntry Integer(const char (&inKey)[5], std::int32_t inValue) {
  return {ActionParamKey(inKey), ParameterValue::Integer(inValue)};
}
ParameterEntry Boolean(const char (&inKey)[5], bool inValue) {
  return {ActionParamKey(inKey), ParameterValue::Boolean(inValue)};
}

// SetUp runs after the members are built. It writes one writable preset, points the host's preset
// folder at it and opens the sample document, which has three artboards.
class SaveDocumentAsActionTest : public ::testing::Test {
protected:
  void SetUp() override {
    mPresets.Write("Vorlund_Sendricor_PDF04711.joboptions", "<< /Preset true >>");
    mHost.Settings().mPresetFolder = mPresets.Path();
    mHost.OpenDocument(testing::SampleDocumentPath());
  }

  // Builds the block through the suite, plays it and deletes it; gives the play's result.
  ASErr Play(const Entries& inEntries, const char* inEvent = kSaveDocumentAsEvent, std::int32_t inMode = kDialogOff) {
    // Each entry is set through the setter that matches its type, in the order given. The block is
    // deleted after the play whatever the play returned, which lets the refusal test expect no
    // parameter blocks left alive.
    AIActionParamValueRef block = nullptr;
    EXPECT_EQ(mActions.NewActionParamValue(&block), kNoErr);
    for (const ParameterEntry& entry : inEntries) {
      const ParameterValue& value = entry.mValue;
      switch (value.mType) {
        case ParameterValue::Type::kInteger:
          EXPECT_EQ(mActions.SetInteger(block, entry.mKey, value.mInteger), kNoErr);
          break;
        case ParameterValue::Type::kBoolean:
          EXPECT_EQ(mActions.SetBoolean(block, entry.mKey, value.mBoolean), kNoErr);
          break;
        case ParameterValue::Type::kString:
          EXPECT_EQ(mActions.SetString(block, entry.mKey, value.mText.c_str()), kNoErr);
          break;
        case ParameterValue::Type::kUnicode:
          // The UTF-8 text is turned into a Unicode string through the Unicode suite before it is
          // set.
          EXPECT_EQ(mActions.SetUnicodeString(block, entry.mKey, ai::UnicodeString(mUnicode, value.mText).Get()),
                    kNoErr);
          break;
      }
    }
    // The result is returned, not checked, so that callers can expect error codes.
    const ASErr result = mActions.PlayActionEvent(inEvent, inMode, block);
    EXPECT_EQ(mActions.DeleteActionParamValue(block), kNoErr);
    return result;
  }

  // The keys in the order the plug-in sets them, for a range of pages, a bleed and crop marks.
  static Entries PluginEntries(const std::string& inOutput) {
    // The expectations below show how these values are used: btop 8 and brht 3 become bleed
    // values, bbtm -2 counts as 0, ptrm turns on trim marks, post 7 is the mark offset, and sran
    // "1, 3" gives pages {1, 3}.
    return {Text("frmt", "PDF File Format"),
            Boolean("gprm", false),
            Integer("btop", 8),
            Integer("bbtm", -2),
            Integer("blft", 0),
            Integer("brht", 3),
            Boolean("ptrm", true),
            Integer("post", 7),
            Boolean("smab", true),
            Boolean("sall", false),
            Text("sran", "1, 3"),
            Unicode("name", inOutput),
            Integer("optn", 0),
            Text("opnm", PresetName())};
  }

  // The preset file is writable, so it is listed without brackets.
  static std::string PresetName() { return "Vorlund_Sendricor_PDF04711"; }

  const testing::TestFolder mPresets;
  const testing::TestFolder mOutput;
  IllustratorHost mHost;
  const AIActionManagerSuite& mActions =
      testing::AcquireSuite<AIActionManagerSuite>(mHost, kAIActionManagerSuite, 1005);
  const AIUnicodeStringSuite& mUnicode =
      testing::AcquireSuite<AIUnicodeStringSuite>(mHost, kAIUnicodeStringSuite, 1009);
};

TEST_F(SaveDocumentAsActionTest, PlaysTheBlockThePluginSetsIntoARealPdf) {
  const std::string pdf = mOutput.File("Sample.pdf");
  const Entries entries = PluginEntries(pdf);
  // On failure, the host's last failure text is printed with the code.
  ASSERT_EQ(Play(entries), kNoErr) << mHost.LastFailure();

  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  const PlayedAction& played = mHost.PlayedActions()[0];
  EXPECT_EQ(played.mEvent, "adobe_saveDocumentAs");
  // kDialogOff is recorded as 3, and the parameters must come back equal and in the order they
  // were set.
  EXPECT_EQ(played.mDialogMode, 3);
  EXPECT_EQ(played.mParameters, entries);
  EXPECT_EQ(played.mResult, kNoErr);
  EXPECT_EQ(played.mOutputPath, pdf);
  EXPECT_EQ(played.mPresetPath, mPresets.File("Vorlund_Sendricor_PDF04711.joboptions"));
  EXPECT_EQ(played.mOptions.mPages, (std::vector<int>{1, 3}));
  // Bleed values below 0 count as 0.
  EXPECT_EQ(played.mOptions.mBleed, (Bleed{8, 0, 0, 3}));
  EXPECT_TRUE(played.mOptions.mMarks.mTrim);
  EXPECT_FALSE(played.mOptions.mMarks.mColorBars);
  EXPECT_EQ(played.mOptions.mMarkOffset, 7);

  std::string report;
  EXPECT_TRUE(testing::QpdfCheck(pdf, report)) << report;
  const std::vector<testing::PdfInfoPage> pages = testing::PdfInfoBoxes(pdf);
  ASSERT_EQ(pages.size(), 2u);
  // Page 1 has a trim width of 419.53 and a bleed height of 595.28 plus the top bleed of 8 (bottom
  // counts as 0). Page 3 has a bleed width of 360 + 3. Its media is 25 wider on each side, since
  // offset 7 plus 18 exceeds every bleed.
  EXPECT_NEAR(pages[0].mTrim.Width(), 419.53, 0.011);
  EXPECT_NEAR(pages[0].mBleed.Height(), 595.28 + 8, 0.011);
  EXPECT_NEAR(pages[1].mBleed.Width(), 360 + 3, 0.011);
  EXPECT_NEAR(pages[1].mMedia.Width(), 360 + 2 * 25, 0.011);
  EXPECT_EQ(testing::PdfInfoFields(pdf).at("PDFPreset"), PresetName());
}

TEST_F(SaveDocumentAsActionTest, DocumentBleedAndDefaultsWhenKeysAreMissing) {
  const std::string pdf = mOutput.File("All.pdf");
  // Without sall or sran every page is written. bdoc puts the document's bleed of 9 in place of
  // btop's 50, and post's 99 is cut to 72. Without opnm no preset is resolved or written into the
  // PDF.
  ASSERT_EQ(Play({Text("frmt", "PDF File Format"), Integer("btop", 50), Boolean("bdoc", true), Integer("post", 99),
                  Boolean("smab", true), Unicode("name", pdf)}),
            kNoErr)
      << mHost.LastFailure();
  const PlayedAction& played = mHost.PlayedActions().back();
  // 'sall' missing counts as all pages; the document's own bleed wins over the values; the offset is capped.
  EXPECT_EQ(played.mOptions.mPages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(played.mOptions.mBleed, (Bleed{9, 9, 9, 9}));
  EXPECT_EQ(played.mOptions.mMarkOffset, 72);
  EXPECT_TRUE(played.mPresetPath.empty());
  EXPECT_EQ(testing::PdfInfoFields(pdf).count("PDFPreset"), 0u);
  EXPECT_EQ(testing::PdfInfoBoxes(pdf).size(), 3u);
}

// mRangeProblem stays empty for every row but the one whose save fails on its range.
struct Refusal {
  const char* mName;
  std::string mChange;  // which case the row makes, read by the test
  ASErr mCode;
  const char* mRangeProblem = "";  // what the played action keeps as wrong with its page range
};

class SaveDocumentAsActionRefuses : public SaveDocumentAsActionTest, public ::testing::WithParamInterface<Refusal> {};

// A refused play is still recorded once, with its code and a failure text, and writes no file.
// This differs from a planned suite failure, which is not recorded at all.
TEST_P(SaveDocumentAsActionRefuses, WithACodeAndNoFile) {
  const Refusal& row = GetParam();
  const std::string pdf = mOutput.File("Sample.pdf");
  // The branches below replace entries by position (0 frmt, 1 name, 3 opnm), so reordering this
  // list breaks them.
  Entries entries{Text("frmt", "PDF File Format"), Unicode("name", pdf), Integer("optn", 0),
                  Text("opnm", PresetName())};
  const char* event = kSaveDocumentAsEvent;
  std::int32_t mode = kDialogOff;
  const std::string& change = row.mChange;
  if (change == "no document")
    mHost.CloseDocument();
  else if (change == "other preset")
    entries[3] = Text("opnm", "[High Quality Print]");
  else if (change == "other event")
    event = "adobe_exportDocument";
  else if (change == "dialogs")
    mode = 1;
  else if (change == "no format")
    entries.erase(entries.begin());
  else if (change == "other format")
    entries[0] = Text("frmt", "Illustrator SVG");
  else if (change == "format of another type")
    entries[0] = Integer("frmt", 1);
  else if (change == "relative name")
    entries[1] = Unicode("name", "Sample.pdf");
  else if (change == "name as a C string")
    entries[1] = Text("name", pdf);
  else if (change == "missing folder")
    entries[1] = Unicode("name", mOutput.File("gone/Sample.pdf"));
  if (change == "bad range" || change == "missing folder and bad range")
    entries.insert(entries.end(), {Boolean("smab", true), Boolean("sall", false), Text("sran", "2-4")});
  if (change == "missing folder and bad range")
    entries[1] = Unicode("name", mOutput.File("gone/Sample.pdf"));
  // CodeText only names the expected code in the failure message.
  EXPECT_EQ(Play(entries, event, mode), row.mCode) << ai::Error::CodeText(row.mCode);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  EXPECT_EQ(mHost.PlayedActions()[0].mResult, row.mCode);
  EXPECT_FALSE(mHost.PlayedActions()[0].mFailure.empty());
  // Only a save that failed on its range says what is wrong with it.
  EXPECT_EQ(mHost.PlayedActions()[0].mRangeProblem, row.mRangeProblem);
  EXPECT_EQ(mHost.Objects().Live().mParameterBlocks, 0u);
}

// An unsupported event, dialog mode or format gives kNotImplementedErr. A missing or wrongly typed
// format, or a bad name, folder or range, gives kBadParameterErr.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SaveDocumentAsActionRefuses,
    ::testing::Values(Refusal{"NoDocument", "no document", kNoDocumentErr},
                      Refusal{"MissingPreset", "other preset", kPresetNotFoundErr},
                      Refusal{"OtherEvent", "other event", kNotImplementedErr},
                      Refusal{"Dialogs", "dialogs", kNotImplementedErr},
                      Refusal{"NoFormat", "no format", kBadParameterErr},
                      Refusal{"OtherFormat", "other format", kNotImplementedErr},
                      Refusal{"FormatOfAnotherType", "format of another type", kBadParameterErr},
                      Refusal{"RelativeName", "relative name", kBadParameterErr},
                      Refusal{"NameAsACString", "name as a C string", kBadParameterErr},
                      Refusal{"MissingFolder", "missing folder", kBadParameterErr},
                      Refusal{"RangeBeyondTheLastPage", "bad range", kBadParameterErr, "page beyond the last page 3"},
                      Refusal{"MissingFolderAndABadRange", "missing folder and bad range", kBadParameterErr}),
    [](const ::testing::TestParamInfo<Refusal>& inInfo) { return inInfo.param.mName; });

TEST_F(SaveDocumentAsActionTest, PlannedPlayFailureIsNotPlayed) {
  // Operation 26 of the action manager suite is planned to fail with kCanceledErr. The play
  // returns that code, records nothing as played and writes no file.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {kCanceledErr});
  EXPECT_EQ(Play(PluginEntries(mOutput.File("Sample.pdf"))), kCanceledErr);
  EXPECT_TRUE(mHost.PlayedActions().empty());
  EXPECT_FALSE(std::filesystem::exists(mOutput.File("Sample.pdf")));
}

}  // namespace
}  // namespace aihost
