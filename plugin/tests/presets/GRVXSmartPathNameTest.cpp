// Tests of GRVXSmartPathName: the list in "SmartFileList", deletion with the owner, the bounds of "MaxCount", the
// purge of what a killed process left at the next start (and not at a second one), and the purge's refusal of
// every path outside the settings and temporary folders.
#include "plugin/GRVXSmartPathName.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/GFramework.h"
#include "core/GPrefModule.h"
#include "core/GPrefs.h"
#include "presets/PresetTestSupport.h"
#include "support/PluginEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/RowName.h"

namespace {

using plugintest::PresetTest;

GPathName PathOf(const std::string& inNative) { return GPathName(inNative.c_str()); }

// Makes a file (and the folders on its way) at an absolute path, and returns the path.
std::string Touch(const std::string& inPath) {
  std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
  FILE* file = std::fopen(inPath.c_str(), "w");
  if (file != nullptr)
    std::fclose(file);
  return inPath;
}

std::string Temp(const std::string& inRelative) { return plugintest::TemporaryPath() + "/" + inRelative; }

class GRVXSmartPathNameTest : public PresetTest {
protected:
  // Lists inPath as a crashed owner would have left it, under number inNumber.
  void ListLeftover(i32 inNumber, const std::string& inPath) const {
    mPrefs->Set("SmartFileList", ("FilePathName_" + std::to_string(inNumber)).c_str(), inPath);
  }
};

TEST_F(GRVXSmartPathNameTest, ListsEachOwnedPathAndFlushesAtOnce) {
  WriteFile("a", "1");
  WriteFile("b", "2");
  auto first = std::make_unique<GRVXSmartPathName>(Path("a"));
  EXPECT_FALSE(mPrefs->Module().IsDirty()) << "the registration was flushed";
  auto second = std::make_unique<GRVXSmartPathName>(Path("b"));
  EXPECT_EQ(Native("a"), Listed("FilePathName_1"));
  EXPECT_EQ(Native("b"), Listed("FilePathName_2"));
  EXPECT_EQ("2", Listed("MaxCount"));
  EXPECT_EQ(GBuffer("FilePathName_2"), second->GetKey());

  first.reset();
  EXPECT_FALSE(Exists("a"));
  EXPECT_FALSE(IsListed("FilePathName_1"));
  EXPECT_FALSE(mPrefs->Module().IsDirty()) << "the removal was flushed";
  EXPECT_EQ("2", Listed("MaxCount")) << "numbers are not handed out again before a purge";
  EXPECT_TRUE(Exists("b"));
}

TEST_F(GRVXSmartPathNameTest, DeletesAFolderWithEverythingInItButNotWhatALinkLeadsTo) {
  WriteFile("tree/.hidden", "h");
  WriteFile("tree/sub/.deeper/file", "f");
  WriteFile("outside/kept", "k");
  MakeLink("tree/link", Native("outside"));
  { GRVXSmartPathName owner(Path("tree")); }
  EXPECT_FALSE(Exists("tree"));
  EXPECT_TRUE(Exists("outside/kept"));
}

TEST_F(GRVXSmartPathNameTest, AnEmptyPathIsNotListed) {
  GRVXSmartPathName owner{GPathName()};
  EXPECT_TRUE(owner.GetKey().IsEmpty());
  EXPECT_FALSE(IsListed("MaxCount"));
}

TEST_F(GRVXSmartPathNameTest, AMissingPathGoesQuietly) {
  { GRVXSmartPathName owner(Path("never-made")); }
  EXPECT_FALSE(IsListed("FilePathName_1"));
}

struct CountRow {
  const char* mName;
  const char* mStored;
  const char* mKey;
  const char* mMaxCount;
};

const CountRow kCountRows[] = {
    {"Absent", nullptr, "FilePathName_1", "1"},
    {"Ordinary", "41", "FilePathName_42", "42"},
    {"Negative", "-5", "FilePathName_1", "1"},
    {"NotANumber", "many", "FilePathName_1", "1"},
    {"AtTheBound", "100000", "FilePathName_100000", "100000"},
    {"WouldOverflow", "2147483647", "FilePathName_100000", "100000"},
};

class GRVXSmartPathNameCount : public GRVXSmartPathNameTest, public testing::WithParamInterface<CountRow> {};

TEST_P(GRVXSmartPathNameCount, NumbersStayWithinWhatThePurgeLooksAt) {
  const CountRow& row = GetParam();
  if (row.mStored != nullptr)
    mPrefs->Set("SmartFileList", "MaxCount", row.mStored);
  WriteFile("owned", "o");
  GRVXSmartPathName owner(Path("owned"));
  EXPECT_EQ(GBuffer(row.mKey), owner.GetKey());
  EXPECT_EQ(row.mMaxCount, Listed("MaxCount"));
  EXPECT_EQ(Native("owned"), Listed(row.mKey));
}

INSTANTIATE_TEST_SUITE_P(Rows, GRVXSmartPathNameCount, testing::ValuesIn(kCountRows), testsupport::RowName());

TEST_F(GRVXSmartPathNameTest, APurgeOfANegativeOrHugeCountEnds) {
  const std::string leftover = SettingsFolder() + "/Vorlund_Sendricor_PDF00003.joboptions";
  Touch(leftover);
  ListLeftover(3, leftover);
  mPrefs->Set("SmartFileList", "MaxCount", "-7");
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_EQ("0", Listed("MaxCount"));
  EXPECT_TRUE(ExistsAt(leftover)) << "nothing is looked at below 1";
  mPrefs->Set("SmartFileList", "MaxCount", "2147483647");
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_EQ("0", Listed("MaxCount"));
  EXPECT_FALSE(ExistsAt(leftover));
  EXPECT_FALSE(IsListed("FilePathName_3"));
}

TEST_F(GRVXSmartPathNameTest, APurgeWithoutAMaxCountDoesNothing) {
  const std::string leftover = TemporaryFolder() + "/left";
  Touch(leftover);
  ListLeftover(1, leftover);
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_TRUE(ExistsAt(leftover));
  EXPECT_FALSE(IsListed("MaxCount"));
}

// Three owners in a process that is killed before their destructors run: the next start deletes what they left
// (a path already gone is skipped and its entry still removed); a second start does not purge, the last stop does.
TEST_F(GRVXSmartPathNameTest, TheNextStartPurgesWhatAKilledProcessLeft) {
  const std::string prefsFile = Native("SendricPlugins.pref");
  delete mPrefs;
  mPrefs = new plugintest::DefaultPrefs(prefsFile);
  const std::string preset = SettingsFolder() + "/Vorlund_Sendricor_PDF12345.joboptions";
  const std::string extraction = TemporaryFolder() + "/extraction";
  const std::string vanished = TemporaryFolder() + "/vanished";
  Touch(preset);
  Touch(extraction + "/PrinterFiles/preset.joboptions");
  Touch(vanished);
  testsupport::ChildProcess child([&] {
    for (const std::string& path : {preset, extraction, vanished})
      new GRVXSmartPathName(PathOf(path));
    raise(SIGKILL);
    return 0;
  });
  ASSERT_EQ(-1, child.Wait());
  ASSERT_EQ(SIGKILL, child.GetEndSignal());
  std::filesystem::remove(vanished);

  delete mPrefs;
  mPrefs = new plugintest::DefaultPrefs(prefsFile);
  ASSERT_EQ("3", Listed("MaxCount")) << "what the killed process flushed";
  ASSERT_EQ(preset, Listed("FilePathName_1"));
  const i32 frameworkUses = GFramework::GetUseCountForTesting();

  GRVXSmartPathName::StartModule();
  EXPECT_EQ(frameworkUses + 1, GFramework::GetUseCountForTesting());
  EXPECT_FALSE(ExistsAt(preset));
  EXPECT_FALSE(ExistsAt(extraction));
  for (const char* key : {"FilePathName_1", "FilePathName_2", "FilePathName_3"})
    EXPECT_FALSE(IsListed(key)) << key;
  EXPECT_EQ("0", Listed("MaxCount"));

  const std::string later = TemporaryFolder() + "/later";
  Touch(later);
  ListLeftover(1, later);
  mPrefs->Set("SmartFileList", "MaxCount", "1");
  GRVXSmartPathName::StartModule();
  EXPECT_EQ(2u, GRVXSmartPathName::GetUseCountForTesting());
  EXPECT_TRUE(ExistsAt(later)) << "only the first start purges";
  GRVXSmartPathName::StopModule();
  EXPECT_TRUE(ExistsAt(later)) << "only the last stop purges";
  GRVXSmartPathName::StopModule();
  EXPECT_FALSE(ExistsAt(later));
  EXPECT_EQ(0u, GRVXSmartPathName::GetUseCountForTesting());
  EXPECT_EQ(frameworkUses, GFramework::GetUseCountForTesting());
  GRVXSmartPathName::StopModule();
  EXPECT_EQ(frameworkUses, GFramework::GetUseCountForTesting()) << "a stop without a start does nothing";
}

// What a purge entry may name: the purge reads a file that anything could have written.
struct PurgeRow {
  const char* mName;
  // Makes the item(s) and returns the path text to list; inOutside is a folder outside both of the plug-in's.
  std::function<std::string(const std::string& inOutside)> mMake;
  // The native path that must be gone or stay.
  std::function<std::string(const std::string& inOutside)> mWatched;
  bool mDeleted;
};

const PurgeRow kPurgeRows[] = {
    {"FileInTheTemporaryFolder", [](const std::string&) { return Touch(Temp("purge/file")); },
     [](const std::string&) { return Temp("purge/file"); }, true},
    {"FolderInTheSettingsFolder",
     [](const std::string&) {
       Touch(plugintest::PresetTest::SettingsFolder() + "/folder/.hidden/deep");
       return plugintest::PresetTest::SettingsFolder() + "/folder";
     },
     [](const std::string&) { return plugintest::PresetTest::SettingsFolder() + "/folder"; }, true},
    {"OutsideBothFolders", [](const std::string& inOutside) { return Touch(inOutside + "/file"); },
     [](const std::string& inOutside) { return inOutside + "/file"; }, false},
    {"SiblingWhoseNameStartsLikeTheTemporaryFolder",
     [](const std::string&) { return Touch(plugintest::TemporaryPath() + "2/file"); },
     [](const std::string&) { return plugintest::TemporaryPath() + "2/file"; }, false},
    {"DotDotOutOfTheTemporaryFolder",
     [](const std::string& inOutside) {
       Touch(inOutside + "/dotdot");
       return Temp(std::filesystem::relative(inOutside + "/dotdot", plugintest::TemporaryPath()).string());
     },
     [](const std::string& inOutside) { return inOutside + "/dotdot"; }, false},
    {"LinkToAFileOutside",
     [](const std::string& inOutside) {
       Touch(inOutside + "/target");
       std::filesystem::create_directories(Temp("links"));
       std::filesystem::create_symlink(inOutside + "/target", Temp("links/to-file"));
       return Temp("links/to-file");
     },
     [](const std::string& inOutside) { return inOutside + "/target"; }, false},
    {"ThroughALinkedFolder",
     [](const std::string& inOutside) {
       Touch(inOutside + "/dir/file");
       std::filesystem::create_directories(Temp("links"));
       std::filesystem::create_directory_symlink(inOutside + "/dir", Temp("links/to-dir"));
       return Temp("links/to-dir/file");
     },
     [](const std::string& inOutside) { return inOutside + "/dir/file"; }, false},
    {"TheTemporaryFolderItself", [](const std::string&) { return plugintest::TemporaryPath(); },
     [](const std::string&) { return plugintest::TemporaryPath(); }, false},
    {"TheSettingsFolderItself",
     [](const std::string&) {
       std::filesystem::create_directories(plugintest::PresetTest::SettingsFolder());
       return plugintest::PresetTest::SettingsFolder();
     },
     [](const std::string&) { return plugintest::PresetTest::SettingsFolder(); }, false},
    {"Gone", [](const std::string&) { return Temp("never-made"); },
     [](const std::string&) { return Temp("never-made"); }, true},
};

class GRVXSmartPathNamePurge : public GRVXSmartPathNameTest, public testing::WithParamInterface<PurgeRow> {
protected:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(Temp("purge"), ignored);
    std::filesystem::remove_all(Temp("links"), ignored);
    std::filesystem::remove_all(plugintest::TemporaryPath() + "2", ignored);
    GRVXSmartPathNameTest::TearDown();
  }
};

TEST_P(GRVXSmartPathNamePurge, DeletesOnlyInsideThePlugInsFolders) {
  const PurgeRow& row = GetParam();
  const std::string listed = row.mMake(mRoot);
  ListLeftover(1, listed);
  mPrefs->Set("SmartFileList", "MaxCount", "1");
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_EQ(!row.mDeleted, ExistsAt(row.mWatched(mRoot))) << listed;
  EXPECT_FALSE(IsListed("FilePathName_1")) << "the entry goes either way";
  EXPECT_EQ("0", Listed("MaxCount"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GRVXSmartPathNamePurge, testing::ValuesIn(kPurgeRows), testsupport::RowName());

}  // namespace
