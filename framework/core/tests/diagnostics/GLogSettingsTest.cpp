/*
 * These tests check how GLogSettings reads switch files. Section and SwitchFile build the
 * dictionary text with CR line ends, and Describe turns a settings object into a short string that
 * each row compares with its expected text. SwitchesTest starts the framework, gives the module a
 * unique bundle path, and supplies a fresh temporary folder. The rows cover parsing, files that
 * cannot be opened, files refused for their owner, rights, type or size (each loaded in a child
 * process), a file at the size limit, and the constructor reading the module's file in the
 * debugging folder.
 */
#include "core/GLogSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GUTF8Encoding.h"
#include "testing/ChildProcess.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolder.h"

namespace {

// One dictionary block of the switch file: "Name" then its pairs.
std::string Section(const std::string& inName, const std::map<std::string, std::string>& inPairs) {
  // Each line ends in a lone "\r": Section("X", {}) gives "\"X\"\r#BEGINDICT\r#ENDDICT\r", and a
  // std::map writes its pairs in key order.
  std::string text = "\"" + inName + "\"\r#BEGINDICT\r";
  for (const auto& [key, value] : inPairs)
    text += "\"" + key + "\" \"" + value + "\"\r";
  return text + "#ENDDICT\r";
}

std::string SwitchFile(const std::string& inSections) { return "#BEGINPREFS\r" + inSections + "#ENDPREFS\r"; }

// The text as UTF-16LE after the mark FF FE (ASCII input only).
std::string UnicodeFile(const std::string& inText) {
  // Each ASCII byte is followed by a zero byte, so "ab" becomes FF FE 61 00 62 00.
  std::string bytes = "\xFF\xFE";
  for (char c : inText) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

std::string Bytes(const GBuffer& inBytes) {
  // A negative length is read as an empty text.
  return std::string(reinterpret_cast<const char*>(inBytes.mData), inBytes.mLength > 0 ? inBytes.mLength : 0);
}

// The settings as the values that differ from the defaults, then every category with its word, by name.
std::string Describe(const GLogSettings& inSettings) {
  std::string text;
  // Only flags that differ from their defaults are written, so a settings object left at its
  // defaults describes as "".
  const auto flag = [&](const char* inName, bool inValue, bool inDefault) {
    if (inValue != inDefault)
      text += std::string(inName) + "=" + (inValue ? "1 " : "0 ");
  };
  flag("Log", inSettings.GetLog(), false);
  flag("LogAssert", inSettings.GetLogAssert(), false);
  flag("LogDetail", inSettings.GetLogDetail(), false);
  flag("AssertOnLog", inSettings.GetAssertOnLog(), false);
  flag("AssertOnAssert", inSettings.GetAssertOnAssert(), false);
  flag("AssertOnDetail", inSettings.GetAssertOnDetail(), false);
  flag("AlwaysUseNewFile", inSettings.GetAlwaysUseNewFile(), false);
  // LogLocation and LogTime default to on, so these two appear only as "=0".
  flag("LogLocation", inSettings.GetLogLocation(), true);
  flag("LogTime", inSettings.GetLogTime(), true);
  if (Bytes(inSettings.GetIndent()) != " ")
    text += "Indent='" + Bytes(inSettings.GetIndent()) + "' ";
  if (Bytes(inSettings.GetPrefix()) != " *** ")
    text += "Prefix='" + Bytes(inSettings.GetPrefix()) + "' ";
  std::map<std::string, int> categories;
  const GHashMap<GBuffer, int>& map = inSettings.GetCategories();
  // Every slot of the hash map is visited and only used slots are kept; the std::map then orders
  // the categories by name, so the text does not depend on the hash order.
  for (i32 slot = 0; slot < map.mCapacity; ++slot) {
    if (map.IsUsed(slot))
      categories[Bytes(map.KeyAt(slot))] = map.ValueAt(slot);
  }
  for (const auto& [name, word] : categories)
    text += name + ":" + std::to_string(word) + " ";
  return text;
}

// The framework started, then this module's file named uniquely, so that the settings made by the tests
// never read the machine's own switch files; a fresh folder for the test's files.
class SwitchesTest : public ::testing::Test {
protected:
  void SetUp() override {
    static int sCounter = 0;
    // The process ID together with the counter keeps the name unique across the tests of this
    // process and across processes running at the same time.
    mName = "gswitches-" + std::to_string(getpid()) + "-" + std::to_string(++sCounter);
    GFramework::Init();
    // The bundle path points to a folder that does not exist, and the module name comes from it,
    // so any settings a test constructs look for a switch file named after this test.
    NameTheModule();
    mFolder = mTemporary.GetPath();
    ASSERT_FALSE(mFolder.empty());
  }
  void TearDown() override { GFramework::Terminate(); }

  void NameTheModule() const {
    GFileSystem::SetSpecialFolder(kModuleBundleFolder, GPathName(("/nowhere/" + mName + ".so").c_str()));
  }

  GPathName Write(const std::string& inContents, mode_t inMode = 0644) const {
    const std::string path = mFolder + "/switches.tpr";
    // The temporary stream is flushed and closed at the end of this statement, so chmod acts on
    // the complete file; the result of chmod is not checked here.
    std::ofstream(path, std::ios::binary) << inContents;
    chmod(path.c_str(), inMode);
    return GPathName(path.c_str());
  }

  std::string mName;
  std::string mFolder;

private:
  testsupport::TemporaryFolder mTemporary{"gswitches"};
};

struct FileCase {
  const char* name;
  std::string contents;
  const char* expected;  // Describe of the settings after LoadFile
};

// In the expected texts a category's word is 1 for logging plus 2 for asserting. Names ending in
// DE start from the detail flags, AS from the assert flags, and others from Log and AssertOnLog: X
// starts at 1+2=3, and NetDE starts at 3 and its "Assert" "false" brings it to 1. A stray word
// after the last section applies nothing at all, but a block that breaks partway keeps the
// sections read before it.
const FileCase kFileCases[] = {
    {"LogOnAndDetailCategoryStartsFromDetail",
     SwitchFile(Section("Defaults", {{"Log", "true"}}) + Section("FooDE", {})), "Log=1 FooDE:0 "},
    {"AssertCategoryWithAssertOne", SwitchFile(Section("BarAS", {{"Assert", "1"}})), "BarAS:2 "},
    {"ShortNameStartsFromLog",
     SwitchFile(Section("Defaults", {{"Log", "1"}, {"AssertOnLog", "TRUE"}}) + Section("X", {})),
     "Log=1 AssertOnLog=1 X:3 "},
    {"CategoryKeysOverrideTheStart",
     SwitchFile(Section("Defaults", {{"LogDetail", "True"}, {"AssertOnDetail", "1"}}) +
                Section("NetDE", {{"Assert", "false"}})),
     "LogDetail=1 AssertOnDetail=1 NetDE:1 "},
    {"EmptyIndentKeepsTheBlank", SwitchFile(Section("Defaults", {{"Indent", ""}})), ""},
    {"UnknownWordKeepsTheDefault", SwitchFile(Section("Defaults", {{"LogTime", "no"}, {"Log", "yes"}})), ""},
    {"FalseWordsClearDefaultsThatAreOn", SwitchFile(Section("Defaults", {{"LogTime", "false"}, {"LogLocation", "0"}})),
     "LogLocation=0 LogTime=0 "},
    {"TextsAndRemainingFlags",
     SwitchFile(Section("Defaults", {{"Indent", "\\t"},
                                     {"Prefix", "> "},
                                     {"LogAssert", "1"},
                                     {"AssertOnAssert", "1"},
                                     {"AlwaysUseNewFile", "TRUE"}})),
     "LogAssert=1 AssertOnAssert=1 AlwaysUseNewFile=1 Indent='\t' Prefix='> ' "},
    {"RepeatedCategoryKeepsTheLater", SwitchFile(Section("Net", {{"Log", "1"}}) + Section("Net", {{"Assert", "1"}})),
     "Net:2 "},
    {"UnicodeFileWithItsMark", UnicodeFile(SwitchFile(Section("Defaults", {{"Prefix", "# "}}) + Section("UiDE", {}))),
     "Prefix='# ' UiDE:0 "},
    {"NoSectionsNoChange", SwitchFile(""), ""},
    {"NotASwitchFileChangesNothing", "#BEGINDICT\r\"Log\" \"1\"\r#ENDDICT\r", ""},
    {"StrayWordChangesNothing", "#BEGINPREFS\r" + Section("Defaults", {{"Log", "1"}}) + "oops\r", ""},
    {"BlockThatBreaksKeepsTheSectionsBeforeIt",
     "#BEGINPREFS\r" + Section("Defaults", {{"Log", "1"}}) + "\"NetDE\"\r#BEGINDICT\r\"Log\" \"1\"\r\"Assert\"\r",
     "Log=1 "},
};

class GLogSettingsFile : public SwitchesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(GLogSettingsFile, Load) {
  GLogSettings settings;
  // This makes sure that no switch file was read by the constructor, so only LoadFile can change
  // the description.
  ASSERT_EQ(Describe(settings), "");  // no switch file of this module's name
  settings.LoadFile(Write(GetParam().contents));
  EXPECT_EQ(Describe(settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, GLogSettingsFile, ::testing::ValuesIn(kFileCases), testsupport::RowName());

class GLogSettingsTest : public SwitchesTest {};

TEST_F(GLogSettingsTest, DefaultsWithoutAFile) {
  GLogSettings settings;
  // A missing file leaves every default: seven flags off, LogLocation and LogTime on, the indent "
  // ", the prefix " *** ", and no categories.
  settings.LoadFile(GPathName((mFolder + "/missing.tpr").c_str()));
  EXPECT_FALSE(settings.GetLog() || settings.GetLogAssert() || settings.GetLogDetail() || settings.GetAssertOnLog() ||
               settings.GetAssertOnAssert() || settings.GetAssertOnDetail() || settings.GetAlwaysUseNewFile());
  EXPECT_TRUE(settings.GetLogLocation() && settings.GetLogTime());
  EXPECT_EQ(Bytes(settings.GetIndent()), " ");
  EXPECT_EQ(Bytes(settings.GetPrefix()), " *** ");
  EXPECT_EQ(settings.GetCategories().mCount, 0);
}

// A switch file that cannot be opened: a link to nothing (for every user), or a file without read rights.
class GLogSettingsUnreadable : public SwitchesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GLogSettingsUnreadable, LeavesTheDefaults) {
  const bool brokenLink = GetParam();
  // Root can open a file of mode 000, so this row would not test an unreadable file.
  if (!brokenLink && geteuid() == 0)
    GTEST_SKIP() << "root reads a file of mode 000";
  const std::string path = mFolder + "/switches.tpr";
  if (brokenLink)
    ASSERT_EQ(symlink((mFolder + "/gone").c_str(), path.c_str()), 0);
  else
    Write(SwitchFile(Section("Defaults", {{"Log", "1"}})), 0);
  GLogSettings settings;
  // Nothing is thrown: a file in the shared debugging folder must never stop the framework's start.
  EXPECT_NO_THROW(settings.LoadFile(GPathName(path.c_str())));
  EXPECT_EQ(Describe(settings), "");
}

INSTANTIATE_TEST_SUITE_P(Files, GLogSettingsUnreadable, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& inInfo) {
                           return std::string(inInfo.param ? "BrokenLink" : "NoReadRight");
                         });

// The debugging folder is open to every local user: a switch file is read only when none but this user (or root)
// can have written it and it is small. Each refused file is loaded in a child whose standard error goes to a file:
// the settings stay the defaults, one line says why, and the file itself is left as it was.
struct RefusedCase {
  const char* name;
  std::function<bool(const std::string& inPath)> make;  // false: the machine cannot make it (the row is skipped)
  const char* reason;                                   // in the one line on standard error
};

void PrintTo(const RefusedCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

// If this file were read it would turn Log on, the description would then be nonempty, and the
// child would exit with 1.
const std::string kLogOn = SwitchFile(Section("Defaults", {{"Log", "1"}}));

bool WriteWithMode(const std::string& inPath, const std::string& inContents, mode_t inMode) {
  std::ofstream(inPath, std::ios::binary) << inContents;
  // The result reports only whether chmod succeeded.
  return chmod(inPath.c_str(), inMode) == 0;
}

// Each make builds a file at the path and returns false when the machine cannot. Opening a FIFO
// for reading waits for a writer, and the child's 20-second wait limits that case.
const RefusedCase kRefusedCases[] = {
    {"WritableByOthers", [](const std::string& inPath) { return WriteWithMode(inPath, kLogOn, 0666); },
     "Users other than its owner may write it (its permissions are rw-rw-rw-)"},
    {"WritableByTheGroup", [](const std::string& inPath) { return WriteWithMode(inPath, kLogOn, 0620); },
     "Users other than its owner may write it (its permissions are rw--w----)"},
    {"AFifo", [](const std::string& inPath) { return mkfifo(inPath.c_str(), 0600) == 0; }, "It is not a regular file"},
    {"ASparseGigabyte",
     [](const std::string& inPath) {
       // The file keeps its short text but its length becomes 1 << 30 = 1073741824 bytes.
       return WriteWithMode(inPath, kLogOn, 0600) && truncate(inPath.c_str(), off_t(1) << 30) == 0;
     },
     "It is larger than 65536 bytes"},
    {"OneByteTooLarge",
     [](const std::string& inPath) {
       // Carriage returns pad the text to exactly 65537 bytes, one more than the limit named in
       // the reason.
       return WriteWithMode(inPath, kLogOn + std::string(65537 - kLogOn.size(), '\r'), 0600);
     },
     "It is larger than 65536 bytes"},
    {"AnotherUsers",
     [](const std::string& inPath) {
       // Only root can give a file to another owner, so for any other user this returns false
       // before writing and the row is skipped; the reason ends at "the user " because the owner
       // is named after it.
       return geteuid() == 0 && WriteWithMode(inPath, kLogOn, 0644) && chown(inPath.c_str(), 65534, 65534) == 0;
     },
     "It belongs to the user "},
};

class GLogSettingsRefused : public SwitchesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(GLogSettingsRefused, IsIgnoredWithOneLineThatSaysWhy) {
  const std::string path = mFolder + "/switches.tpr";
  if (!GetParam().make(path))
    GTEST_SKIP() << "giving a file to another user (chown) needs root";
  struct stat before {};
  // lstat describes the path itself, even when it is a link or a FIFO, and this snapshot shows
  // afterwards that loading left the mode, owner and size as they were.
  ASSERT_EQ(lstat(path.c_str(), &before), 0);
  const std::string errors = mFolder + "/stderr";
  // The child's exit code is 0 when the defaults were kept, 1 when switches were applied, and 2
  // when standard error could not be sent to the file.
  testsupport::ChildProcess child([&] {
    if (!freopen(errors.c_str(), "w", stderr))
      return 2;
    GLogSettings settings;
    settings.LoadFile(GPathName(path.c_str()));
    // Flushing before the child returns puts the line in the file before the parent reads it.
    std::fflush(stderr);
    return Describe(settings).empty() ? 0 : 1;
  });
  EXPECT_EQ(child.Wait(std::chrono::seconds(20)), 0) << "the file's switches were applied";
  std::ifstream in(errors);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind at position 0 tests for a prefix: the line begins with this phrase, then the path, then
  // ": ".
  EXPECT_EQ(text.rfind("The switch file is ignored: " + path + ": ", 0), 0u) << text;
  EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
  // A single newline means the refusal was reported on exactly one line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  struct stat after {};
  ASSERT_EQ(lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(Files, GLogSettingsRefused, ::testing::ValuesIn(kRefusedCases), testsupport::RowName());

TEST_F(GLogSettingsTest, AFileAtTheLimitIsRead) {
  // The text is exactly kSwitchFileLimit bytes long and readable only by its owner, so it passes
  // both the size check and the rights check.
  const std::string text = kLogOn + std::string(GLogSettings::kSwitchFileLimit - kLogOn.size(), '\r');
  GLogSettings settings;
  settings.LoadFile(Write(text, 0600));
  EXPECT_EQ(Describe(settings), "Log=1 ");
}

// The constructor reads <debug folder>/<this module's base name>.tpr: here a name of the test's own, in the
// real debugging folder, removed afterwards (with the folder when the test made it).
class GLogSettingsSwitchFile : public SwitchesTest {
protected:
  void SetUp() override {
    SwitchesTest::SetUp();
    GPathName folder;
    GFileSystem::GetDebugFolder(folder);
    mDebugFolder = GetNative(folder);
    // The folder is made with 0777 when it is missing and remembered so TearDown can remove it; it
    // already existing is fine, and any other failure skips the test.
    if (mkdir(mDebugFolder.c_str(), 0777) == 0)
      mMadeFolder = true;
    else if (errno != EEXIST)
      GTEST_SKIP() << "cannot make " << mDebugFolder;
    mFile = mDebugFolder + "/" + mName + ".tpr";
    if (access(mDebugFolder.c_str(), W_OK) != 0)
      GTEST_SKIP() << mDebugFolder << " is not writable";
  }
  void TearDown() override {
    // The result of unlink is ignored. rmdir removes only a folder this test made, and only when
    // nothing else is left in it.
    unlink(mFile.c_str());
    if (mMadeFolder)
      rmdir(mDebugFolder.c_str());
    SwitchesTest::TearDown();
  }
  static std::string GetNative(const GPathName& inPath) {
    return inPath.GetString().ToStdString(GUTF8Encoding::GetInstance());
  }
  void WriteSwitchFile(const std::string& inContents) const { std::ofstream(mFile, std::ios::binary) << inContents; }

  std::string mDebugFolder;
  std::string mFile;
  bool mMadeFolder = false;
};

TEST_F(GLogSettingsSwitchFile, ConstructorReadsTheModulesFile) {
  GPathName path;
  // The path is the debugging folder, then the module's base name set by NameTheModule, then
  // ".tpr", which is the mFile built in SetUp.
  GLogSettings::GetSwitchFilePath(path);
  EXPECT_EQ(GetNative(path), mFile);
  WriteSwitchFile(SwitchFile(Section("Defaults", {{"LogDetail", "1"}}) + Section("IoAS", {})));
  // Only the constructor runs here, with no LoadFile, so the description can come only from the
  // module's own file.
  const GLogSettings settings;
  EXPECT_EQ(Describe(settings), "LogDetail=1 IoAS:0 ");
}

TEST_F(GLogSettingsSwitchFile, ConstructorIgnoresAnUnreadableFile) {
  // A dangling link now sits at the path the constructor reads.
  ASSERT_EQ(symlink((mFile + ".gone").c_str(), mFile.c_str()), 0);
  std::unique_ptr<GLogSettings> settings;
  EXPECT_NO_THROW(settings = std::make_unique<GLogSettings>());
  EXPECT_EQ(Describe(*settings), "");
}

}  // namespace
