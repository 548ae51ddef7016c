// Tests of the plug-in's entry glue inside the stand-in host, in this process: the dispatch, the start-up with its
// folders, files and menu item, the failures of start-up (each stops what it had started), the menu command's
// unit mapping, shutdown, and a second start-up in the same process. HOME and TMPDIR are a fresh folder per test;
// nothing of the framework runs between the tests.
#include "plugin/REREVUviruz.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>

#include "DialogAnswerer.h"
#include "aihost/IllustratorHost.h"
#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GUserMessage.h"
#include "illustrator/AIContextSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIMenuSuite.h"
#include "illustrator/AIUnicodeStringSuite.h"
#include "illustrator/SPAccessSuite.h"
#include "illustrator/SPBlocksSuite.h"
#include "qtui/GQUI.h"
#include "testing/HomeFolderTest.h"
#include "testing/RowName.h"

// C linkage keeps the entry's name unmangled, the way a host looks it up. The tests hand its
// address to the host, so each message goes through the same dispatch the host would use.
extern "C" ASErr PluginMain(const char* inCaller, const char* inSelector, void* inMessage);

namespace {

using aihost::Fault;
using aihost::IllustratorHost;
using aihost::MenuItemRecord;

// Folder under the test's HOME that start-up creates for the preferences. Its first part,
// "Library", is how the ignore tests tell whether start-up's folder work ran at all.
constexpr char kPrefsFolder[] = "Library/Preferences/Vorlund Prefs Folder/Sendric_RU2021_Illustrator";

// Each test gets its own HOME from the base class, a "tmp" folder under it as TMPDIR, and a fresh
// host with the plug-in registered but not started. Nothing runs until a test sends Startup or
// another message.
class PluginEntryTest : public testsupport::HomeFolderTest {
protected:
  void SetUp() override {
    // The base goes first because MakeFolder and Native resolve against the fresh home folder it
    // sets up.
    HomeFolderTest::SetUp();
    MakeFolder("tmp");
    // The last argument is 1 so an inherited TMPDIR is overwritten, and temporary files land in
    // this test's folder.
    setenv("TMPDIR", Native("tmp").c_str(), 1);
    // The framework keeps resolved folders across its stops; each test resolves them in its own HOME.
    GFileSystem::ClearSpecialFolders();
    // A new host per test starts with no menu items, no suite counts and no armed faults, so no
    // test sees another's state.
    mHost = std::make_unique<IllustratorHost>();
    // The returned ref is the plug-in's identity for every Send, Startup, Shutdown and MenuGo
    // below.
    mPlugin = mHost->AddPlugin("Sendric_RU2021", &PluginMain);
  }

  void TearDown() override {
    // The host is destroyed first, while HOME and TMPDIR still name this test's folder. Only then
    // are the cached folders and TMPDIR dropped, so the next test resolves its own.
    mHost.reset();
    GFileSystem::ClearSpecialFolders();
    unsetenv("TMPDIR");
    HomeFolderTest::TearDown();
  }

  // Nothing of the plug-in runs: the framework, the toolkit and its Qt application, the user interface, the sink.
  void ExpectNothingRunning() const {
    EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
    EXPECT_EQ(GQUI::GetUseCount(), 0u);
    // No QCoreApplication instance means the Qt application made at start-up was deleted, not left
    // behind for a later start-up to find.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(REREVUviruz::GetUIUseCountForTesting(), 0u);
    EXPECT_TRUE(GUserMessage::IsDefaultInstance());
    // Leaks lists acquisitions and host objects still live; Describe is printed only when the
    // check fails.
    EXPECT_TRUE(mHost->Leaks().IsEmpty()) << mHost->Leaks().Describe();
  }

  // Runs the plug-in's menu command with the dialogs answered (OK where it is enabled, else Cancel); what they
  // showed goes to outShown.
  ASErr RunMenu(AIMenuItemHandle inItem, std::string* outShown = nullptr) {
    // Collects the text of every dialog the answerer handled during the command.
    std::ostringstream shown;
    ASErr result;
    {
      // The answerer lives only for the MenuGo call. Its scope closes before shown is read, so no
      // later dialog is answered or recorded.
      aihost::DialogAnswerer answerer(aihost::AnswerPlan::Answering(), shown);
      result = mHost->MenuGo(mPlugin, inItem);
    }
    // A null outShown just drops the collected text.
    if (outShown != nullptr)
      *outShown = shown.str();
    return result;
  }

  const MenuItemRecord* PluginItem() const {
    // Index 0 is the first item added. The result is null when the plug-in added none, so callers
    // ASSERT_NE before dereferencing it.
    return mHost->Menu().Items().empty() ? nullptr : mHost->Menu().Items()[0];
  }

  // Held by unique_ptr so TearDown can destroy the host at a chosen point in its sequence.
  std::unique_ptr<IllustratorHost> mHost;
  SPPluginRef mPlugin = nullptr;
};

// Other callers and selectors do nothing and give 0.
struct OtherMessage {
  // Becomes the instance's test name through the lambda in the instantiation.
  const char* mName;
  const char* mCaller;
  const char* mSelector;
};

class PluginEntryIgnores : public PluginEntryTest, public ::testing::WithParamInterface<OtherMessage> {};

TEST_P(PluginEntryIgnores, OtherMessagesWithZero) {
  // Sends the row's caller and selector to the plug-in's entry. The reply must be kNoErr even
  // though nothing was handled.
  EXPECT_EQ(mHost->Send(mPlugin, GetParam().mCaller, GetParam().mSelector), kNoErr);
  // No "Library" under HOME shows that start-up's folder creation never ran.
  EXPECT_FALSE(Exists("Library"));
  ExpectNothingRunning();
}

// Each row differs from a handled message in one way: a different selector, a different caller,
// the lower-case "startup", or "AI Go" from a notifier. So the dispatch must match the caller and
// the selector exactly, case included.
INSTANTIATE_TEST_SUITE_P(Messages, PluginEntryIgnores,
                         ::testing::Values(OtherMessage{"Reload", "SP Interface", "Reload"},
                                           OtherMessage{"MenuUpdate", "AI Menu", "AI Update"},
                                           OtherMessage{"OtherCallerStartup", "SP Caller", "Startup"},
                                           OtherMessage{"CaseOfStartup", "SP Interface", "startup"},
                                           OtherMessage{"GoOfAnotherCaller", "AI Notifier", "AI Go"}),
                         [](const auto& inInfo) { return std::string(inInfo.param.mName); });

TEST_F(PluginEntryTest, StartupWithEveryFolderMissingMakesThemOwnerOnlyAndAddsTheMenuItem) {
  ASSERT_FALSE(Exists("Library"));
  // HOME holds no Library folder here, so every level of kPrefsFolder must be created.
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);

  // Masking with 0777 keeps only the permission bits. 0700 for the folder and 0600 for the pref
  // file give access to the owner alone.
  EXPECT_EQ(ModeOf(kPrefsFolder) & 0777, 0700u);
  EXPECT_EQ(ModeOf(std::string(kPrefsFolder) + "/SendricPlugins.pref") & 0777, 0600u);
  // The framework's resolved preferences folder must be the very folder that start-up created.
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kPlugInPrefsFolder).GetPathString(), GString(Native(kPrefsFolder).c_str()));
  // Start-up holds one use of the user interface. StartUI and StopUI in
  // TheUserInterfaceIsUseCounted count around it.
  EXPECT_EQ(REREVUviruz::GetUIUseCountForTesting(), 1u);
  EXPECT_TRUE(GQUI::HasWidgetApplication());
  // A non-default GUserMessage means start-up installed the plug-in's own sink.
  EXPECT_FALSE(GUserMessage::IsDefaultInstance());

  // Exactly one item; a second would show that start-up added its item twice.
  ASSERT_EQ(mHost->Menu().Items().size(), 1u);
  const MenuItemRecord& item = *PluginItem();
  // The handle the host recorded must be the one the plug-in keeps, since menu messages are
  // matched against it.
  EXPECT_EQ(item.mHandle, REREVUviruz::GetMenuItem());
  EXPECT_EQ(item.mPlugin, mPlugin);
  EXPECT_EQ(item.mName, "SaveAsVouchwellPDF");
  EXPECT_EQ(item.mGroup, "Save For");
  EXPECT_EQ(item.mText, "Export to Sendricor...");
  EXPECT_EQ(item.mOptions, 0);
  ASSERT_TRUE(item.mAutoUpdate.has_value());
  EXPECT_EQ(item.mAutoUpdate->mAction, 1);
  EXPECT_EQ(item.mAutoUpdate->mIfArtworkHas | item.mAutoUpdate->mIfArtworkLacks | item.mAutoUpdate->mIfSelectionHas |
                item.mAutoUpdate->mIfSelectionLacks,
            0);
  EXPECT_EQ(item.mAutoUpdate->mIfTrue, 0x40);
  EXPECT_EQ(item.mAutoUpdate->mIfFalse, 0);
  ASSERT_TRUE(item.mCommandKey.has_value());
  // 'E' with modifiers 6 as passed to the menu suite; the values are compared as recorded.
  EXPECT_EQ(item.mCommandKey->mCharacter, 'E');
  EXPECT_EQ(item.mCommandKey->mModifiers, 6);
  EXPECT_FALSE(mHost->IsMenuItemEnabled(item.mHandle));
  // Opening a document is what turns the item from disabled to enabled.
  mHost->OpenDocument(AIHOST_SAMPLE_DOCUMENT);
  EXPECT_TRUE(mHost->IsMenuItemEnabled(item.mHandle));

  // The access suite was held for the reference only; the reference lasts until shutdown.
  EXPECT_EQ(mHost->Suites().Use(kSPAccessSuite, kSPAccessSuiteVersion).Held(), 0);
  EXPECT_EQ(mHost->Suites().Use(kAIMenuSuite, kAIMenuSuiteVersion).Held(), 0);
  EXPECT_EQ(mHost->Suites().Use(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion).Held(), 0);
  EXPECT_EQ(mHost->Suites().Use(kSPBlocksSuite, kSPBlocksSuiteVersion).Held(), 0);
  EXPECT_FALSE(mHost->Leaks().IsEmpty());

  // Shutdown releases that reference and stops everything start-up began.
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
}

// Each failure of start-up gives 1 and leaves nothing running: no framework, no Qt application, no sink, no
// reference, no suite held.
struct StartupFailure {
  const char* mName;
  // Arms one host fault before start-up runs.
  void (*mPlan)(IllustratorHost& ioHost);
};

class PluginEntryStartupFails : public PluginEntryTest, public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(PluginEntryStartupFails, WithOneAndNothingLeftRunning) {
  // The fault is armed before Startup, so the failing step sits inside start-up.
  GetParam().mPlan(*mHost);
  // Whatever code the host gave, start-up reports failure as 1.
  EXPECT_EQ(mHost->Startup(mPlugin), 1);
  ExpectNothingRunning();
  // No menu handle is kept after a failed start-up, so a later menu message cannot match a stale
  // item.
  EXPECT_EQ(REREVUviruz::GetMenuItem(), nullptr);
}

// FailAcquire makes acquiring the suite at that version fail with the given code. FailOperation
// makes the numbered operation of the suite fail instead.
INSTANTIATE_TEST_SUITE_P(
    Failures, PluginEntryStartupFails,
    ::testing::Values(
        StartupFailure{"AccessSuite",
                       [](IllustratorHost& ioHost) {
                         ioHost.Suites().FailAcquire(kSPAccessSuite, kSPAccessSuiteVersion, {kCantAcquireErr});
                       }},
        StartupFailure{
            "SelfReference",
            [](IllustratorHost& ioHost) { ioHost.Suites().FailOperation(kSPAccessSuite, 1, {kBadParameterErr}); }},
        StartupFailure{"BlocksSuite",
                       [](IllustratorHost& ioHost) {
                         ioHost.Suites().FailAcquire(kSPBlocksSuite, kSPBlocksSuiteVersion, {kCantAcquireErr});
                       }},
        StartupFailure{"UnicodeStringSuite",
                       [](IllustratorHost& ioHost) {
                         ioHost.Suites().FailAcquire(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion,
                                                     {kCantAcquireErr});
                       }},
        StartupFailure{"UnicodeString",
                       [](IllustratorHost& ioHost) {
                         // The suite is acquired, but its operation 1 fails with out of memory.
                         ioHost.Suites().FailOperation(kAIUnicodeStringSuite, 1, {kOutOfMemoryErr});
                       }},
        StartupFailure{"MenuSuite",
                       [](IllustratorHost& ioHost) {
                         ioHost.Suites().FailAcquire(kAIMenuSuite, kAIMenuSuiteVersion, {kCantAcquireErr});
                       }},
        StartupFailure{
            "AddMenuItem",
            [](IllustratorHost& ioHost) { ioHost.Suites().FailOperation(kAIMenuSuite, 1, {kBadParameterErr}); }},
        StartupFailure{
            "AutomaticUpdate",
            [](IllustratorHost& ioHost) { ioHost.Suites().FailOperation(kAIMenuSuite, 10, {kBadParameterErr}); }}),
    [](const auto& inInfo) { return std::string(inInfo.param.mName); });

// Preferences that cannot be set up: the plug-in starts all the same, and its command says why instead of
// opening a dialog that offers nothing; nothing is made where HOME does not say.
struct UnusablePreferences {
  const char* mName;
  // Receives the test's HOME path and spoils the preferences before start-up.
  std::function<void(const std::string& inHome)> mMake;
  const char* mReason;  // in the message the command shows
};

// gtest calls PrintTo for a failing row. Printing the name avoids dumping the bytes of a struct
// that holds a std::function.
void PrintTo(const UnusablePreferences& inRow, std::ostream* outStream) { *outStream << inRow.mName; }

class PluginEntryUnusablePreferences : public PluginEntryTest,
                                       public ::testing::WithParamInterface<UnusablePreferences> {};

TEST_P(PluginEntryUnusablePreferences, TheCommandSaysWhyAndExportsNothing) {
  // mRoot is the home folder that HomeFolderTest made for this test.
  GetParam().mMake(mRoot);
  // Start-up must still succeed with preferences it cannot use.
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  ASSERT_NE(PluginItem(), nullptr);
  mHost->OpenDocument(AIHOST_SAMPLE_DOCUMENT);
  std::string shown;
  EXPECT_EQ(RunMenu(PluginItem()->mHandle, &shown), kNoErr);
  // The failure prints the whole shown text, so a wrong reason is visible in the output.
  EXPECT_NE(shown.find(GetParam().mReason), std::string::npos) << shown;
  // That fragment appears only in the export dialog's text, so finding it means the dialog opened
  // after all.
  EXPECT_EQ(shown.find("Export to Sendricor\" with"), std::string::npos) << "a dialog was opened: " << shown;
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
  // The relative path resolves against the process's working folder. Finding the folder there
  // would mean the relative HOME was used as is.
  EXPECT_FALSE(std::filesystem::exists("relative-home")) << "folders were made in the working folder";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PluginEntryUnusablePreferences,
    ::testing::Values(
        // A file where the maker's preferences folder must be: not even root can make the plug-in's folder in it.
        UnusablePreferences{
            "AFileInPlaceOfTheMakersFolder",
            [](const std::string& inHome) {
              // Creates the parent folders so that only the last part of the path is a plain file.
              std::filesystem::create_directories(inHome + "/Library/Preferences");
              // A regular file takes the name the maker's folder needs, so the plug-in's folder
              // cannot be created inside it.
              std::ofstream(inHome + "/Library/Preferences/Vorlund Prefs Folder") << "not a folder";
            },
            "Vorlund Prefs Folder: Duplicate file name and version / Destination file already exists / File found "
            "instead of folder"},
        UnusablePreferences{"ARelativeHome", [](const std::string&) { setenv("HOME", "relative-home", 1); },
                            "HOME must be an absolute path; it is \"relative-home\""}),
    testsupport::RowName());

TEST_F(PluginEntryTest, AFailedAddMenuItemReleasesTheSuitesItAcquired) {
  // Start-up acquires the menu suite after the blocks and Unicode string suites, so those two are
  // already held when this refusal comes.
  mHost->Suites().FailAcquire(kAIMenuSuite, kAIMenuSuiteVersion, {kCantAcquireErr});
  EXPECT_EQ(mHost->Startup(mPlugin), 1);
  // SuiteUse is a snapshot of the counts taken when Use is called.
  const aihost::SuiteUse blocks = mHost->Suites().Use(kSPBlocksSuite, kSPBlocksSuiteVersion);
  const aihost::SuiteUse strings = mHost->Suites().Use(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
  // One acquisition and one release each: the failure path gives back everything acquired before
  // it.
  EXPECT_EQ(blocks.mAcquired, 1);
  EXPECT_EQ(blocks.mReleased, 1);
  EXPECT_EQ(strings.mAcquired, 1);
  EXPECT_EQ(strings.mReleased, 1);
  // A refused acquisition is not counted, so the menu suite shows 0.
  EXPECT_EQ(mHost->Suites().Use(kAIMenuSuite, kAIMenuSuiteVersion).mAcquired, 0);
}

TEST_F(PluginEntryTest, AFailedCommandKeyIsNoFailure) {
  // Operation 28 of the menu suite fails, the step the test names the command key. Start-up still
  // succeeds, and the item simply has no command key.
  mHost->Suites().FailOperation(kAIMenuSuite, 28, {kBadParameterErr});
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  ASSERT_NE(PluginItem(), nullptr);
  EXPECT_FALSE(PluginItem()->mCommandKey.has_value());
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
}

// Shutdown gives the access suite's acquisition result, whatever the release of the reference gives.
TEST_F(PluginEntryTest, ShutdownGivesTheAccessSuitesAcquisitionResult) {
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  // Operation 2 of the access suite now fails. Shutdown's kNoErr shows that its result does not
  // depend on that operation.
  mHost->Suites().FailOperation(kSPAccessSuite, 2, {kBadParameterErr});
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  // The framework stops even though the release failed.
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
  // Drops every armed fault, so the second start-up runs without any.
  mHost->Suites().ClearFaults();

  // The framework keeps its resolved folders across a stop, so they are cleared before starting
  // again.
  GFileSystem::ClearSpecialFolders();
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  // This time the access suite cannot be acquired at shutdown. That code is what Shutdown returns.
  mHost->Suites().FailAcquire(kSPAccessSuite, kSPAccessSuiteVersion, {kCantAcquireErr});
  EXPECT_EQ(mHost->Shutdown(mPlugin), kCantAcquireErr);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
  // Even a failing shutdown deletes the Qt application.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(PluginEntryTest, StartupShutdownAndStartupAgainInOneProcess) {
  // Two rounds: the second proves start-up works again after a full stop in the same process,
  // including making the Qt application anew.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GFileSystem::ClearSpecialFolders();
    ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
    EXPECT_TRUE(GQUI::HasWidgetApplication());
    ASSERT_NE(REREVUviruz::GetMenuItem(), nullptr);
    EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
    ExpectNothingRunning();
  }
  // The host keeps the items of both rounds, one added per start-up, hence 2.
  EXPECT_EQ(mHost->Menu().Items().size(), 2u);
}

// The document's ruler unit becomes the current unit, stored at the default level and written at shutdown.
struct RulerUnit {
  // Ruler code set on the document before the command runs.
  std::int16_t mCode;
  // Abbreviation of the unit the command must make current.
  const char* mStored;
};

TEST_F(PluginEntryTest, TheMenuCommandMapsEveryRulerCode) {
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  mHost->OpenDocument(AIHOST_SAMPLE_DOCUMENT);
  // Codes 1, 2, 4 and 5 map to in, cm, p and mm. Every other code shown (0, 3, 6, 7 and -1) falls
  // back to pt. The last row repeats 1, so "in" must come back right after a "pt".
  const RulerUnit rows[] = {{0, "pt"}, {1, "in"}, {2, "cm"}, {3, "pt"},  {4, "p"},
                            {5, "mm"}, {6, "pt"}, {7, "pt"}, {-1, "pt"}, {1, "in"}};
  for (const RulerUnit& row : rows) {
    SCOPED_TRACE(row.mCode);
    // Foot beforehand so each row proves the command changed the unit; no row expects foot.
    GUnits::SetCurrentUnit(GUnits::kFoot);
    mHost->Document()->SetRulerUnits(row.mCode);
    EXPECT_EQ(RunMenu(REREVUviruz::GetMenuItem()), kNoErr);
    EXPECT_EQ(GUnits::GetUnitAbbreviation(GUnits::GetCurrentUnit()), GString(row.mStored));
  }
  // A failed ruler query is no error: the unit becomes point.
  mHost->Suites().FailOperation(kAIDocumentSuite, 6, {kNoDocumentErr});
  EXPECT_EQ(RunMenu(REREVUviruz::GetMenuItem()), kNoErr);
  EXPECT_EQ(GUnits::GetCurrentUnit(), GUnits::kPoint);
  mHost->Suites().ClearFaults();
  // With the document suite refused altogether, the command still succeeds and also falls back to
  // point.
  mHost->Suites().FailAcquire(kAIDocumentSuite, kAIDocumentSuiteVersion, {kCantAcquireErr});
  // Inch beforehand, so a fall back to point is visible.
  GUnits::SetCurrentUnit(GUnits::kInch);
  EXPECT_EQ(RunMenu(REREVUviruz::GetMenuItem()), kNoErr);
  EXPECT_EQ(GUnits::GetCurrentUnit(), GUnits::kPoint);
  mHost->Suites().ClearFaults();

  // Millimetres last, so the value written at shutdown is "mm".
  mHost->Document()->SetRulerUnits(kAIMillimetersUnits);
  EXPECT_EQ(RunMenu(REREVUviruz::GetMenuItem()), kNoErr);
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
  // Written back at shutdown, in UTF-16 with its byte-order mark.
  const std::string file = ReadFile(std::string(kPrefsFolder) + "/SendricPlugins.pref");
  // Guards substr against a file shorter than two bytes.
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file.substr(0, 2), std::string("\xFF\xFE"));
  // Each ASCII character is followed by a zero byte. The explicit length of 12 is needed because a
  // string built from the literal alone would stop at its first zero.
  EXPECT_NE(file.find(std::string("U\0n\0i\0t\0V\0\x33\0", 12)), std::string::npos);
  // The value "mm" with its quotes, 4 characters times 2 bytes each, hence length 8.
  EXPECT_NE(file.find(std::string("\"\0m\0m\0\"\0", 8)), std::string::npos);
}

TEST_F(PluginEntryTest, AMenuMessageForAnotherItemChangesNothing) {
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  mHost->OpenDocument(AIHOST_SAMPLE_DOCUMENT);
  // The document's unit is inches and the current unit is foot. Had the command run, the unit
  // would now be inch.
  mHost->Document()->SetRulerUnits(kAIInchesUnits);
  GUnits::SetCurrentUnit(GUnits::kFoot);
  // A captureless lambda converts to the entry's function pointer. This other plug-in answers
  // everything with 0.
  const SPPluginRef other = mHost->AddPlugin("Other", [](const char*, const char*, void*) -> ASErr { return 0; });
  std::string shown;
  // A null item sent to this plug-in does not match its menu item, so the command must not run.
  EXPECT_EQ(RunMenu(nullptr, &shown), kNoErr);
  // The menu message goes to the other plug-in, which owns no item of ours.
  EXPECT_EQ(mHost->MenuGo(other, nullptr), kNoErr);
  EXPECT_EQ(GUnits::GetCurrentUnit(), GUnits::kFoot);
  // No dialog was shown at all.
  EXPECT_EQ(shown, "");
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  // The other plug-in is removed before the final check, so that only this plug-in's state is
  // tested.
  mHost->RemovePlugin(other);
  ExpectNothingRunning();
}

TEST_F(PluginEntryTest, TheMenuItemSpeaksTheUsersLanguage) {
  // LANGUAGE is set only around Startup, because the item's text is chosen when start-up adds it.
  setenv("LANGUAGE", "de_DE", 1);
  const ASErr result = mHost->Startup(mPlugin);
  // The result is kept and the variable unset before the ASSERT. An early return would otherwise
  // leave LANGUAGE set for later tests.
  unsetenv("LANGUAGE");
  ASSERT_EQ(result, kNoErr);
  ASSERT_NE(PluginItem(), nullptr);
  EXPECT_EQ(PluginItem()->mText, "An Sendricor exportieren...");
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
}

TEST_F(PluginEntryTest, TheUserInterfaceIsUseCounted) {
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  // An extra use on top of start-up's one makes 2.
  REREVUviruz::StartUI();
  EXPECT_EQ(REREVUviruz::GetUIUseCountForTesting(), 2u);
  // The toolkit's own count stays 1: extra uses of the plug-in's interface do not start the
  // toolkit again.
  EXPECT_EQ(GQUI::GetUseCount(), 1u);
  REREVUviruz::StopUI();
  EXPECT_EQ(REREVUviruz::GetUIUseCountForTesting(), 1u);
  EXPECT_EQ(GQUI::GetUseCount(), 1u);
  // The sink stays installed while start-up's use remains.
  EXPECT_FALSE(GUserMessage::IsDefaultInstance());
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
  // StopUI at a count of zero leaves it at 0 instead of wrapping the unsigned count.
  REREVUviruz::StopUI();
  EXPECT_EQ(REREVUviruz::GetUIUseCountForTesting(), 0u);
}

TEST_F(PluginEntryTest, TheHostWindowIsTheContextSuitesOrNull) {
  ASSERT_EQ(mHost->Startup(mPlugin), kNoErr);
  // The window comes from the host's context suite, whose main window is kept in Settings().
  EXPECT_EQ(REREVUviruz::GetHostWindow(), mHost->Settings().mMainWindow);
  // Operation 1 of the context suite fails, and null is returned instead of an error.
  mHost->Suites().FailOperation(kAIContextSuite, 1, {kBadParameterErr});
  EXPECT_EQ(REREVUviruz::GetHostWindow(), nullptr);
  mHost->Suites().ClearFaults();
  // With the context suite refused, the result is also null.
  mHost->Suites().FailAcquire(kAIContextSuite, kAIContextSuiteVersion, {kCantAcquireErr});
  EXPECT_EQ(REREVUviruz::GetHostWindow(), nullptr);
  mHost->Suites().ClearFaults();
  EXPECT_EQ(mHost->Shutdown(mPlugin), kNoErr);
  ExpectNothingRunning();
}

}  // namespace
