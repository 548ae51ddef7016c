// Tests of the export workflow through the save-as tool and a host action of the tests' own, against Sendricors
// that the stand-in Printer Processor makes: the request and its copy, the codes and messages of success,
// failure and cancel, the output folder and paths (a second export, links planted in the way, unsafe names),
// what a failing save leaves (nothing), what a failed submission leaves (the PDF), and the package job path.
#include "plugin/GRVXSaveAsAction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GPrefMemoryModule.h"
#include "core/GReceiver.h"
#include "core/GSignal.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "core/GUTF8Text.h"
#include "export/SaveAsTestSupport.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXSaveAsProperties.h"
#include "plugin/GRVXSaveAsTool.h"
#include "plugin/GSendricorUtils.h"
#include "support/PluginEnvironment.h"
#include "support/SendricorTest.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

namespace fs = std::filesystem;
using namespace plugintest;
using testsupport::Utf8;

constexpr const char* kErrorTitle = "Export to Sendricor error";
constexpr const char* kCantLaunch =
    "Unable to automatically launch Sendricor. Launch the Sendricor manually and try again.";

std::string PathText(const GPathName& inPath) { return Utf8(inPath.GetPOSIXPath()); }

mode_t ModeAt(const std::string& inPath) {
  struct stat info;
  return lstat(inPath.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> Items(const std::string& inFolder) {
  std::vector<std::string> items;
  std::error_code ignored;
  for (const auto& item : fs::directory_iterator(inFolder, ignored))
    items.push_back(item.path().filename().string());
  std::sort(items.begin(), items.end());
  return items;
}

// Sendricors "Proof" (cache number 637639) and "Packaged" (a file package asked for), the action of the tests
// with the tool over it, an observer of the codes and a sink that records what is shown. Without a Printer
// Processor client started, every submission fails.
class SaveAsWorkflowTest : public SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    GCSPUBuiltInStrings::Register();
    WriteFile("presets/Proof.joboptions", "<< /Proof true >> setdistillerparams");
    MakeSendricors(Sendricor("Proof", "Package.CacheNumber = 637639\nPackage.Setting.Trim = true\n") +
                   Sendricor("Packaged", "Package.Setting.IncludeFilePackage = true\n"));
    mAction.Attach(&mCodes, 1);
    GSendricorUtils::GetUserTempFolder(mUserFolder);
  }

  std::string Sendricor(const std::string& inName, const std::string& inPackage) const {
    return "[" + inName + "]\nIsPlugin = true\nPackage.PrinterFile = " + Native("presets/Proof.joboptions") + "\n" +
           inPackage;
  }

  // The output folder of a Sendricor, as text.
  std::string OutputFolder(const std::string& inName) const { return PathText(mUserFolder) + "/" + inName; }

  int Export(const char* inName) {
    mTool.SetSendricor(GString(inName));
    return mTool.Send();
  }

  TestSaveAsAction mAction;
  GRVXFeatureSet mFeatures;
  GRVXSaveAsTool mTool{mAction, mFeatures};
  CodeRecorder mCodes;
  ScopedRecordingSink mSink;
  GPathName mUserFolder;
};

TEST_F(SaveAsWorkflowTest, ExportsIntoTheSendricorsFolderAndKeepsThePDFWhenTheSubmissionFails) {
  mTool.SetPageRange(GString("2-4"));  // no request yet: nothing happens
  ASSERT_EQ(Export("Proof"), 0);
  mTool.SetPageRange(GString("2-4"));
  ASSERT_EQ(mTool.Send(), 0);

  EXPECT_EQ(mCodes.mCodes, (std::vector<int>{11, 11}));
  EXPECT_EQ(mAction.mSaveCalls, 2);
  EXPECT_EQ(mAction.mSavedSendricor, "Proof");
  EXPECT_EQ(PathText(mAction.mSaveFolder), OutputFolder("Proof"));
  // The action exports its own copy of the request.
  ASSERT_NE(mAction.GetRequest(), nullptr);
  EXPECT_NE(mAction.GetRequest(), mTool.GetRequest());
  EXPECT_EQ(mAction.GetRequest()->GetPageRangeFlag(), 1);
  EXPECT_EQ(Utf8(mAction.GetRequest()->GetPageRangeText()), "2-4");
  EXPECT_EQ(mAction.GetRequest()->GetCacheNumber(), 637639);
  EXPECT_EQ(Utf8(mAction.GetCurrentSendricorName()), "Proof");
  // The output folders and the PDFs are the user's alone; the second PDF went into a new folder of its own.
  const std::vector<std::string> items = Items(OutputFolder("Proof"));
  ASSERT_EQ(items.size(), 2u);
  const std::string unique = items[0] == "Doc.pdf" ? items[1] : items[0];
  EXPECT_EQ(unique.size(), 6u);
  EXPECT_NE(std::find(items.begin(), items.end(), "Doc.pdf"), items.end());
  for (const std::string& folder : {PathText(mUserFolder), OutputFolder("Proof"), OutputFolder("Proof") + "/" + unique})
    EXPECT_EQ(ModeAt(folder), 0700u) << folder;
  for (const std::string& pdf : {OutputFolder("Proof") + "/Doc.pdf", OutputFolder("Proof") + "/" + unique + "/Doc.pdf"})
    EXPECT_EQ(ModeAt(pdf), 0600u) << pdf;
  EXPECT_EQ(ReadPath(GPathName((OutputFolder("Proof") + "/Doc.pdf").c_str())), kTestPDF);
  EXPECT_EQ(PathText(mAction.GetOutputPDFPath()), OutputFolder("Proof") + "/" + unique + "/Doc.pdf");
  EXPECT_EQ(ReadPath(mAction.GetOutputPDFPath()), kTestPDF);
  // No Printer Processor took the jobs: the user is told, and the PDFs stay.
  const RecordingSink::Shown failed{"error", kErrorTitle, kCantLaunch};
  EXPECT_EQ(mSink.Shown(), (std::vector<RecordingSink::Shown>{failed, failed}));
  EXPECT_EQ(mAction.mPackageCalls, 0);
}

// A receiver of the export signal after the action that throws what it is given.
class ThrowingReceiver : public GReceiver<GRVXSaveAsProperties> {
public:
  explicit ThrowingReceiver(bool inGException) : mGException(inGException) {
    Subscribe(GRVXSaveAsAction::kExportSignal);
  }
  void Receive(u32, const GRVXSaveAsProperties&) override {
    if (mGException)
      throw GSimpleException(GError::kNoAccess);
    throw 7;
  }

private:
  bool mGException;
};

// A send that fails after the export is told as 1 and shown, a GException with its message and anything else as
// the unknown error; nothing leaves the tool.
TEST_F(SaveAsWorkflowTest, AFailedSendIsShownAndToldAsOne) {
  for (const bool gException : {true, false}) {
    SCOPED_TRACE(gException ? "GException" : "other");
    ThrowingReceiver failing(gException);
    const size_t before = mSink.Shown().size();
    EXPECT_EQ(Export("Proof"), 1);
    EXPECT_EQ(mAction.mSaveCalls, gException ? 1 : 2) << "the action before it exported";
    ASSERT_EQ(mSink.Shown().size(), before + 2);
    EXPECT_EQ(mSink.Shown()[before], (RecordingSink::Shown{"error", kErrorTitle, kCantLaunch}));
    const std::string text = Utf8(GStringID(gException ? GError::kNoAccess : GError::kUnknown).ToString());
    EXPECT_EQ(mSink.Shown()[before + 1], (RecordingSink::Shown{"error", kErrorTitle, text}));
  }
}

TEST_F(SaveAsWorkflowTest, HasItsMenuTextAndTitleAndSubscribesToBothSignals) {
  EXPECT_TRUE(mAction.IsEnabled());
  EXPECT_EQ(Utf8(mAction.GetMenuText()), "Export to Sendricor...");
  EXPECT_EQ(Utf8(mAction.GetTitle()), "Export to Sendricor");
  EXPECT_TRUE(mAction.IsSubscribed(GRVXSaveAsAction::kExportSignal));
  EXPECT_TRUE(mAction.IsSubscribed(GRVXSaveAsAction::kCancelSignal));
  EXPECT_FALSE(mAction.IsCancelled());
  EXPECT_TRUE(mAction.GetLastError().IsEmpty());
}

TEST_F(SaveAsWorkflowTest, AnEmptyNameIsKeptButNeitherExportedNorTold) {
  EXPECT_EQ(mTool.Send(), 1);  // no request at all: nothing goes out
  EXPECT_EQ(mAction.GetRequest(), nullptr);
  ASSERT_EQ(Export(""), 0);
  ASSERT_NE(mAction.GetRequest(), nullptr);
  EXPECT_TRUE(mAction.GetRequest()->GetSendricorName().IsEmpty());
  EXPECT_EQ(mAction.mSaveCalls, 0);
  EXPECT_TRUE(mCodes.mCodes.empty());
  EXPECT_TRUE(mSink.Shown().empty());
  EXPECT_TRUE(mAction.Execute());
}

TEST_F(SaveAsWorkflowTest, ADisabledActionTakesNoRequest) {
  mAction.SetEnabled(false);
  ASSERT_EQ(Export("Proof"), 0);
  EXPECT_EQ(mAction.GetRequest(), nullptr);
  EXPECT_FALSE(mAction.Execute());
  EXPECT_EQ(mAction.mSaveCalls, 0);
  EXPECT_TRUE(mCodes.mCodes.empty());
}

TEST_F(SaveAsWorkflowTest, ACancelBetweenExportsLeavesTheNextAlone) {
  mTool.SetSendricor(GString("Proof"));
  GSignal<GRVXSaveAsProperties>::GetSignal(GRVXSaveAsAction::kCancelSignal)->Send(*mTool.GetRequest());
  EXPECT_TRUE(mAction.IsCancelled());
  EXPECT_TRUE(mCodes.mCodes.empty());
  ASSERT_EQ(mTool.Send(), 0);
  EXPECT_EQ(mCodes.mCodes, std::vector<int>{11});
  EXPECT_EQ(mAction.mSaveCalls, 1);
}

TEST_F(SaveAsWorkflowTest, ACancelledSaveIsToldAsCancelledAndShowsNothing) {
  mAction.mSave = TestSaveAsAction::Save::kCancel;
  ASSERT_EQ(Export("Proof"), 0);
  EXPECT_EQ(mCodes.mCodes, std::vector<int>{13});
  EXPECT_FALSE(mAction.IsCancelled());
  EXPECT_TRUE(mSink.Shown().empty());
}

// However an export ends, the only extraction folder left is that of the tool's request (the dialog's), which
// goes when the next choice replaces it; the action's copy of the request owns none.
TEST_F(SaveAsWorkflowTest, AnExportLeavesOnlyTheExtractionOfTheToolsRequest) {
  const auto extractions = [this] {
    std::vector<std::string> items = Items(TemporaryPath());
    items.erase(std::remove(items.begin(), items.end(), Utf8(mUserFolder.GetName())), items.end());
    return items;
  };
  for (const auto save : {TestSaveAsAction::Save::kWrite, TestSaveAsAction::Save::kFail, TestSaveAsAction::Save::kThrow,
                          TestSaveAsAction::Save::kCancel}) {
    mAction.mSave = save;
    mTool.SetSendricor(GString("Proof"));
    const GPathName printerFile = mTool.GetRequest()->GetPrinterFile();
    const std::string folder = Utf8(printerFile.GetParent().GetParent().GetName());
    EXPECT_EQ(extractions(), std::vector<std::string>{folder});
    ASSERT_EQ(mTool.Send(), 0);
    EXPECT_EQ(extractions(), std::vector<std::string>{folder}) << static_cast<int>(save);
    ASSERT_NE(mAction.GetRequest(), nullptr);
    EXPECT_EQ(ReadPath(mAction.GetRequest()->GetPrinterFile()), ReadFile("presets/Proof.joboptions"));
  }
  mTool.SetSendricor(GString("Missing"));
  EXPECT_EQ(extractions(), std::vector<std::string>());
  ASSERT_EQ(mTool.Send(), 0);
  EXPECT_EQ(extractions(), std::vector<std::string>());
  EXPECT_EQ(mCodes.mCodes, (std::vector<int>{11, 12, 12, 13, 12}));
}

TEST_F(SaveAsWorkflowTest, ASendricorWithoutItsPresetFailsBeforeTheHost) {
  ASSERT_EQ(Export("Missing"), 0);
  EXPECT_EQ(mAction.mSaveCalls, 0);
  EXPECT_EQ(mCodes.mCodes, std::vector<int>{12});
  EXPECT_EQ(Utf8(mAction.GetLastError()), "Unable to retrieve PDF setting: Missing");
  EXPECT_EQ(mSink.Shown(),
            (std::vector<RecordingSink::Shown>{{"error", kErrorTitle, "Unable to retrieve PDF setting: Missing"}}));
}

TEST_F(SaveAsWorkflowTest, AFilePackageIsMadeBesideThePDF) {
  mAction.mMakePackage = true;
  ASSERT_EQ(Export("Packaged"), 0);
  EXPECT_EQ(mCodes.mCodes, std::vector<int>{11});
  EXPECT_EQ(mAction.mPackageCalls, 1);
  EXPECT_EQ(PathText(mAction.mPackageFolder), OutputFolder("Packaged"));
  EXPECT_EQ(PathText(mAction.GetPackagePath()), OutputFolder("Packaged") + "/Package.idpkg");
}

// A save that fails, in each way, after a first export or without one: the failure is told with its text and
// nothing that save began is left.
struct FailedSaveRow {
  const char* mName;
  TestSaveAsAction::Save mSave;
  bool mAfterAFirstExport;
};

class SaveAsFailedSaveTest : public SaveAsWorkflowTest, public ::testing::WithParamInterface<FailedSaveRow> {};

TEST_P(SaveAsFailedSaveTest, IsToldAndLeavesNothingHalfWritten) {
  const FailedSaveRow& row = GetParam();
  if (row.mAfterAFirstExport) {
    ASSERT_EQ(Export("Proof"), 0);
  }
  const GPathName first = mAction.GetOutputPDFPath();
  mCodes.mCodes.clear();
  mAction.mSave = row.mSave;
  ASSERT_EQ(Export("Proof"), 0);

  EXPECT_EQ(mCodes.mCodes, std::vector<int>{12});
  EXPECT_EQ(Utf8(mAction.GetLastError()), "Disk full");
  EXPECT_EQ(mSink.Shown().back(), (RecordingSink::Shown{"error", kErrorTitle, "Disk full"}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(PathText(mAction.mWrittenPath)))) << PathText(mAction.mWrittenPath);
  EXPECT_EQ(mAction.GetOutputPDFPath(), first);
  // Only the first export's PDF is there, and no folder of the failed one.
  EXPECT_EQ(Items(OutputFolder("Proof")),
            row.mAfterAFirstExport ? std::vector<std::string>{"Doc.pdf"} : std::vector<std::string>{});
  if (row.mAfterAFirstExport) {
    EXPECT_EQ(ReadPath(first), kTestPDF);
  }
}

const FailedSaveRow kFailedSaveRows[] = {
    {"Failed", TestSaveAsAction::Save::kFail, false},
    {"FailedInANewFolder", TestSaveAsAction::Save::kFail, true},
    {"Thrown", TestSaveAsAction::Save::kThrow, false},
    {"ThrownInANewFolder", TestSaveAsAction::Save::kThrow, true},
    {"ThrownBeforeAPath", TestSaveAsAction::Save::kThrowBeforePath, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, SaveAsFailedSaveTest, ::testing::ValuesIn(kFailedSaveRows), testsupport::RowName());

TEST_F(SaveAsWorkflowTest, AnOutputFolderThatIsALinkIsRefused) {
  GPathName userFolder;
  ASSERT_TRUE(GSendricorUtils::MakeUserTempFolder(userFolder));
  MakeFolder("elsewhere");
  ASSERT_EQ(symlink(Native("elsewhere").c_str(), OutputFolder("Proof").c_str()), 0);
  ASSERT_EQ(Export("Proof"), 0);
  EXPECT_EQ(mCodes.mCodes, std::vector<int>{12});
  EXPECT_EQ(Utf8(mAction.GetLastError()), OutputFolder("Proof") +
                                              " is not a folder of this user's (it is a link or a file), so the PDF "
                                              "cannot be saved in it. Remove it and export again.");
  EXPECT_TRUE(Items(Native("elsewhere")).empty());
}

TEST_F(SaveAsWorkflowTest, ALinkWhereThePDFGoesIsNeverFollowed) {
  GPathName userFolder;
  ASSERT_TRUE(GSendricorUtils::MakeUserTempFolder(userFolder));
  // Another user's folder would be refused; one of ours that others may reach is closed to them.
  ASSERT_EQ(mkdir(OutputFolder("Proof").c_str(), 0777), 0);
  ASSERT_EQ(chmod(OutputFolder("Proof").c_str(), 0777), 0);
  ASSERT_EQ(symlink(Native("target.pdf").c_str(), (OutputFolder("Proof") + "/Doc.pdf").c_str()), 0);
  ASSERT_EQ(Export("Proof"), 0);
  EXPECT_EQ(mCodes.mCodes, std::vector<int>{11});
  EXPECT_FALSE(Exists("target.pdf"));
  EXPECT_EQ(PathText(mAction.GetOutputPDFPath().GetParent().GetParent()), OutputFolder("Proof"));
  EXPECT_EQ(ReadPath(mAction.GetOutputPDFPath()), kTestPDF);
  EXPECT_EQ(ModeAt(OutputFolder("Proof")), 0700u);
  EXPECT_EQ(ModeAt(PathText(mAction.GetOutputPDFPath().GetParent())), 0700u);
}

TEST_F(SaveAsWorkflowTest, NamesBecomeOneSafePathElement) {
  MakeSendricors(Sendricor("../Up", "") + Sendricor("..", ""));
  mAction.mDocumentName = "../../Doc";
  for (const auto& [name, folder] : {std::pair<const char*, const char*>{"../Up", ".._Up"}, {"..", "_"}}) {
    ASSERT_EQ(Export(name), 0) << name;
    EXPECT_EQ(PathText(mAction.mSaveFolder), OutputFolder(folder)) << name;
    EXPECT_EQ(PathText(mAction.GetOutputPDFPath()), OutputFolder(folder) + "/.._.._Doc.pdf") << name;
  }
  EXPECT_EQ(mCodes.mCodes, (std::vector<int>{11, 11}));
}

TEST_F(SaveAsWorkflowTest, TheToolAnswersItsActionOnly) {
  GSubjectT<> other;
  other.Attach(&mTool, 0);
  other.Notify(GRVXSaveAsAction::kExportFailed);
  other.Notify(GRVXSaveAsAction::kExportDone);
  other.Detach(&mTool);
  EXPECT_TRUE(mSink.Shown().empty());
}

class SaveAsPropertiesTest : public SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    WriteFile("presets/Proof.joboptions", "<< /Proof true >> setdistillerparams");
    MakeSendricors("[Proof]\nIsPlugin = true\nPackage.PrinterFile = " + Native("presets/Proof.joboptions") +
                   "\nPackage.CacheNumber = 665\nPackage.Setting.Trim = true\nPackage.Setting.MarkWeight = "
                   "MarkWeight050\n");
  }
};

TEST_F(SaveAsPropertiesTest, ACopyHasSettingsOfItsOwn) {
  GRVXSaveAsProperties source(GString("Proof"));
  source.SetPageRange(1, GString("1-3"));
  ASSERT_FALSE(source.GetPrinterFile().IsEmpty());
  EXPECT_EQ(source.GetCacheNumber(), 665);
  GRVXSaveAsProperties copy(source);
  EXPECT_EQ(Utf8(copy.GetSendricorName()), "Proof");
  EXPECT_EQ(copy.GetPrinterFile(), source.GetPrinterFile());
  EXPECT_EQ(copy.GetCacheNumber(), 665);
  EXPECT_EQ(copy.GetPageRangeFlag(), 1);
  EXPECT_EQ(Utf8(copy.GetPageRangeText()), "1-3");
  EXPECT_TRUE(copy.GetConstPluginSettings().GetTrim());
  EXPECT_EQ(copy.GetConstPluginSettings().GetMarkWeight(), GPluginSettings::kMarkWeight050);

  copy.GetPluginSettings().SetTrim(false);
  copy.GetSettingsModule().SetValue(GBuffer("Other"), GBuffer("Key"), GString("value"));
  EXPECT_FALSE(copy.GetConstPluginSettings().GetTrim());
  EXPECT_TRUE(source.GetConstPluginSettings().GetTrim());
  EXPECT_FALSE(source.GetSettingsModule().HasKey(GBuffer("Other"), GBuffer("Key")));
}

TEST_F(SaveAsPropertiesTest, ASendricorThatCannotBeLoadedAnswersTheDefaults) {
  GRVXSaveAsProperties missing(GString("Missing"));
  EXPECT_TRUE(missing.GetPrinterFile().IsEmpty());
  EXPECT_EQ(missing.GetCacheNumber(), 0);
  EXPECT_EQ(missing.GetPageRangeFlag(), 0);
  EXPECT_TRUE(missing.GetPageRangeText().IsEmpty());
  GArray<GBuffer> sections;
  missing.GetSettingsModule().GetSections(sections);
  EXPECT_EQ(sections.mCount, 0);
  const GPluginSettings& settings = missing.GetConstPluginSettings();
  EXPECT_EQ(settings.GetMarkWeight(), GPluginSettings::kMarkWeight025);
  EXPECT_EQ(settings.GetBleedChoice(), GPluginSettings::kBleedNotSet);
  EXPECT_FALSE(settings.GetTrim());
  EXPECT_FALSE(settings.GetIncludeFilePackage());
}

// What is submitted for a package: the path as it is up to cache number 637639 (but 666), a "file" URL above.
struct PackagePathRow {
  const char* mName;
  const char* mPath;
  i32 mCacheNumber;
  const char* mExpected;
};

class PackageJobPathTest : public ::testing::TestWithParam<PackagePathRow> {};

TEST_P(PackageJobPathTest, IsThePathOrItsFileURL) {
  const PackagePathRow& row = GetParam();
  EXPECT_EQ(Utf8(GRVXSaveAsTool::MakePackageJobPath(GUTF8Text::FromUtf8(row.mPath), row.mCacheNumber)), row.mExpected);
}

const PackagePathRow kPackagePathRows[] = {
    {"NoCacheNumber", "/tmp/u/Pkg", 0, "/tmp/u/Pkg"},
    {"LastPlain", "/tmp/u/Pkg", 637639, "/tmp/u/Pkg"},
    {"FirstURL", "/tmp/u/Pkg", 637640, "file:///tmp/u/Pkg?isinddpkg=true"},
    {"BelowTheURLNumber", "/tmp/u/Pkg", 665, "/tmp/u/Pkg"},
    {"TheURLNumber", "/tmp/u/Pkg", 666, "file:///tmp/u/Pkg?isinddpkg=true"},
    {"AboveTheURLNumber", "/tmp/u/Pkg", 667, "/tmp/u/Pkg"},
    {"EncodedFully", "/tmp/a b/Pkg \xC3\xA9%25", 637640, "file:///tmp/a%20b/Pkg%20%C3%A9%2525?isinddpkg=true"},
    {"PlainKeepsItsText", "/tmp/a b/Pkg%25", 1, "/tmp/a b/Pkg%25"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PackageJobPathTest, ::testing::ValuesIn(kPackagePathRows), testsupport::RowName());

}  // namespace
