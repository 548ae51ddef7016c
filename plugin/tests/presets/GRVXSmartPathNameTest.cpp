// Tests of GRVXSmartPathName: the list in "SmartFileList", deletion with the owner, the bounds of "MaxCount", the
// purge of what a killed process left at the next start (and not at a second one), never of what a live process
// listed, and its refusal of every path the plug-in did not make as it makes them.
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
#include "pplink/testing/OtherUser.h"
#include "presets/PresetTestSupport.h"
#include "support/PluginEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/HelperProcess.h"
#include "testing/RowName.h"
#include "testing/WaitUntil.h"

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
  // Writes inPath into the list by hand, under number inNumber, as no owner lists it.
  void ListByHand(i32 inNumber, const std::string& inPath) const {
    mPrefs->Set("SmartFileList", ("FilePathName_" + std::to_string(inNumber)).c_str(), inPath);
  }

  // The preferences in a file of the test's own from now on, so that other processes can list paths in them.
  void UseFile() {
    delete mPrefs;
    mPrefs = new plugintest::DefaultPrefs(Native("SendricPlugins.pref"));
  }

  // Lists inPaths as a process does that is then killed before its owners go (a crash), and reads the file it
  // left. Needs UseFile.
  void ListInAKilledProcess(const std::vector<std::string>& inPaths) {
    testsupport::ChildProcess child([&] {
      for (const std::string& path : inPaths)
        new GRVXSmartPathName(PathOf(path));
      raise(SIGKILL);
      return 0;
    });
    ASSERT_EQ(-1, child.Wait());
    ASSERT_EQ(SIGKILL, child.GetEndSignal());
    UseFile();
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
  EXPECT_FALSE(IsListed("FilePathOwner_1"));
  EXPECT_TRUE(mPrefs->Module().IsDirty()) << "a removal waits for the next flush: the path is gone already";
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
  UseFile();
  const std::string leftover = SettingsFolder() + "/Vorlund_Sendricor_PDF00003.joboptions";
  Touch(leftover);
  ListInAKilledProcess({leftover});
  ASSERT_EQ(leftover, Listed("FilePathName_1"));
  mPrefs->Set("SmartFileList", "MaxCount", "-7");
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_EQ("0", Listed("MaxCount"));
  EXPECT_TRUE(ExistsAt(leftover)) << "nothing is looked at below 1";
  mPrefs->Set("SmartFileList", "MaxCount", "2147483647");
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_EQ("0", Listed("MaxCount"));
  EXPECT_FALSE(ExistsAt(leftover));
  EXPECT_FALSE(IsListed("FilePathName_1"));
  EXPECT_FALSE(IsListed("FilePathOwner_1"));
}

TEST_F(GRVXSmartPathNameTest, APurgeWithoutAMaxCountDoesNothing) {
  const std::string leftover = TemporaryFolder() + "/left";
  Touch(leftover);
  ListByHand(1, leftover);
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_TRUE(ExistsAt(leftover));
  EXPECT_FALSE(IsListed("MaxCount"));
}

// Three owners in a process that is killed before their destructors run: the next start deletes what they left
// (a path already gone is skipped and its entry still removed); a second start does not purge, and what this
// process itself left listed goes at the last stop only, its owners being gone then.
TEST_F(GRVXSmartPathNameTest, TheNextStartPurgesWhatAKilledProcessLeft) {
  UseFile();
  const std::string preset = SettingsFolder() + "/Vorlund_Sendricor_PDF12345.joboptions";
  const std::string extraction = TemporaryFolder() + "/extraction";
  const std::string vanished = TemporaryFolder() + "/vanished";
  Touch(preset);
  Touch(extraction + "/PrinterFiles/preset.joboptions");
  std::filesystem::create_directories(vanished);
  ListInAKilledProcess({preset, extraction, vanished});
  std::filesystem::remove(vanished);
  ASSERT_EQ("3", Listed("MaxCount")) << "what the killed process flushed";
  ASSERT_EQ(preset, Listed("FilePathName_1"));
  ASSERT_TRUE(IsListed("FilePathOwner_1"));
  const i32 frameworkUses = GFramework::GetUseCountForTesting();

  GRVXSmartPathName::StartModule();
  EXPECT_EQ(frameworkUses + 1, GFramework::GetUseCountForTesting());
  EXPECT_FALSE(ExistsAt(preset));
  EXPECT_FALSE(ExistsAt(extraction));
  for (const char* key : {"FilePathName_1", "FilePathName_2", "FilePathName_3", "FilePathOwner_1", "FilePathOwner_3"})
    EXPECT_FALSE(IsListed(key)) << key;
  EXPECT_EQ("0", Listed("MaxCount"));

  const std::string later = TemporaryFolder() + "/later";
  std::filesystem::create_directories(later);
  auto own = std::make_unique<GRVXSmartPathName>(PathOf(later));
  GRVXSmartPathName::StartModule();
  EXPECT_EQ(2u, GRVXSmartPathName::GetUseCountForTesting());
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_TRUE(ExistsAt(later)) << "a live process's own entry stays";
  GRVXSmartPathName::StopModule();
  EXPECT_TRUE(ExistsAt(later)) << "only the last stop purges";
  GRVXSmartPathName::StopModule();
  EXPECT_FALSE(ExistsAt(later)) << "the last stop takes this process's own leftovers too";
  EXPECT_FALSE(IsListed("FilePathName_1"));
  EXPECT_EQ(0u, GRVXSmartPathName::GetUseCountForTesting());
  EXPECT_EQ(frameworkUses, GFramework::GetUseCountForTesting());
  GRVXSmartPathName::StopModule();
  EXPECT_EQ(frameworkUses, GFramework::GetUseCountForTesting()) << "a stop without a start does nothing";
  own.reset();
}

// What a live process listed stays, however often others purge: the owner is the process's pid with its run, so
// that a pid that another process took over since does not keep a dead owner's entry. Numbers that another
// process's entries hold are passed over.
TEST_F(GRVXSmartPathNameTest, APurgeLeavesWhatALiveProcessListed) {
  UseFile();
  const std::string live = TemporaryFolder() + "/live";
  const std::string dead = TemporaryFolder() + "/dead";
  std::filesystem::create_directories(live + "/PrinterFiles");
  std::filesystem::create_directories(dead);
  int listed[2];
  int release[2];
  ASSERT_EQ(0, pipe(listed));
  ASSERT_EQ(0, pipe(release));
  testsupport::ChildProcess holder([&] {
    GRVXSmartPathName owner(PathOf(live));
    char byte = 1;
    if (write(listed[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1)
      return 1;
    return 0;
  });
  char byte = 0;
  ASSERT_EQ(1, read(listed[0], &byte, 1));
  UseFile();
  ListInAKilledProcess({dead});
  ASSERT_EQ(live, Listed("FilePathName_1"));
  ASSERT_EQ(dead, Listed("FilePathName_2"));

  // The dead owner's pid is now that of a process that runs: it is another run all the same. A start time is
  // counted in clock ticks: the other process starts a few ticks later, as one that took over a pid always does.
  usleep(50 * 1000);
  testsupport::HelperProcess unrelated(testsupport::LongNameHelperPath());
  ASSERT_TRUE(unrelated.Ready());
  std::string owner = Listed("FilePathOwner_2");
  owner.replace(0, owner.find(' '), std::to_string(unrelated.Pid()));
  mPrefs->Set("SmartFileList", "FilePathOwner_2", owner);

  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_TRUE(ExistsAt(live + "/PrinterFiles")) << "a live process's folder is not the purge's";
  EXPECT_EQ(live, Listed("FilePathName_1"));
  EXPECT_FALSE(ExistsAt(dead)) << "a pid taken over by another process keeps nothing";
  EXPECT_EQ("1", Listed("MaxCount")) << "the highest number still listed";
  const std::string mine = TemporaryFolder() + "/mine";
  std::filesystem::create_directories(mine);
  GRVXSmartPathName next(PathOf(mine));
  EXPECT_EQ(GBuffer("FilePathName_2"), next.GetKey()) << "number 1 is the live process's";

  ASSERT_EQ(1, write(release[1], &byte, 1));
  EXPECT_EQ(0, holder.Wait());
  for (int end : {listed[0], listed[1], release[0], release[1]})
    close(end);
}

// What a purge entry of a killed process may name: the purge reads a file that anything could have written, and
// deletes only what the plug-in makes as it makes it.
struct PurgeRow {
  const char* mName;
  // Makes the item(s) and returns the path text to list; inOutside is a folder outside both of the plug-in's.
  std::function<std::string(const std::string& inOutside)> mMake;
  // What happens to the item after it was listed (may be empty).
  std::function<void(const std::string& inListed)> mAfter;
  // The native path that must be gone or stay.
  std::function<std::string(const std::string& inOutside)> mWatched;
  bool mDeleted;
};

std::string MakeOwnFolderAt(const std::string& inPath) {
  std::filesystem::create_directories(inPath + "/PrinterFiles");
  Touch(inPath + "/PrinterFiles/preset.joboptions");
  return inPath;
}

std::string Preset() { return plugintest::PresetTest::SettingsFolder() + "/Vorlund_Sendricor_PDF04711.joboptions"; }

const PurgeRow kPurgeRows[] = {
    {"ExtractionFolderInTheTemporaryFolder", [](const std::string&) { return MakeOwnFolderAt(Temp("a1b2c3")); },
     nullptr, [](const std::string&) { return Temp("a1b2c3"); }, true},
    {"PresetInTheSettingsFolder", [](const std::string&) { return Touch(Preset()); }, nullptr,
     [](const std::string&) { return Preset(); }, true},
    {"FileInTheTemporaryFolder", [](const std::string&) { return Touch(Temp("file")); }, nullptr,
     [](const std::string&) { return Temp("file"); }, false},
    {"FolderInTheSettingsFolder",
     [](const std::string&) { return MakeOwnFolderAt(plugintest::PresetTest::SettingsFolder() + "/folder"); }, nullptr,
     [](const std::string&) { return plugintest::PresetTest::SettingsFolder() + "/folder"; }, false},
    {"BelowAFolderOfTheTemporaryFolder", [](const std::string&) { return MakeOwnFolderAt(Temp("purge/deeper")); },
     nullptr, [](const std::string&) { return Temp("purge/deeper"); }, false},
    {"OutsideBothFolders", [](const std::string& inOutside) { return MakeOwnFolderAt(inOutside + "/folder"); }, nullptr,
     [](const std::string& inOutside) { return inOutside + "/folder"; }, false},
    {"SiblingWhoseNameStartsLikeTheTemporaryFolder",
     [](const std::string&) { return MakeOwnFolderAt(plugintest::TemporaryPath() + "2"); }, nullptr,
     [](const std::string&) { return plugintest::TemporaryPath() + "2"; }, false},
    {"DotDotOutOfTheTemporaryFolder",
     [](const std::string& inOutside) {
       MakeOwnFolderAt(inOutside + "/dotdot");
       return Temp(std::filesystem::relative(inOutside + "/dotdot", plugintest::TemporaryPath()).string());
     },
     nullptr, [](const std::string& inOutside) { return inOutside + "/dotdot"; }, false},
    {"LinkToAFolderOutside",
     [](const std::string& inOutside) {
       MakeOwnFolderAt(inOutside + "/target");
       std::filesystem::create_directory_symlink(inOutside + "/target", Temp("link"));
       return Temp("link");
     },
     nullptr, [](const std::string& inOutside) { return inOutside + "/target/PrinterFiles"; }, false},
    {"ThroughALinkedFolder",
     [](const std::string& inOutside) {
       MakeOwnFolderAt(inOutside + "/dir/inner");
       std::filesystem::create_directory_symlink(inOutside + "/dir", Temp("links"));
       return Temp("links/inner");
     },
     nullptr, [](const std::string& inOutside) { return inOutside + "/dir/inner"; }, false},
    {"TheTemporaryFolderItself", [](const std::string&) { return plugintest::TemporaryPath(); }, nullptr,
     [](const std::string&) { return plugintest::TemporaryPath(); }, false},
    {"TheSettingsFolderItself",
     [](const std::string&) {
       std::filesystem::create_directories(plugintest::PresetTest::SettingsFolder());
       return plugintest::PresetTest::SettingsFolder();
     },
     nullptr, [](const std::string&) { return plugintest::PresetTest::SettingsFolder(); }, false},
    {"WritableByOthersSinceItWasListed", [](const std::string&) { return MakeOwnFolderAt(Temp("opened")); },
     [](const std::string& inListed) { chmod(inListed.c_str(), 0777); },
     [](const std::string&) { return Temp("opened/PrinterFiles"); }, false},
    {"MadeAgainSinceItWasListed", [](const std::string&) { return MakeOwnFolderAt(Temp("again")); },
     [](const std::string& inListed) {
       std::filesystem::remove_all(inListed);
       MakeOwnFolderAt(inListed);
     },
     [](const std::string&) { return Temp("again/PrinterFiles"); }, false},
    {"ReplacedByALinkSinceItWasListed", [](const std::string&) { return MakeOwnFolderAt(Temp("swapped")); },
     [](const std::string& inListed) {
       std::filesystem::remove_all(inListed);
       std::filesystem::create_directory_symlink(plugintest::HomePath(), inListed);
     },
     [](const std::string&) { return plugintest::HomePath(); }, false},
    {"Gone", [](const std::string&) { return MakeOwnFolderAt(Temp("never")); },
     [](const std::string& inListed) { std::filesystem::remove_all(inListed); },
     [](const std::string&) { return Temp("never"); }, true},
};

class GRVXSmartPathNamePurge : public GRVXSmartPathNameTest, public testing::WithParamInterface<PurgeRow> {
protected:
  void TearDown() override {
    std::error_code ignored;
    for (const char* item : {"a1b2c3", "file", "purge", "link", "links", "opened", "again", "swapped", "never"})
      std::filesystem::remove_all(Temp(item), ignored);
    std::filesystem::remove_all(plugintest::TemporaryPath() + "2", ignored);
    GRVXSmartPathNameTest::TearDown();
  }
};

TEST_P(GRVXSmartPathNamePurge, DeletesOnlyWhatThePlugInMakesAsItMakesIt) {
  const PurgeRow& row = GetParam();
  UseFile();
  const std::string listed = row.mMake(mRoot);
  ListInAKilledProcess({listed});
  ASSERT_TRUE(IsListed("FilePathName_1")) << "as the path reads once made absolute: " << listed;
  if (row.mAfter)
    row.mAfter(listed);
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_EQ(!row.mDeleted, ExistsAt(row.mWatched(mRoot))) << listed;
  EXPECT_FALSE(IsListed("FilePathName_1")) << "the entry goes either way";
  EXPECT_FALSE(IsListed("FilePathOwner_1"));
  EXPECT_EQ("0", Listed("MaxCount"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GRVXSmartPathNamePurge, testing::ValuesIn(kPurgeRows), testsupport::RowName());

// An entry written by hand (or by a version of the plug-in that records no owner) names a folder just as the
// plug-in makes one: nothing says the plug-in made it, so it stays, and so does an entry whose owner does not
// read. The entries go.
TEST_F(GRVXSmartPathNameTest, AnEntryWithoutAReadableOwnerIsNotDeleted) {
  const std::string byHand = MakeOwnFolderAt(Temp("byhand"));
  const std::string garbled = MakeOwnFolderAt(Temp("garbled"));
  ListByHand(1, byHand);
  ListByHand(2, garbled);
  mPrefs->Set("SmartFileList", "FilePathOwner_2", "1 run 1 2");
  mPrefs->Set("SmartFileList", "FilePathOwner_7", "an owner without its entry");
  mPrefs->Set("SmartFileList", "MaxCount", "7");
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_TRUE(ExistsAt(byHand + "/PrinterFiles/preset.joboptions"));
  EXPECT_TRUE(ExistsAt(garbled + "/PrinterFiles/preset.joboptions"));
  for (const char* key : {"FilePathName_1", "FilePathName_2", "FilePathOwner_2", "FilePathOwner_7"})
    EXPECT_FALSE(IsListed(key)) << key;
  std::filesystem::remove_all(byHand);
  std::filesystem::remove_all(garbled);
}

// An item of the right place and kind that another user owns stays, though a killed process of this user listed
// its path: here root purges, who could delete it.
TEST_F(GRVXSmartPathNameTest, AnItemOfAnotherUserIsNotDeleted) {
  if (!ipctest::CanActAsOtherUser())
    GTEST_SKIP() << ipctest::kNeedsRoot;
  UseFile();
  const std::string foreign = MakeOwnFolderAt(Temp("foreign"));
  const std::string preset = Touch(Preset());
  ListInAKilledProcess({foreign, preset});
  const uid_t other = ipctest::kOtherUser;
  for (const std::string& item : {foreign, foreign + "/PrinterFiles", preset})
    ASSERT_EQ(0, lchown(item.c_str(), other, other)) << item;
  GRVXSmartPathName::PurgeLeftovers();
  EXPECT_TRUE(ExistsAt(foreign + "/PrinterFiles/preset.joboptions"));
  EXPECT_TRUE(ExistsAt(preset));
  EXPECT_FALSE(IsListed("FilePathName_1"));
  std::filesystem::remove_all(foreign);
}

}  // namespace
