// Tests of GAICSSaveAsAction against the stand-in Illustrator host in this process: the keys of the save for the
// export options, the chain of setters, the output paths, the host codes as texts, missing suites and objects,
// the exception path, the singleton and the suites it holds, and real PDFs written by the host's save checked with
// qpdf and pdfinfo. After every test each parameter block was deleted once, each host block freed once, and every
// acquisition released.
#include "plugin/GAICSSaveAsAction.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "aihost/IllustratorHost.h"
#include "core/GErrorCodes.h"
#include "core/GObserverT.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "core/GUTF8Text.h"
#include "illustrator/AIActionManagerSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIFilePathSuite.h"
#include "illustrator/AIFoldersSuite.h"
#include "illustrator/AIUnicodeStringSuite.h"
#include "illustrator/SPBlocksSuite.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GAIHostSuites.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GRVXPresetInstaller.h"
#include "plugin/GRVXSaveAsProperties.h"
#include "plugin/GSendricorUtils.h"
#include "support/HostTesting.h"
#include "support/PdfTools.h"
#include "support/SendricorTest.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using aihost::ParameterEntry;
using aihost::ParameterValue;
using Entries = std::vector<ParameterEntry>;
using testsupport::Utf8;

// Name of the Sendricor defined in SetUp, used as its ini section and as the request's name.
constexpr char kSendricor[] = "Proof";
// The int32 ends, which bleed and mark offset values beyond an integer are expected to be held at.
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// The key parameter is char[5], four characters plus the terminator, so a key of any other length
// does not compile.
ParameterEntry Integer(const char (&inKey)[5], std::int32_t inValue) {
  return {ActionParamKey(inKey), ParameterValue::Integer(inValue)};
}
ParameterEntry Boolean(const char (&inKey)[5], bool inValue) {
  return {ActionParamKey(inKey), ParameterValue::Boolean(inValue)};
}
// A String parameter, used for keys such as 'frmt', 'sran' and 'opnm'.
ParameterEntry Text(const char (&inKey)[5], std::string inValue) {
  return {ActionParamKey(inKey), ParameterValue::String(std::move(inValue))};
}
// A Unicode parameter, the kind the output path 'name' is set with.
ParameterEntry Unicode(const char (&inKey)[5], std::string inValue) {
  return {ActionParamKey(inKey), ParameterValue::Unicode(std::move(inValue))};
}

// "Plug-in Error: %1" with the text of inArgument.
std::string PluginError(u32 inArgument) {
  // Built from the string tables, so the expected text follows the current language.
  GStringID message(GCSPUStringID::kPluginError);
  message.AddStringIDArg(inArgument);
  return Utf8(message.ToString());
}

// A document of one small artboard, on no file (the host reads no file of a document it is given).
aihost::HostDocument SmallDocument(const std::string& inPath) {
  // A 100 by 80 drawing with one rectangle, matching the artboard's size below.
  const std::string drawing =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 80\">"
      "<rect x=\"10\" y=\"10\" width=\"80\" height=\"60\" fill=\"#3366cc\"/></svg>";
  // The path only names the document; SmallDocument writes no file there.
  return aihost::HostDocument(inPath, {aihost::Artboard{"Board", 100, 80, drawing}}, aihost::Bleed{}, 3);
}

// The action with its protected parts in reach of the tests.
class TestAction : public GAICSSaveAsAction {
public:
  using GAICSSaveAsAction::mParameters;
  using GAICSSaveAsAction::mPresetTable;

  // Sets the current name directly, which a request received as a signal would otherwise set.
  void SetCurrentSendricor(const char* inName) { mCurrentSendricorName = GString(inName); }
  // Puts inInstaller in the table under inName in place of the one there.
  void ReplaceInstaller(const char* inName, GRVXPresetInstaller* inInstaller) {
    // The installer already there is deleted, because Insert puts the new pointer in its place.
    // The table then holds the new installer for the action to delete.
    delete mPresetTable.Get(GString(inName));
    mPresetTable.Insert(GString(inName), inInstaller);
  }
};

// A basic suite in front of the host's: it hands out the host's suites, with the action manager's operation 32
// replaced when a test asks, and records the order of the releases.
class BasicSuiteInFront {
public:
  // The suite holds only two function pointers and its callbacks carry no context, so the state
  // lives in statics. The constructor resets all of it so nothing from an earlier test carries
  // over.
  explicit BasicSuiteInFront(const SPBasicSuite& inHost) : mSuite{&Acquire, &Release} {
    sHost = &inHost;
    sReleases.clear();
    sNewBlock = nullptr;
  }
  // Clearing sHost means a late call through a copied suite pointer finds no host to forward to.
  ~BasicSuiteInFront() { sHost = nullptr; }

  const SPBasicSuite& Suite() const { return mSuite; }
  static void ReplaceNewBlock(ASErr (*inNewBlock)(AIActionParamValueRef*)) { sNewBlock = inNewBlock; }
  static const std::vector<std::string>& Releases() { return sReleases; }

private:
  // Forwards to the host. Only for the action manager, and only when a replacement is set, it
  // copies the host's suite into sActions, swaps in NewActionParamValue and hands out the copy.
  static ASErr Acquire(const char* inName, std::int32_t inVersion, const void** outSuite) {
    const ASErr code = sHost->AcquireSuite(inName, inVersion, outSuite);
    if (code == kNoErr && sNewBlock != nullptr && std::string(inName) == kAIActionManagerSuite) {
      sActions = *static_cast<const AIActionManagerSuite*>(*outSuite);
      sActions.NewActionParamValue = sNewBlock;
      *outSuite = &sActions;
    }
    return code;
  }
  // The name is recorded before forwarding, so the order is kept even for a release the host
  // refuses.
  static ASErr Release(const char* inName, std::int32_t inVersion) {
    sReleases.push_back(inName);
    return sHost->ReleaseSuite(inName, inVersion);
  }

  SPBasicSuite mSuite;
  static inline const SPBasicSuite* sHost = nullptr;
  static inline std::vector<std::string> sReleases;
  static inline ASErr (*sNewBlock)(AIActionParamValueRef*) = nullptr;
  // The copy handed out must outlive each call, hence static storage.
  static inline AIActionManagerSuite sActions{};
};

// Records the codes the action tells its observers.
class Codes : public GObserverT<> {
public:
  using GObserverT<>::Update;
  // The subject is ignored; the codes are kept in the order they arrive.
  void Update(GSubjectT<>* inSubject, int inCode) override { mCodes.push_back(inCode); }

  std::vector<int> mCodes;
};

class GAICSSaveAsActionTest : public plugintest::SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    // Removes any settings folder an earlier run left, so construction installs the preset afresh.
    RemoveAdobeFolder();
    GCSPUBuiltInStrings::Register();
    // The preset file that the Sendricor's Package.PrinterFile names below.
    WriteFile("presets/Proof.joboptions", "<< /Proof true >> setdistillerparams");
    MakeSendricors(std::string("[") + kSendricor + "]\nIsPlugin = true\nPDFSettings = Proof Preset\n" +
                   "Package.PrinterFile = " + Native("presets/Proof.joboptions") +
                   "\nPackage.Setting.UserSettings = true\n");
    // The host's save looks for presets in the installer's settings folder, where construction
    // puts them.
    mHost.Settings().mPresetFolder = Utf8(GRVXPresetInstaller::GetSettingsFolder().GetPOSIXPath());
    mHost.SetDocument(SmallDocument("/d/Brochure.ai"));
    // From here on, every suite GAIHostSuites acquires comes from this host.
    GAIHostSuites::SetBasicSuite(&mHost.BasicSuite());
  }

  void TearDown() override {
    // The action goes first: its destruction releases suites and deletes blocks, which
    // ExpectHostClean then counts.
    mAction.reset();
    ExpectHostClean();
    // The basic suite is unset before mFront is destroyed, so nothing keeps a pointer into the
    // deleted front suite.
    GAIHostSuites::SetBasicSuite(nullptr);
    mFront.reset();
    RemoveAdobeFolder();
    SendricorTest::TearDown();
  }

  static void RemoveAdobeFolder() {
    const std::filesystem::path settings(Utf8(GRVXPresetInstaller::GetSettingsFolder().GetPOSIXPath()));
    std::error_code ignored;
    // Removes the grandparent of the settings folder. The error_code overload makes a missing
    // folder no error and no exception.
    std::filesystem::remove_all(settings.parent_path().parent_path(), ignored);
  }

  // Nothing left acquired or live; every parameter block deleted and every host block freed exactly once.
  void ExpectHostClean() const {
    EXPECT_TRUE(mHost.Leaks().IsEmpty()) << mHost.Leaks().Describe();
    const aihost::ObjectCounts made = mHost.Objects().Made();
    // Operation 33 counts deletions of parameter blocks. Equal to the number made means each was
    // deleted exactly once.
    EXPECT_EQ(static_cast<std::size_t>(mHost.Suites().CallCount(kAIActionManagerSuite, 33)), made.mParameterBlocks);
    // Operation 2 of the blocks suite counts frees, compared with the host blocks made.
    EXPECT_EQ(static_cast<std::size_t>(mHost.Suites().CallCount(kSPBlocksSuite, 2)), made.mBlocks);
  }

  // Puts a basic suite in front of the host's for the rest of the test.
  BasicSuiteInFront& UseBasicSuiteInFront() {
    mFront = std::make_unique<BasicSuiteInFront>(mHost.BasicSuite());
    // Every later acquisition by the action now passes through the front suite.
    GAIHostSuites::SetBasicSuite(&mFront->Suite());
    return *mFront;
  }

  TestAction& Action() {
    // Made lazily, so a test can arm faults before construction acquires its suites.
    if (!mAction)
      mAction = std::make_unique<TestAction>();
    return *mAction;
  }

  // A request for the Sendricor with every option off, changed by inChange.
  std::unique_ptr<GRVXSaveAsProperties> Request(const std::function<void(GPluginSettings&)>& inChange = {},
                                                const char* inName = kSendricor) const {
    auto request = std::make_unique<GRVXSaveAsProperties>(GString(inName));
    GPluginSettings& settings = request->GetPluginSettings();
    // Every option is set off explicitly, so a row's expected keys show only what its change adds.
    settings.SetBleedChoice(GPluginSettings::kBleedNotSet);
    settings.SetMarkOffset(0);
    // Pointers to member functions let one loop switch off all four marks.
    for (const auto setter : {&GPluginSettings::SetTrim, &GPluginSettings::SetPrinterRegistration,
                              &GPluginSettings::SetColorBars, &GPluginSettings::SetPageInfo})
      (settings.*setter)(false);
    if (inChange)
      inChange(settings);
    return request;
  }

  // Saves the request into the folder "out" of the test's own; gives SavePDF's result.
  bool Save(const GRVXSaveAsProperties& inRequest) { return Action().SavePDF(inRequest, Path("out")); }

  std::string OutputFolder() const { return Native("out"); }
  // Reads the installer of kSendricor through mAction, so it is valid only once the action exists.
  std::string PresetName() const { return Utf8(mAction->mPresetTable.Get(GString(kSendricor))->GetPresetName()); }
  std::string LastError() const { return Utf8(mAction->GetLastError()); }
  int Calls(const char* inSuite, int inOperation) const { return mHost.Suites().CallCount(inSuite, inOperation); }
  // The keys every save sets after the options: the output path and the preset.
  Entries Tail(const std::string& inOutput) const {
    // The last three entries of every save: the Unicode output path, 'optn' of 0 and the preset
    // name.
    return {Unicode("name", inOutput), Integer("optn", 0), Text("opnm", PresetName())};
  }

  aihost::IllustratorHost mHost;
  std::unique_ptr<BasicSuiteInFront> mFront;
  std::unique_ptr<TestAction> mAction;
};

// The keys that the options give, between 'frmt'/'gprm' and 'name'.
struct OptionsRow {
  const char* mName;
  std::function<void(GPluginSettings&)> mChange;
  Entries mKeys;
  // Null means no page range is set on the request.
  const char* mPageRange = nullptr;  // a page range chosen, as typed
  // kNoErr except where the host refuses what it was given.
  ASErr mPlayed = kNoErr;            // what the host's save answers
};

class GAICSSaveAsActionOptions : public GAICSSaveAsActionTest, public ::testing::WithParamInterface<OptionsRow> {};

TEST_P(GAICSSaveAsActionOptions, SetsTheKeysInOrder) {
  const OptionsRow& row = GetParam();
  std::unique_ptr<GRVXSaveAsProperties> request = Request(row.mChange);
  // The range is set on page-range entry 1 as typed, with no parsing by the test.
  if (row.mPageRange != nullptr)
    request->SetPageRange(1, GUTF8Text::FromUtf8(row.mPageRange));

  // Save returns true exactly when the host's save answers kNoErr.
  EXPECT_EQ(Save(*request), row.mPlayed == kNoErr) << LastError();

  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  const aihost::PlayedAction& played = mHost.PlayedActions()[0];
  EXPECT_EQ(played.mEvent, "adobe_saveDocumentAs");
  EXPECT_EQ(played.mDialogMode, 3);
  EXPECT_EQ(played.mResult, row.mPlayed) << played.mFailure;
  // 'frmt' and 'gprm' always come first, whatever the options are.
  Entries expected{Text("frmt", "PDF File Format"), Boolean("gprm", false)};
  expected.insert(expected.end(), row.mKeys.begin(), row.mKeys.end());
  const Entries tail = Tail(OutputFolder() + "/Brochure.pdf");
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(played.mParameters, expected);
  // After the save, whether it succeeded or failed, the block is deleted and the pointer cleared.
  EXPECT_EQ(mAction->mParameters, nullptr);
}

void Bleed(GPluginSettings& ioSettings, i32 inChoice, double inTop, double inBottom, double inInside,
           double inOutside) {
  ioSettings.SetBleedChoice(inChoice);
  ioSettings.SetBleedTopValue(inTop);
  ioSettings.SetBleedBottomValue(inBottom);
  ioSettings.SetBleedInsideValue(inInside);
  ioSettings.SetBleedOutsideValue(inOutside);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GAICSSaveAsActionOptions,
    ::testing::Values(
        OptionsRow{"NothingChosen", {}, {}},
        OptionsRow{"BleedValuesTruncatedTowardZero",
                   [](GPluginSettings& s) { Bleed(s, GPluginSettings::kBleedValueSet, 8.9, -2.5, 0, 3.99); },
                   {Integer("btop", 8), Integer("bbtm", -2), Integer("blft", 0), Integer("brht", 3)}},
        OptionsRow{"BleedValuesBeyondAnIntegerHeldAtItsEnds",
                   [](GPluginSettings& s) {
                     // Held at the int32 ends: 1e12 and 2147483647.5 give the maximum, while -1e12
                     // and -2147483648.9 give the minimum.
                     Bleed(s, GPluginSettings::kBleedValueSet, 1e12, -1e12, 2147483647.5, -2147483648.9);
                   },
                   {Integer("btop", kInt32Max), Integer("bbtm", kInt32Min), Integer("blft", kInt32Max),
                    Integer("brht", kInt32Min)}},
        OptionsRow{"DocumentBleed",
                   [](GPluginSettings& s) { Bleed(s, GPluginSettings::kBleedUseDocSettingsSet, 8.9, 1, 2, 3); },
                   {Boolean("bdoc", true)}},
        OptionsRow{"BleedNotSetIgnoresTheValues",
                   [](GPluginSettings& s) { Bleed(s, GPluginSettings::kBleedNotSet, 8.9, 1, 2, 3); },
                   {}},
        OptionsRow{"Trim", [](GPluginSettings& s) { s.SetTrim(true); }, {Boolean("ptrm", true)}},
        OptionsRow{"Registration", [](GPluginSettings& s) { s.SetPrinterRegistration(true); }, {Boolean("preg", true)}},
        OptionsRow{"ColorBars", [](GPluginSettings& s) { s.SetColorBars(true); }, {Boolean("pclb", true)}},
        OptionsRow{"PageInfo", [](GPluginSettings& s) { s.SetPageInfo(true); }, {Boolean("ppgi", true)}},
        OptionsRow{
            "EveryMarkAndAnOffset",
            [](GPluginSettings& s) {
              s.SetPageInfo(true);
              s.SetColorBars(true);
              s.SetPrinterRegistration(true);
              s.SetTrim(true);
              s.SetMarkOffset(2.5);
              Bleed(s, GPluginSettings::kBleedValueSet, 1, 2, 3, 4);
            },
            {Integer("btop", 1), Integer("bbtm", 2), Integer("blft", 3), Integer("brht", 4), Boolean("ptrm", true),
             Boolean("preg", true), Boolean("pclb", true), Boolean("ppgi", true), Integer("post", 2)}},
        OptionsRow{"MarkOffsetZero", [](GPluginSettings& s) { s.SetMarkOffset(0); }, {}},
        OptionsRow{"MarkOffsetBelowZero", [](GPluginSettings& s) { s.SetMarkOffset(-1); }, {}},
        OptionsRow{"MarkOffsetBelowOne", [](GPluginSettings& s) { s.SetMarkOffset(0.7); }, {Integer("post", 0)}},
        OptionsRow{"MarkOffsetBeyondAnInteger",
                   [](GPluginSettings& s) { s.SetMarkOffset(1e12); },
                   {Integer("post", kInt32Max)}},
        OptionsRow{"SettingsThatSetNoKey",
                   [](GPluginSettings& s) {
                     s.SetBleed(true);
                     s.SetPrinterMarks(true);
                     s.SetBleedSlugArea(true);
                     s.SetPrintSpreads(true);
                     s.SetMarkWeight(2);
                   },
                   {}},
        OptionsRow{"PageRange", {}, {Boolean("smab", true), Boolean("sall", false), Text("sran", "1")}, "1"},
        // The host takes only digits, commas and hyphens: the text reaches it in UTF-8 and it refuses the range.
        OptionsRow{"PageRangeInUTF8",
                   {},
                   {Boolean("smab", true), Boolean("sall", false), Text("sran", u8"1–1")},
                   u8"1–1",
                   kBadParameterErr}),
    testsupport::RowName());

TEST_F(GAICSSaveAsActionTest, TheFirstFailingSetterEndsTheChainAsAnUnknownError) {
  // 'gprm' passes, 'ptrm' fails; the code of the host is not what the text says.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 47, {kBadParameterErr, 1, 1});
  const auto request = Request([](GPluginSettings& s) {
    s.SetTrim(true);
    s.SetPrinterRegistration(true);
    s.SetMarkOffset(3);
  });
  request->SetPageRange(1, GString("1"));

  EXPECT_FALSE(Save(*request));
  // The host's kBadParameterErr does not come through; the failing setter is reported as unknown.
  EXPECT_EQ(LastError(), PluginError(GError::kUnknown));
  EXPECT_EQ(LastError(), "Plug-in Error: An unknown error has occurred");
  EXPECT_EQ(Calls(kAIActionManagerSuite, 45), 1);  // 'frmt'
  EXPECT_EQ(Calls(kAIActionManagerSuite, 47), 2);  // 'gprm', 'ptrm'
  EXPECT_EQ(Calls(kAIActionManagerSuite, 39), 0);  // no 'post'
  EXPECT_EQ(Calls(kAIActionManagerSuite, 64), 0);  // no 'name'
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 0);  // no play
  // The block was made and, even on this path, deleted once.
  EXPECT_EQ(Calls(kAIActionManagerSuite, 33), 1);
  EXPECT_EQ(mAction->mParameters, nullptr);
}

TEST_F(GAICSSaveAsActionTest, ASecondExportOfTheDocumentGoesIntoAUniqueFolder) {
  const auto request = Request();
  ASSERT_TRUE(Save(*request)) << LastError();
  // The first export goes straight into "out".
  const std::string first = OutputFolder() + "/Brochure.pdf";
  EXPECT_EQ(Utf8(mAction->GetOutputPDFPath().GetPOSIXPath()), first);
  ASSERT_TRUE(Save(*request)) << LastError();

  // The second export goes into a new folder under "out" whose name is six characters long, with
  // the same file name.
  const std::filesystem::path second(Utf8(mAction->GetOutputPDFPath().GetPOSIXPath()));
  EXPECT_EQ(second.filename(), "Brochure.pdf");
  EXPECT_EQ(second.parent_path().parent_path(), OutputFolder());
  EXPECT_EQ(second.parent_path().filename().string().size(), 6u);
  // Made for the user alone.
  EXPECT_EQ(std::filesystem::status(second.parent_path()).permissions(), std::filesystem::perms(0700));
  // "out" itself is also made with owner-only permissions.
  EXPECT_EQ(std::filesystem::status(OutputFolder()).permissions(), std::filesystem::perms(0700));
  EXPECT_TRUE(std::filesystem::is_regular_file(first));
  EXPECT_TRUE(std::filesystem::is_regular_file(second));
  ASSERT_EQ(mHost.PlayedActions().size(), 2u);
  // The host wrote to that second path.
  EXPECT_EQ(mHost.PlayedActions()[1].mOutputPath, second.string());
  EXPECT_TRUE(LastError().empty());
}

struct NameRow {
  const char* mName;
  std::string mDocument;
  std::string mPDF;
};

// Builds the long names that the Longest rows need.
std::string Repeated(const std::string& inText, int inTimes) {
  std::string text;
  for (int time = 0; time < inTimes; ++time)
    text += inText;
  return text;
}

class GAICSSaveAsActionNames : public GAICSSaveAsActionTest, public ::testing::WithParamInterface<NameRow> {};

TEST_P(GAICSSaveAsActionNames, ThePDFTakesTheDocumentsBaseName) {
  const NameRow& row = GetParam();
  mHost.SetDocument(SmallDocument(row.mDocument));
  ASSERT_TRUE(Save(*Request())) << LastError();
  const std::string pdf = OutputFolder() + "/" + row.mPDF;
  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  // The last entry is always 'opnm'.
  EXPECT_EQ(*mHost.PlayedActions()[0].mParameters.rbegin(), Text("opnm", PresetName()));
  // end()[-3] is 'name', the first of Tail's three entries.
  EXPECT_EQ(mHost.PlayedActions()[0].mParameters.end()[-3], Unicode("name", pdf));
  EXPECT_EQ(Utf8(mAction->GetOutputPDFPath().GetPOSIXPath()), pdf);
  EXPECT_TRUE(std::filesystem::is_regular_file(pdf));
}

INSTANTIATE_TEST_SUITE_P(Rows, GAICSSaveAsActionNames,
                         ::testing::Values(NameRow{"TwoDots", "/d/My.File.v2.ai", "My.File.v2.pdf"},
                                           NameRow{"NoExtension", "/d/Plain", "Plain.pdf"},
                                           NameRow{"NonASCII", u8"/d/Überblick – Größe.ai", u8"Überblick – Größe.pdf"},
                                           // The job's text would give a line end back as another character.
                                           NameRow{"ControlCharacters", "/d/new\nline\r\x01.ai", "new_line__.pdf"},
                                           // No folder takes a name of more than 255 bytes: cut, keeping ".pdf",
                                           // at the end of a character.
                                           NameRow{"Longest", "/d/" + Repeated("a", 255), Repeated("a", 251) + ".pdf"},
                                           NameRow{"LongestInTwoByteCharacters", "/d/" + Repeated(u8"é", 127) + ".ai",
                                                   Repeated(u8"é", 125) + ".pdf"}),
                         testsupport::RowName());

// What a code of the host's save turns into.
struct CodeRow {
  const char* mName;
  ASErr mCode;
  // 0 with no mText means an empty last error, as for a cancel.
  u32 mArgument;  // 0: no text, or mText
  bool mCancelled = false;
  const char* mText = nullptr;  // the whole text, for a code without a text of its own
};

class GAICSSaveAsActionCodes : public GAICSSaveAsActionTest, public ::testing::WithParamInterface<CodeRow> {};

TEST_P(GAICSSaveAsActionCodes, BecomeTheLastError) {
  const CodeRow& row = GetParam();
  // Operation 26, the play of the save, fails with the row's code.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {row.mCode});
  EXPECT_FALSE(Save(*Request()));
  // Picks the expected text: the row's whole text if it has one, else empty for argument 0, else
  // the plug-in error with the argument's text.
  EXPECT_EQ(LastError(), row.mText != nullptr ? row.mText
                         : row.mArgument == 0 ? std::string()
                                              : PluginError(row.mArgument));
  // Only the two cancel codes, 'STOP' and 'stop', mark the action cancelled.
  EXPECT_EQ(mAction->IsCancelled(), row.mCancelled);
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 1);
  EXPECT_EQ(mAction->mParameters, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GAICSSaveAsActionCodes,
    ::testing::Values(CodeRow{"Cancelled", FourCharCode("STOP"), 0, true},
                      CodeRow{"CancelledLowerCase", FourCharCode("stop"), 0, true},
                      CodeRow{"NoDocument", FourCharCode("DOC?"), GCSPUStringID::kNoCurrentDocument},
                      CodeRow{"CantAcquire", FourCharCode("!Acq"), GCSPUStringID::kCantAcquirePlugin},
                      CodeRow{"OutOfMemory", FourCharCode("!MEM"), 2451},
                      CodeRow{"NotImplemented", FourCharCode("!IMP"), 7201},
                      CodeRow{"BadParameter", FourCharCode("PARM"), 40017},
                      // No Sendricor is current (no request came as a signal), so no installer has a text.
                      CodeRow{"PresetNotFoundWithoutAnInstaller", FourCharCode("EN?P"), 40052},
                      // A code without a text of its own is told with its number, also one of four characters.
                      CodeRow{"Unknown", FourCharCode("qqqq"), 0, false,
                              "Plug-in Error: The host failed with error 'qqqq' (1903260017)."},
                      CodeRow{"UnknownNumber", 12345, 0, false, "Plug-in Error: The host failed with error 12345."},
                      CodeRow{"FileNotWritten", FourCharCode("!WRT"), 0, false,
                              "Plug-in Error: The host failed with error '!WRT' (559370836)."}),
    testsupport::RowName());

TEST_F(GAICSSaveAsActionTest, TheCodesReadInEnglish) {
  // Only the first play fails, so the second save below succeeds.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {kNoDocumentErr, 0, 1});
  EXPECT_FALSE(Save(*Request()));
  EXPECT_EQ(LastError(), "Plug-in Error: No current document");
  // A save that succeeds clears the text of the one before.
  EXPECT_TRUE(Save(*Request())) << LastError();
  EXPECT_TRUE(LastError().empty());
}

// The codes in each of the plug-in's languages, from the string files that the bundle carries: the frame of the
// message is the language's, and a reason that exists in English alone (the framework's texts) is given in English
// rather than left out.
struct LanguageRow {
  // The language code passed to the string tables.
  const char* name;  // the language
  const char* badParameter;
  // The whole expected text for kNoDocumentErr, frame included.
  const char* noDocument;
};

class GAICSSaveAsActionLanguages : public GAICSSaveAsActionTest, public ::testing::WithParamInterface<LanguageRow> {
protected:
  void SetUp() override {
    GAICSSaveAsActionTest::SetUp();
    // Loads the string files the bundle carries. SetCurrentLanguage must succeed, or the test
    // stops in SetUp.
    GStringTables::ConfigureStringFiles(GPathName(SENDRIC_PLUGIN_STRINGS_DIR), GString("CSP"), 0, 0, 0);
    ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString(GetParam().name)));
  }
  void TearDown() override {
    // English is restored and the string files unloaded, so later tests see only the built-in
    // strings.
    GStringTables::SetCurrentLanguage(GString("enUS"));
    GStringTables::ConfigureStringFiles(GPathName(), GString(), 0, 0, 0);
    GAICSSaveAsActionTest::TearDown();
  }

  // The last error of a save that the host answers with inCode.
  std::string TextOf(ASErr inCode) {
    // Each call arms a single failure for the next play only.
    mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {inCode, 0, 1});
    EXPECT_FALSE(Save(*Request()));
    return LastError();
  }
};

TEST_P(GAICSSaveAsActionLanguages, EveryCodeKeepsItsReason) {
  EXPECT_EQ(TextOf(kBadParameterErr), GetParam().badParameter);
  EXPECT_EQ(TextOf(kNoDocumentErr), GetParam().noDocument);
  GString frame;
  ASSERT_TRUE(GStringTables::LookupStringForLanguage(GString(GetParam().name), GCSPUStringID::kPluginError, frame));
  // The frame's text before "%1", the part every error message of that language starts with.
  const std::string before = Utf8(frame).substr(0, Utf8(frame).find("%1"));
  for (const ASErr code : {FourCharCode("!Acq"), FourCharCode("DOC?"), FourCharCode("!MEM"), FourCharCode("!IMP"),
                           FourCharCode("PARM"), FourCharCode("EN?P"), FourCharCode("qqqq")}) {
    const std::string text = TextOf(code);
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(text.rfind(before, 0), 0u) << text;
    // Longer than the frame's start means a reason followed it rather than being dropped.
    EXPECT_GT(text.size(), before.size()) << "the reason of " << code << " is missing: " << text;
  }
}

// In every language the bad parameter reason stays in English while the frame is translated. The
// no document reason is translated along with the frame.
INSTANTIATE_TEST_SUITE_P(
    Rows, GAICSSaveAsActionLanguages,
    ::testing::Values(
        LanguageRow{"enUS", "Plug-in Error: Invalid value passed a parameter", "Plug-in Error: No current document"},
        LanguageRow{"deDE", "Plug-in-Fehler: Invalid value passed a parameter",
                    "Plug-in-Fehler: Kein aktuelles Dokument"},
        LanguageRow{"esES", "Error del plugin: Invalid value passed a parameter",
                    "Error del plugin: No hay ningún documento actual"},
        LanguageRow{"frFR", "Erreur du module externe : Invalid value passed a parameter",
                    "Erreur du module externe : Aucun document actif"},
        LanguageRow{"itIT", "Errore del plug-in: Invalid value passed a parameter",
                    "Errore del plug-in: Nessun documento corrente"},
        LanguageRow{"nlNL", "Plug-infout: Invalid value passed a parameter", "Plug-infout: Geen huidig document"},
        LanguageRow{"jaJA", "プラグインエラー：Invalid value passed a parameter",
                    "プラグインエラー：現在のドキュメントがありません"},
        LanguageRow{"plPL", "Błąd wtyczki: Invalid value passed a parameter", "Błąd wtyczki: Brak bieżącego dokumentu"},
        LanguageRow{"zhCN", "插件错误：Invalid value passed a parameter", "插件错误：没有当前文档"}),
    testsupport::RowName());

TEST_F(GAICSSaveAsActionTest, APresetTheHostCannotFindGivesTheInstallersText) {
  // An installer whose install failed has a text and no preset name: the host finds no preset "" and says so.
  Action().SetCurrentSendricor(kSendricor);
  // The joboptions path does not exist, so the install fails and the installer keeps an error
  // text.
  auto* failed = new GRVXPresetInstaller(Path("missing/Proof.joboptions"));
  ASSERT_FALSE(failed->GetError().IsEmpty());
  mAction->ReplaceInstaller(kSendricor, failed);

  EXPECT_FALSE(Save(*Request()));
  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  EXPECT_EQ(mHost.PlayedActions()[0].mResult, kPresetNotFoundErr);
  // The host receives an empty preset name and answers kPresetNotFoundErr.
  EXPECT_EQ(mHost.PlayedActions()[0].mParameters.back(), Text("opnm", ""));
  // That answer is reported as the installer's own text.
  EXPECT_EQ(mAction->GetLastError(), failed->GetError());
}

TEST_F(GAICSSaveAsActionTest, APresetNotFoundWithAnInstallerWithoutATextIsAnUnknownError) {
  Action().SetCurrentSendricor(kSendricor);
  // Here the installer is intact but the play is made to answer kPresetNotFoundErr.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {kPresetNotFoundErr});
  EXPECT_FALSE(Save(*Request()));
  // This installer has no text, so the reason falls back to unknown.
  ASSERT_TRUE(mAction->mPresetTable.Get(GString(kSendricor))->GetError().IsEmpty());
  EXPECT_EQ(LastError(), PluginError(GError::kUnknown));
}

TEST_F(GAICSSaveAsActionTest, ASendricorWithoutAnInstallerFailsWithoutAHostCall) {
  // "Nobody" has no installer in the table, so the save stops before making a block or playing.
  EXPECT_FALSE(Save(*Request({}, "Nobody")));
  EXPECT_EQ(LastError(), PluginError(GError::kUnknown));
  EXPECT_EQ(Calls(kAIActionManagerSuite, 32), 0);
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 0);
}

TEST_F(GAICSSaveAsActionTest, AMissingActionManagerFailsWithoutAHostCall) {
  // The action manager is needed to make the block. Without it, operation 32 is never called.
  mHost.Suites().FailAcquire(kAIActionManagerSuite, kAIActionManagerSuiteVersion, {kCantAcquireErr});
  EXPECT_FALSE(Save(*Request()));
  EXPECT_EQ(LastError(), PluginError(GError::kUnknown));
  EXPECT_EQ(Calls(kAIActionManagerSuite, 32), 0);
  // The other suites were acquired all the same.
  EXPECT_EQ(mHost.Suites().Use(kAIDocumentSuite, kAIDocumentSuiteVersion).Held(), 1);
}

struct MissingSuiteRow {
  const char* mName;
  const char* mSuite;
  std::int32_t mVersion;
  u32 mArgument;
};

class GAICSSaveAsActionMissingSuite : public GAICSSaveAsActionTest,
                                      public ::testing::WithParamInterface<MissingSuiteRow> {};

TEST_P(GAICSSaveAsActionMissingSuite, FailsTheOutputPathWithAText) {
  const MissingSuiteRow& row = GetParam();
  // The suite is refused, before construction or at the path step.
  mHost.Suites().FailAcquire(row.mSuite, row.mVersion, {kCantAcquireErr});
  EXPECT_FALSE(Save(*Request()));
  EXPECT_EQ(LastError(), PluginError(row.mArgument));
  EXPECT_EQ(Calls(kAIActionManagerSuite, 64), 0);
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 0);
  // The block was already made and is deleted once, even though the path step failed.
  EXPECT_EQ(Calls(kAIActionManagerSuite, 33), 1);
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() + "/Brochure.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GAICSSaveAsActionMissingSuite,
                         ::testing::Values(
                             // Held from construction: missing, the step fails before any host call of its own.
                             MissingSuiteRow{"Folders", kAIFoldersSuite, kAIFoldersSuiteVersion, GError::kUnknown},
                             MissingSuiteRow{"FilePath", kAIFilePathSuite, kAIFilePathSuiteVersion, GError::kUnknown},
                             MissingSuiteRow{"Document", kAIDocumentSuite, kAIDocumentSuiteVersion, GError::kUnknown},
                             // Acquired by the step: the refusal's code.
                             MissingSuiteRow{"UnicodeString", kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion,
                                             GCSPUStringID::kCantAcquirePlugin},
                             MissingSuiteRow{"Blocks", kSPBlocksSuite, kSPBlocksSuiteVersion,
                                             GCSPUStringID::kCantAcquirePlugin}),
                         testsupport::RowName());

TEST_F(GAICSSaveAsActionTest, WithoutADocumentTheOutputPathFails) {
  mHost.CloseDocument();
  EXPECT_FALSE(Save(*Request()));
  // With no document open, the output path cannot be built, and the save never plays.
  EXPECT_EQ(LastError(), PluginError(GCSPUStringID::kNoCurrentDocument));
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 0);
}

// The host operations of the output path that can fail, each with what was made before it given back.
struct PathStepRow {
  const char* mName;
  const char* mSuite;
  int mOperation;
  // Calls let through before the fault. OutputFullPath skips 1 because the first call of operation
  // 24 belongs to the document's full path, which the DocumentFullPath row fails with skip 0.
  int mSkip;
};

class GAICSSaveAsActionPathSteps : public GAICSSaveAsActionTest, public ::testing::WithParamInterface<PathStepRow> {};

TEST_P(GAICSSaveAsActionPathSteps, FailWithTheHostsCodeAndLeaveNothing) {
  const PathStepRow& row = GetParam();
  mHost.Suites().FailOperation(row.mSuite, row.mOperation, {kOutOfMemoryErr, row.mSkip, 1});
  EXPECT_FALSE(Save(*Request()));
  // The host's kOutOfMemoryErr becomes the framework's out of memory text.
  EXPECT_EQ(LastError(), PluginError(GError::kOutOfMemory));
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GAICSSaveAsActionPathSteps,
                         ::testing::Values(PathStepRow{"DocumentPath", kAIDocumentSuite, 1, 0},
                                           PathStepRow{"DocumentFullPath", kAIFilePathSuite, 24, 0},
                                           PathStepRow{"ToUTF8", kAIUnicodeStringSuite, 38, 0},
                                           PathStepRow{"OutputText", kAIUnicodeStringSuite, 1, 0},
                                           PathStepRow{"OutputPathObject", kAIFilePathSuite, 16, 0},
                                           PathStepRow{"OutputFullPath", kAIFilePathSuite, 24, 1},
                                           PathStepRow{"NameKey", kAIActionManagerSuite, 64, 0}),
                         testsupport::RowName());

TEST_F(GAICSSaveAsActionTest, AnOutputFolderThatCannotBeMadeFailsWithTheFileLayersText) {
  // A plain file named "file" makes "file/out" impossible to create as a folder.
  WriteFile("file", "not a folder");
  EXPECT_FALSE(Action().SavePDF(*Request(), Path("file/out")));
  // The file layer's text names the path it could not make.
  EXPECT_NE(LastError().find(Native("file")), std::string::npos) << LastError();
  EXPECT_EQ(Calls(kAIActionManagerSuite, 64), 0);
  EXPECT_EQ(Calls(kAIActionManagerSuite, 26), 0);
  // The document's path was read: its file path object, string and block are given back, the suites released.
  EXPECT_EQ(Calls(kAIUnicodeStringSuite, 38), 1);
  EXPECT_EQ(mHost.Suites().Use(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion).Held(), 0);
  // No parameter block is left live.
  EXPECT_EQ(mHost.Objects().Live().mParameterBlocks, 0u);
  EXPECT_EQ(mAction->mParameters, nullptr);
}

ASErr NullBlock(AIActionParamValueRef* outParameters) {
  *outParameters = nullptr;
  return kNoErr;
}

TEST_F(GAICSSaveAsActionTest, ANewBlockThatIsNullIsAnUnknownError) {
  UseBasicSuiteInFront();
  BasicSuiteInFront::ReplaceNewBlock(&NullBlock);
  EXPECT_FALSE(Save(*Request()));
  EXPECT_EQ(LastError(), PluginError(GError::kUnknown));
  // A null block is never deleted.
  EXPECT_EQ(Calls(kAIActionManagerSuite, 33), 0);
}

TEST_F(GAICSSaveAsActionTest, ARefusedNewBlockReportsItsCode) {
  // Operation 32 refuses to make the block.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 32, {kOutOfMemoryErr});
  EXPECT_FALSE(Save(*Request()));
  EXPECT_EQ(LastError(), PluginError(GError::kOutOfMemory));
  // With no block made, there is none to delete.
  EXPECT_EQ(Calls(kAIActionManagerSuite, 33), 0);
}

TEST_F(GAICSSaveAsActionTest, AcquiresFourSuitesAndReleasesThemInOrder) {
  UseBasicSuiteInFront();
  // Constructs the action, which acquires its suites through the front suite.
  Action();
  for (const auto& [name, version] : {std::pair<const char*, std::int32_t>{kAIActionManagerSuite, 1005},
                                      {kAIFoldersSuite, 1005},
                                      {kAIFilePathSuite, 1007},
                                      {kAIDocumentSuite, 1019}})
    EXPECT_EQ(mHost.Suites().Use(name, version).Held(), 1) << name;
  EXPECT_TRUE(LastError().empty());
  // Construction installed the Sendricor's preset.
  EXPECT_EQ(mAction->mPresetTable.mCount, 1);
  const std::string preset = Utf8(mAction->mPresetTable.Get(GString(kSendricor))->GetInstalledPath().GetPOSIXPath());
  EXPECT_TRUE(std::filesystem::is_regular_file(preset));

  // Destruction releases in the order recorded below and removes the installed preset.
  mAction.reset();
  EXPECT_EQ(BasicSuiteInFront::Releases(),
            (std::vector<std::string>{kAIDocumentSuite, kAIFilePathSuite, kAIFoldersSuite, kAIActionManagerSuite}));
  EXPECT_FALSE(std::filesystem::exists(preset));
}

TEST_F(GAICSSaveAsActionTest, ARefusedSuiteIsLeftMissingAndUnreported) {
  // The folders suite is refused at construction.
  mHost.Suites().FailAcquire(kAIFoldersSuite, kAIFoldersSuiteVersion, {kCantAcquireErr});
  Action();
  // Construction reports nothing for the refusal, and the other suites are still acquired.
  EXPECT_TRUE(LastError().empty());
  EXPECT_EQ(mHost.Suites().Use(kAIFoldersSuite, kAIFoldersSuiteVersion).Held(), 0);
  EXPECT_EQ(mHost.Suites().Use(kAIFilePathSuite, kAIFilePathSuiteVersion).Held(), 1);
}

TEST_F(GAICSSaveAsActionTest, TheSingletonIsMadeOnceAndDeletedBySetInstance) {
  GAICSSaveAsAction* const action = GAICSSaveAsAction::GetInstance();
  EXPECT_EQ(GAICSSaveAsAction::GetInstance(), action);
  // One acquisition shows the second GetInstance returned the same object rather than building
  // another.
  EXPECT_EQ(mHost.Suites().Use(kAIActionManagerSuite, kAIActionManagerSuiteVersion).mAcquired, 1);
  // Installing the installed one keeps it.
  GAICSSaveAsAction::SetInstance(action);
  EXPECT_EQ(GAICSSaveAsAction::GetInstance(), action);
  EXPECT_EQ(mHost.Suites().Use(kAIActionManagerSuite, kAIActionManagerSuiteVersion).Held(), 1);

  // SetInstance(nullptr) deletes the singleton, releasing its suites. mAction is untouched, since
  // the singleton is not it.
  GAICSSaveAsAction::SetInstance(nullptr);
  EXPECT_TRUE(mHost.Leaks().IsEmpty()) << mHost.Leaks().Describe();
}

TEST_F(GAICSSaveAsActionTest, SavePackageDoesNothing) {
  const auto request = Request([](GPluginSettings& s) { s.SetIncludeFilePackage(true); });
  // Counted before Action() constructs the action, so construction is shown to make no block
  // either.
  const int callsBefore = Calls(kAIActionManagerSuite, 32);
  EXPECT_TRUE(Action().SavePackage(Path("out")));
  EXPECT_EQ(Calls(kAIActionManagerSuite, 32), callsBefore);
  // Nothing is written, and not even "out" is created.
  EXPECT_FALSE(std::filesystem::exists(OutputFolder()));
}

TEST_F(GAICSSaveAsActionTest, WritesARealPDFWithTheChosenPagesAndBoxes) {
  // A real sample document file, in place of the small one that has no file.
  mHost.OpenDocument(aihost::testing::SampleDocumentPath());
  const auto request = Request([](GPluginSettings& s) {
    Bleed(s, GPluginSettings::kBleedValueSet, 8.9, 4, 0, 3.99);
    s.SetTrim(true);
    s.SetMarkOffset(6);
  });
  // Pages 1 and 3 of the document, so the PDF has two pages.
  request->SetPageRange(1, GString("1, 3"));

  // The host's own failure text is printed too if the save fails.
  ASSERT_TRUE(Save(*request)) << LastError() << " / " << mHost.LastFailure();

  // The PDF takes the document's base name.
  const std::string pdf = OutputFolder() + "/Sample.pdf";
  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  EXPECT_EQ(mHost.PlayedActions()[0].mOutputPath, pdf);
  // The host used the preset file that the installer wrote.
  EXPECT_EQ(mHost.PlayedActions()[0].mPresetPath,
            Utf8(mAction->mPresetTable.Get(GString(kSendricor))->GetInstalledPath().GetPOSIXPath()));
  std::string report;
  // qpdf checks the file's structure; report holds its output on failure.
  EXPECT_TRUE(aihost::testing::QpdfCheck(pdf, report)) << report;
  const std::vector<aihost::testing::PdfInfoPage> pages = aihost::testing::PdfInfoBoxes(pdf);
  ASSERT_EQ(pages.size(), 2u);
  // Pages 1 (419.53 x 595.28) and 3 (360 x 360); the bleed 8, 4, 0, 3 around the trim.
  EXPECT_NEAR(pages[0].mTrim.Width(), 419.53, 0.011);
  EXPECT_NEAR(pages[0].mTrim.Height(), 595.28, 0.011);
  EXPECT_NEAR(pages[1].mTrim.Width(), 360, 0.011);
  EXPECT_NEAR(pages[1].mTrim.Height(), 360, 0.011);
  for (const aihost::testing::PdfInfoPage& page : pages) {
    // The values 8.9 and 3.99 arrive truncated to 8 and 3.
    EXPECT_NEAR(page.mTrim.mTop - page.mBleed.mTop, -8, 0.011);
    EXPECT_NEAR(page.mBleed.mBottom - page.mTrim.mBottom, -4, 0.011);
    EXPECT_NEAR(page.mTrim.mLeft - page.mBleed.mLeft, 0, 0.011);
    EXPECT_NEAR(page.mBleed.mRight - page.mTrim.mRight, 3, 0.011);
    // Crop marks at offset 6 widen the media box beyond the bleed.
    EXPECT_GT(page.mMedia.Width(), page.mBleed.Width());
  }
  // The PDF records the preset it was made with.
  EXPECT_EQ(aihost::testing::PdfInfoFields(pdf).at("PDFPreset"), PresetName());
}

TEST_F(GAICSSaveAsActionTest, ARequestSentAsTheSignalIsSavedCancelledOrFailed) {
  Codes codes;
  // The codes the action tells its observers are recorded in codes.
  Action().Attach(&codes, 0);
  const auto request = Request([](GPluginSettings& s) { s.SetTrim(true); });
  request->SetPageRange(1, GString("1"));

  // A request received by signal goes to the user's temporary folder under the Sendricor's name,
  // not into "out".
  mAction->Receive(GRVXSaveAsAction::kExportSignal, *request);
  GPathName userFolder;
  GSendricorUtils::GetUserTempFolder(userFolder);
  const std::string pdf = Utf8(userFolder.GetPOSIXPath()) + "/" + kSendricor + "/Brochure.pdf";
  EXPECT_EQ(Utf8(mAction->GetOutputPDFPath().GetPOSIXPath()), pdf);
  EXPECT_TRUE(std::filesystem::is_regular_file(pdf));
  // A success tells kExportDone once.
  EXPECT_EQ(codes.mCodes, (std::vector<int>{GRVXSaveAsAction::kExportDone})) << LastError();

  // The play is cancelled once.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {kCanceledErr, 0, 1});
  mAction->Receive(GRVXSaveAsAction::kExportSignal, *request);
  EXPECT_EQ(codes.mCodes.back(), GRVXSaveAsAction::kExportCancelled);
  // A cancel leaves no error text. IsCancelled is false once the signal has been handled.
  EXPECT_TRUE(LastError().empty());
  EXPECT_FALSE(mAction->IsCancelled());

  // The play fails once with no document.
  mHost.Suites().FailOperation(kAIActionManagerSuite, 26, {kNoDocumentErr, 0, 1});
  mAction->Receive(GRVXSaveAsAction::kExportSignal, *request);
  EXPECT_EQ(codes.mCodes.back(), GRVXSaveAsAction::kExportFailed);
  EXPECT_EQ(LastError(), "Plug-in Error: No current document");
  // One code per signal. Only the successful play is recorded by the host, hence the single played
  // action.
  EXPECT_EQ(codes.mCodes.size(), 3u);
  EXPECT_EQ(mHost.PlayedActions().size(), 1u);
}

}  // namespace
