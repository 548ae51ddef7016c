// Tests of the host itself: the messages it sends a plug-in, access references, the document and file path
// suites, the main window, and the leak report.
#include "aihost/IllustratorHost.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"
#include "illustrator/AIUnicodeString.h"
#include "support/HostTesting.h"

namespace aihost {
namespace {

// What the recording plug-in saw in its last call.
struct Received {
  std::string mCaller;
  std::string mSelector;
  // A copy of the common part of the last message block.
  SPMessageData mData{};
  // Set only for menu messages. For any other caller it keeps the null it had after the last
  // reset.
  AIMenuItemHandle mMenuItem = nullptr;
  // Set by a test to make the plug-in throw after it has recorded the call.
  bool mThrow = false;
};
// A global, because the plug-in entry is a plain function pointer with no place for user data.
// SetUp resets it before each test.
Received gReceived;

// Records the caller, the selector and the common block, then throws or returns 7. The value 7 is
// distinct from every host code, so the tests can tell that the host passes on the plug-in's own
// result.
ASErr RecordingPlugin(const char* inCaller, const char* inSelector, void* inMessage) {
  gReceived.mCaller = inCaller;
  gReceived.mSelector = inSelector;
  gReceived.mData = *static_cast<SPMessageData*>(inMessage);
  // The cast holds because a menu message starts with the common SPMessageData; the static_assert
  // below pins this layout.
  if (gReceived.mCaller == kAIMenuCaller)  // every menu message carries an item, null when none was chosen
    gReceived.mMenuItem = static_cast<AIMenuMessage*>(inMessage)->mMenuItem;
  if (gReceived.mThrow)
    throw std::runtime_error("plug-in failure");
  return 7;
}

class IllustratorHostTest : public ::testing::Test {
protected:
  // gReceived outlives each test, so what a previous test left in it is cleared here.
  void SetUp() override { gReceived = Received(); }

  IllustratorHost mHost;
  // Initialized after mHost because it is declared after it, and the initializer calls
  // mHost.AddPlugin.
  SPPluginRef mPlugin = mHost.AddPlugin("Recording", &RecordingPlugin);
};

struct Message {
  const char* mName;
  ASErr (*mSend)(IllustratorHost&, SPPluginRef);
  const char* mCaller;
  const char* mSelector;
};

class IllustratorHostSends : public IllustratorHostTest, public ::testing::WithParamInterface<Message> {};

// Every message carries the check value, the plug-in's own reference, null globals and the host's
// basic suite. The host returns the plug-in's result unchanged.
TEST_P(IllustratorHostSends, TheMessageBlockWithTheBasicSuiteAndThePluginsReference) {
  const Message& row = GetParam();
  EXPECT_EQ(row.mSend(mHost, mPlugin), 7);
  EXPECT_EQ(gReceived.mCaller, row.mCaller);
  EXPECT_EQ(gReceived.mSelector, row.mSelector);
  EXPECT_EQ(gReceived.mData.mCheck, kSPValidMessageCheck);
  EXPECT_EQ(gReceived.mData.mSelf, mPlugin);
  EXPECT_EQ(gReceived.mData.mGlobals, nullptr);
  EXPECT_EQ(gReceived.mData.mBasic, &mHost.BasicSuite());
  // A menu message sent with no chosen item carries null as its item.
  EXPECT_EQ(gReceived.mMenuItem, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, IllustratorHostSends,
    ::testing::Values(
        Message{"Startup", [](IllustratorHost& h, SPPluginRef p) { return h.Startup(p); }, "SP Interface", "Startup"},
        Message{"Shutdown", [](IllustratorHost& h, SPPluginRef p) { return h.Shutdown(p); }, "SP Interface",
                "Shutdown"},
        Message{"MenuGo", [](IllustratorHost& h, SPPluginRef p) { return h.MenuGo(p, nullptr); }, "AI Menu", "AI Go"},
        Message{"Other", [](IllustratorHost& h, SPPluginRef p) { return h.Send(p, "AI Menu", "AI Update"); }, "AI Menu",
                "AI Update"}),
    [](const ::testing::TestParamInfo<Message>& inInfo) { return inInfo.param.mName; });

TEST_F(IllustratorHostTest, MenuMessageCarriesTheChosenItemAfterTheCommonPart) {
  // Any pointer value serves as an item handle here. The test expects the same value to reach the
  // plug-in.
  const auto item = reinterpret_cast<AIMenuItemHandle>(&gReceived);
  EXPECT_EQ(mHost.MenuGo(mPlugin, item), 7);
  EXPECT_EQ(gReceived.mMenuItem, item);
  // Pins the layout that RecordingPlugin relies on: the item lies just after the common part.
  static_assert(offsetof(AIMenuMessage, mMenuItem) == sizeof(SPMessageData));
}

TEST_F(IllustratorHostTest, AnExceptionOutOfThePluginBecomesAHostCode) {
  gReceived.mThrow = true;
  // The exception is turned into kPluginThrewErr, and its what() text is kept for PluginThrew.
  EXPECT_EQ(mHost.Startup(mPlugin), kPluginThrewErr);
  EXPECT_EQ(mHost.PluginThrew(), "plug-in failure");
  // A reference the host never gave out (here the host's own address) is refused with
  // kBadParameterErr.
  EXPECT_EQ(mHost.Startup(reinterpret_cast<SPPluginRef>(&mHost)), kBadParameterErr);
}

// A second host throws kHostInternalErr from its constructor, and Current still names the first.
TEST_F(IllustratorHostTest, OnlyOneHostLivesInAProcess) {
  EXPECT_EQ(IllustratorHost::Current(), &mHost);
  try {
    IllustratorHost second;
    FAIL() << "a second host was made";
  } catch (const HostFailure& failure) {
    EXPECT_EQ(failure.Code(), kHostInternalErr);
  }
  EXPECT_EQ(IllustratorHost::Current(), &mHost);
}

// Access references are counted per plug-in. An unknown plug-in is refused and its out value left
// null. Releasing a reference twice is refused. A reference still held after its suite is released
// shows up as a leak, until it too is released.
TEST_F(IllustratorHostTest, AccessReferencesKeepCountPerPlugin) {
  const auto& access = testing::AcquireSuite<SPAccessSuite>(mHost, kSPAccessSuite, 3);
  SPAccessRef first = nullptr;
  SPAccessRef second = nullptr;
  ASSERT_EQ(access.AcquirePlugin(mPlugin, &first), kNoErr);
  ASSERT_EQ(access.AcquirePlugin(mPlugin, &second), kNoErr);
  EXPECT_EQ(mHost.Objects().AccessCount(mPlugin), 2u);
  SPAccessRef refused = nullptr;
  EXPECT_EQ(access.AcquirePlugin(reinterpret_cast<SPPluginRef>(&mHost), &refused), kBadParameterErr);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(access.ReleasePlugin(first), kNoErr);
  EXPECT_EQ(access.ReleasePlugin(first), kBadParameterErr);
  EXPECT_EQ(mHost.Objects().AccessCount(mPlugin), 1u);
  mHost.BasicSuite().ReleaseSuite(kSPAccessSuite, 3);
  EXPECT_EQ(mHost.Leaks().Describe(), "1 access reference\n");
  EXPECT_EQ(access.ReleasePlugin(second), kNoErr);
  EXPECT_TRUE(mHost.Leaks().IsEmpty());
}

// Before OpenDocument, both calls give kNoDocumentErr, and units keeps 99, showing it is not
// written. Afterwards, SetRulerUnits changes what the suite reports.
TEST_F(IllustratorHostTest, DocumentSuiteGivesThePathAndRulerUnitsOfTheOpenDocument) {
  const auto& documents = testing::AcquireSuite<AIDocumentSuite>(mHost, kAIDocumentSuite, 1019);
  const auto& paths = testing::AcquireSuite<AIFilePathSuite>(mHost, kAIFilePathSuite, 1007);
  const auto& unicode = testing::AcquireSuite<AIUnicodeStringSuite>(mHost, kAIUnicodeStringSuite, 1009);
  const auto& blocks = testing::AcquireSuite<SPBlocksSuite>(mHost, kSPBlocksSuite, 2);
  AIFilePathRef path = nullptr;
  std::int16_t units = 99;
  EXPECT_EQ(documents.GetDocumentFilePath(&path), kNoDocumentErr);
  EXPECT_EQ(documents.GetDocumentRulerUnits(&units), kNoDocumentErr);
  EXPECT_EQ(units, 99);

  mHost.OpenDocument(testing::SampleDocumentPath());
  ASSERT_EQ(documents.GetDocumentRulerUnits(&units), kNoErr);
  EXPECT_EQ(units, kAIMillimetersUnits);
  mHost.Document()->SetRulerUnits(0);
  ASSERT_EQ(documents.GetDocumentRulerUnits(&units), kNoErr);
  EXPECT_EQ(units, 0);

  ASSERT_EQ(documents.GetDocumentFilePath(&path), kNoErr);
  AIUnicodeStringRef text = nullptr;
  // Only 0 is accepted as the second argument of GetFullPath; 1 is refused.
  EXPECT_EQ(paths.GetFullPath(path, 1, &text), kBadParameterErr);
  ASSERT_EQ(paths.GetFullPath(path, 0, &text), kNoErr);
  const ai::UnicodeString full = ai::UnicodeString::Adopt(unicode, text);
  EXPECT_EQ(full.ToUTF8(blocks), mHost.Document()->Path());
  EXPECT_EQ(paths.Release(path), kNoErr);
  // A path object released twice is refused on the second release.
  EXPECT_EQ(paths.Release(path), kBadParameterErr);

  // A file path object made from a text names the text as given, with the POSIX style only.
  const ai::UnicodeString given(unicode, "/tmp/x/Sample.pdf");
  EXPECT_EQ(paths.NewFromUnicodePath(given.Get(), 0, 0, &path), kBadParameterErr);
  EXPECT_EQ(paths.NewFromUnicodePath(given.Get(), 1, 1, &path), kBadParameterErr);
  ASSERT_EQ(paths.NewFromUnicodePath(given.Get(), kAIPOSIXPathStyle, 0, &path), kNoErr);
  EXPECT_EQ(*mHost.Objects().FindFilePath(path), "/tmp/x/Sample.pdf");
  EXPECT_EQ(paths.Release(path), kNoErr);
  // With the last path released, no file path object is live.
  EXPECT_EQ(mHost.Objects().Live().mFilePaths, 0u);
}

TEST_F(IllustratorHostTest, ContextSuiteGivesTheMainWindow) {
  const auto& context = testing::AcquireSuite<AIContextSuite>(mHost, kAIContextSuite, 1010);
  AIWindowRef window = nullptr;
  ASSERT_EQ(context.GetPlatformAppWindow(&window), kNoErr);
  EXPECT_NE(window, nullptr);
  int widget = 0;
  mHost.Settings().mMainWindow = &widget;
  ASSERT_EQ(context.GetPlatformAppWindow(&window), kNoErr);
  EXPECT_EQ(window, &widget);
}

TEST_F(IllustratorHostTest, LeakReportNamesEveryKindLeftBehind) {
  const auto& blocks = testing::AcquireSuite<SPBlocksSuite>(mHost, kSPBlocksSuite, 2);
  const auto& unicode = testing::AcquireSuite<AIUnicodeStringSuite>(mHost, kAIUnicodeStringSuite, 1009);
  const auto& actions = testing::AcquireSuite<AIActionManagerSuite>(mHost, kAIActionManagerSuite, 1005);
  void* block = nullptr;
  AIUnicodeStringRef string = nullptr;
  AIActionParamValueRef parameters = nullptr;
  ASSERT_EQ(blocks.AllocateBlock(8, &block), kNoErr);
  // Both calls write into the same variable, so two blocks are allocated and the first one's
  // pointer is lost.
  ASSERT_EQ(blocks.AllocateBlock(8, &block), kNoErr);
  ASSERT_EQ(unicode.Initialize("a", 1, 1, &string), kNoErr);
  ASSERT_EQ(actions.NewActionParamValue(&parameters), kNoErr);
  // The blocks and string suites are released, but the action manager suite is not, so it is
  // reported as held 1. The report lists suites first, then memory blocks, Unicode strings and
  // parameter blocks, each counted and in the plural when more than one.
  mHost.BasicSuite().ReleaseSuite(kSPBlocksSuite, 2);
  mHost.BasicSuite().ReleaseSuite(kAIUnicodeStringSuite, 1009);
  EXPECT_EQ(mHost.Leaks().Describe(),
            "\"AI Action Manager Suite\" 1005 held 1\n2 memory blocks\n1 Unicode string\n1 parameter block\n");
}

}  // namespace
}  // namespace aihost
