// Tests of GRVXPresetInstaller: the settings folder and its rights, the read-only copy and its name, failed
// installs that hand out no name and leave no copy, and the preset table as Sendricors come and go.
#include "plugin/GRVXPresetInstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GUTF8Text.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"
#include "presets/PresetTestSupport.h"
#include "testing/RowName.h"

namespace {

using plugintest::PresetTest;

std::string PosixOf(const GPathName& inPath) { return GUTF8Text::ToUtf8(inPath.GetPOSIXPath()); }

std::string Utf8(const GString& inText) { return GUTF8Text::ToUtf8(inText); }

mode_t ModeAt(const std::string& inPath) {
  struct stat info {};
  return lstat(inPath.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// "Vorlund_Sendricor_PDF", five digits, ".joboptions".
bool IsUniqueTargetName(const std::string& inName) {
  const std::string prefix = "Vorlund_Sendricor_PDF";
  const std::string suffix = ".joboptions";
  if (inName.size() != prefix.size() + 5 + suffix.size())
    return false;
  if (inName.compare(0, prefix.size(), prefix) != 0 || inName.compare(prefix.size() + 5, suffix.size(), suffix) != 0)
    return false;
  for (size_t index = prefix.size(); index < prefix.size() + 5; ++index) {
    if (inName[index] < '0' || inName[index] > '9')
      return false;
  }
  return true;
}

std::vector<std::string> ItemsIn(const std::string& inFolder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(inFolder, ignored))
    names.push_back(entry.path().filename().string());
  return names;
}

class GRVXPresetInstallerTest : public PresetTest {
protected:
  void SetUp() override {
    PresetTest::SetUp();
    WriteFile("preset.joboptions", "<< /Preset (first) >>");
    WriteFile("other.joboptions", "<< /Preset (second) >>");
  }

  // Puts a file where the settings folder belongs, so that nothing can be made in it.
  void BlockSettingsFolder() const {
    std::filesystem::create_directories(std::filesystem::path(SettingsFolder()).parent_path());
    Touch(SettingsFolder());
  }
  void UnblockSettingsFolder() const { std::filesystem::remove(SettingsFolder()); }

  static void Touch(const std::string& inPath) {
    FILE* file = std::fopen(inPath.c_str(), "w");
    if (file != nullptr)
      std::fclose(file);
  }

  // The name the save action gets for a whole, read-only copy: in brackets, unless the process may write even a
  // read-only file (root).
  static std::string ReadOnlyName(const std::string& inBase) { return geteuid() == 0 ? inBase : "[" + inBase + "]"; }
};

TEST_F(GRVXPresetInstallerTest, InstallsAReadOnlyCopyUnderAUniqueName) {
  auto installer = std::make_unique<GRVXPresetInstaller>(Path("preset.joboptions"));
  EXPECT_TRUE(installer->GetError().IsEmpty()) << Utf8(installer->GetError());
  EXPECT_TRUE(installer->WasAttempted());
  const std::string copy = PosixOf(installer->GetInstalledPath());
  const std::string name = std::filesystem::path(copy).filename().string();
  EXPECT_EQ(SettingsFolder(), std::filesystem::path(copy).parent_path().string());
  EXPECT_TRUE(IsUniqueTargetName(name)) << name;
  EXPECT_EQ("<< /Preset (first) >>", ReadAt(copy));
  EXPECT_EQ(0500u, ModeAt(copy)) << "read and execute for the user, no write, nothing for group or others";
  EXPECT_EQ(ReadOnlyName(name.substr(0, name.size() - 11)), Utf8(installer->GetPresetName()));
  EXPECT_EQ(copy, Listed("FilePathName_1")) << "owned through the list";

  // Each new folder on the way is closed to writes of group and others.
  for (const std::string& folder : {SettingsFolder(), std::filesystem::path(SettingsFolder()).parent_path().string(),
                                    std::filesystem::path(SettingsFolder()).parent_path().parent_path().string()})
    EXPECT_EQ(0755u, ModeAt(folder)) << folder;

  // A second install replaces the read-only copy's contents.
  EXPECT_TRUE(installer->Install(Path("other.joboptions")));
  EXPECT_EQ("<< /Preset (second) >>", ReadAt(copy));
  EXPECT_EQ(0500u, ModeAt(copy));

  installer.reset();
  EXPECT_FALSE(ExistsAt(copy));
  EXPECT_FALSE(IsListed("FilePathName_1"));
}

TEST_F(GRVXPresetInstallerTest, TwoInstallersOfOnePresetGetTwoCopies) {
  GRVXPresetInstaller first(Path("preset.joboptions"));
  GRVXPresetInstaller second(Path("preset.joboptions"));
  EXPECT_NE(first.GetInstalledPath(), second.GetInstalledPath());
  EXPECT_NE(Utf8(first.GetPresetName()), Utf8(second.GetPresetName()));
  EXPECT_EQ(2u, ItemsIn(SettingsFolder()).size());
}

TEST_F(GRVXPresetInstallerTest, ACopyTheUserMayWriteIsNamedWithoutBrackets) {
  GRVXPresetInstaller installer(Path("preset.joboptions"));
  const std::string copy = PosixOf(installer.GetInstalledPath());
  const std::string base = std::filesystem::path(copy).stem().string();
  ASSERT_EQ(0, chmod(copy.c_str(), 0644));
  EXPECT_EQ(base, Utf8(installer.GetPresetName()));
  // Rights that cannot be told count as read-only.
  std::filesystem::remove(copy);
  EXPECT_EQ("[" + base + "]", Utf8(installer.GetPresetName()));
}

enum class Failure { kSettingsFolderIsAFile, kSettingsFolderNotWritable, kPrinterFileMissing };

struct FailureRow {
  const char* mName;
  Failure mFailure;
  bool mAttempted;
};

const FailureRow kFailureRows[] = {
    {"SettingsFolderIsAFile", Failure::kSettingsFolderIsAFile, false},
    {"SettingsFolderNotWritable", Failure::kSettingsFolderNotWritable, false},
    {"PrinterFileMissing", Failure::kPrinterFileMissing, true},
};

class GRVXPresetInstallerFailure : public GRVXPresetInstallerTest, public testing::WithParamInterface<FailureRow> {
protected:
  void TearDown() override {
    chmod(SettingsFolder().c_str(), 0755);
    GRVXPresetInstallerTest::TearDown();
  }
};

TEST_P(GRVXPresetInstallerFailure, NeverThrowsAndHandsOutNoName) {
  const FailureRow& row = GetParam();
  GPathName printerFile = Path("preset.joboptions");
  switch (row.mFailure) {
    case Failure::kSettingsFolderIsAFile:
      BlockSettingsFolder();
      break;
    case Failure::kSettingsFolderNotWritable:
      if (geteuid() == 0)
        GTEST_SKIP() << "root may write into a folder whatever its rights say";
      std::filesystem::create_directories(SettingsFolder());
      ASSERT_EQ(0, chmod(SettingsFolder().c_str(), 0555));
      break;
    case Failure::kPrinterFileMissing:
      printerFile = Path("never-extracted.joboptions");
      break;
  }
  GRVXPresetInstaller installer(printerFile);
  EXPECT_FALSE(installer.GetError().IsEmpty()) << "the failure's text is kept";
  EXPECT_EQ(row.mAttempted, installer.WasAttempted());
  EXPECT_TRUE(Utf8(installer.GetPresetName()).empty());
  EXPECT_TRUE(installer.GetInstalledPath().IsEmpty());
  EXPECT_FALSE(installer.Install(Path("preset.joboptions"))) << "without a target nothing can be installed";
  if (std::filesystem::is_directory(SettingsFolder())) {
    EXPECT_TRUE(ItemsIn(SettingsFolder()).empty()) << "no partial or empty copy stays";
  }
  EXPECT_FALSE(IsListed("FilePathName_1")) << "nothing stays listed";
}

INSTANTIATE_TEST_SUITE_P(Rows, GRVXPresetInstallerFailure, testing::ValuesIn(kFailureRows), testsupport::RowName());

// Under any umask the copy is the user's alone, and so are the folders closed to writes of others; an existing
// folder on the way that group or others may write loses that right, one of another user's is refused.
TEST_F(GRVXPresetInstallerTest, TheCopyAndItsFoldersAreClosedToOthersUnderAnyUmask) {
  const mode_t was = umask(0);
  auto open = std::make_unique<GRVXPresetInstaller>(Path("preset.joboptions"));
  umask(was);
  EXPECT_EQ(0500u, ModeAt(PosixOf(open->GetInstalledPath())));
  for (const std::string& folder : {SettingsFolder(), std::filesystem::path(SettingsFolder()).parent_path().string()})
    EXPECT_EQ(0u, ModeAt(folder) & 022u) << folder;
  open.reset();

  ASSERT_EQ(0, chmod(SettingsFolder().c_str(), 0777));
  GRVXPresetInstaller again(Path("preset.joboptions"));
  EXPECT_TRUE(again.GetError().IsEmpty()) << Utf8(again.GetError());
  EXPECT_EQ(0755u, ModeAt(SettingsFolder()));
}

// The preset table against a registry of names whose presets come from a map of files (a name without one has
// no package; "Unreadable" throws as a damaged package would), each at a version of the test's choosing.
class GRVXPresetInstallerTable : public GRVXPresetInstallerTest {
protected:
  void TearDown() override {
    for (i32 slot = 0; slot < mTable.mCapacity; ++slot) {
      if (mTable.IsUsed(slot))
        delete mTable.ValueAt(slot);
    }
    mTable.RemoveAll();
    GRVXPresetInstallerTest::TearDown();
  }

  void Update(const std::vector<std::string>& inNames) {
    GArray<GString> names;
    for (const std::string& name : inNames)
      names.Append(plugintest::Text(name));
    GRVXPresetInstaller::PresetSource source;
    source.mVersion = [this](const GString& inName, GString& outVersion) {
      const std::string name = Utf8(inName);
      if (name == "Unreadable")
        throw GSimpleException(40052);
      if (mPrinterFiles.count(name) == 0)
        return false;
      outVersion = plugintest::Text(mVersions.count(name) != 0 ? mVersions[name] : "1");
      return true;
    };
    source.mRead = [this](const GString& inName, std::string& outBytes) {
      const std::string name = Utf8(inName);
      ++mReads[name];
      if (mOnRead)
        mOnRead(name);
      const auto found = mPrinterFiles.find(name);
      if (found == mPrinterFiles.end() || !Exists(found->second))
        return false;
      outBytes = ReadFile(found->second);
      return true;
    };
    GRVXPresetInstaller::UpdateTable(mTable, names, source);
  }

  GRVXPresetInstaller* At(const std::string& inName) const { return mTable.Get(plugintest::Text(inName)); }

  GRVXPresetInstaller::Table mTable;
  std::map<std::string, std::string> mPrinterFiles = {
      {"Proof", "preset.joboptions"}, {"Press", "other.joboptions"}, {"Web", "preset.joboptions"}};
  std::map<std::string, std::string> mVersions;
  // How often each name's preset was read, and what happens at each read.
  std::map<std::string, int> mReads;
  std::function<void(const std::string&)> mOnRead;
};

// The memory module at the default level, counting its saves.
class CountingModule : public GPrefMemoryModule {
public:
  void Save() override {
    ++mSaves;
    GPrefMemoryModule::Save();
  }
  int mSaves = 0;
};

// A preset is read and written only when the copy in the table is not current: the first pass reads every one, a
// pass over the same packages reads none, a changed package is read again and written into the same copy, and a
// copy that changed or went is made again; a version that proves nothing (empty) is read at every pass. The list
// of copies is saved once for a pass that makes new copies, and not at all for one that makes none.
TEST_F(GRVXPresetInstallerTable, ReadsOnlyWhatIsNotInstalledAndCurrentWithOneSavePerPass) {
  auto* counting = new CountingModule;
  GPrefs::Terminate();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, counting, true);
  std::vector<std::string> names;
  for (int index = 0; index < 20; ++index) {
    names.push_back("S" + std::to_string(index));
    mPrinterFiles[names.back()] = index % 2 == 0 ? "preset.joboptions" : "other.joboptions";
  }
  Update(names);
  EXPECT_EQ(20, mTable.mCount);
  for (const std::string& name : names)
    EXPECT_EQ(1, mReads[name]) << name;
  EXPECT_EQ(1, counting->mSaves) << "one save for the pass";
  mReads.clear();
  Update(names);
  EXPECT_TRUE(mReads.empty()) << "nothing read when everything is current";
  EXPECT_EQ(1, counting->mSaves) << "nothing to save";

  const std::string changed = PosixOf(At("S0")->GetInstalledPath());
  mVersions["S0"] = "2";
  mPrinterFiles["S0"] = "other.joboptions";
  const std::string edited = PosixOf(At("S1")->GetInstalledPath());
  ASSERT_EQ(0, chmod(edited.c_str(), 0600));
  std::ofstream(edited, std::ios::binary | std::ios::app) << " ";
  const std::string removed = PosixOf(At("S2")->GetInstalledPath());
  std::filesystem::remove(removed);
  mVersions["S3"] = "";
  Update(names);
  Update(names);
  EXPECT_EQ(mReads, (std::map<std::string, int>{{"S0", 1}, {"S1", 1}, {"S2", 1}, {"S3", 2}}));
  EXPECT_EQ(changed, PosixOf(At("S0")->GetInstalledPath())) << "a changed package is written into its copy";
  EXPECT_EQ(ReadFile("other.joboptions"), ReadAt(changed));
  EXPECT_EQ(ReadFile("other.joboptions"), ReadAt(edited)) << "an edited copy is written again";
  EXPECT_NE(removed, PosixOf(At("S2")->GetInstalledPath())) << "a copy that went is made anew";
  EXPECT_EQ(ReadFile("preset.joboptions"), ReadAt(PosixOf(At("S2")->GetInstalledPath())));
  EXPECT_EQ(20u, ItemsIn(SettingsFolder()).size());
}

TEST_F(GRVXPresetInstallerTable, InstallsArrivalsKeepsTheStayingAndDeletesDepartures) {
  Update({"Proof", "Press"});
  ASSERT_EQ(2, mTable.mCount);
  GRVXPresetInstaller* proof = At("Proof");
  GRVXPresetInstaller* press = At("Press");
  ASSERT_NE(nullptr, proof);
  ASSERT_NE(nullptr, press);
  const std::string proofCopy = PosixOf(proof->GetInstalledPath());
  const std::string pressCopy = PosixOf(press->GetInstalledPath());
  EXPECT_FALSE(Utf8(press->GetPresetName()).empty());
  EXPECT_EQ(ReadFile("other.joboptions"), ReadAt(pressCopy));

  Update({"Press", "Web"});
  EXPECT_EQ(2, mTable.mCount);
  EXPECT_EQ(nullptr, At("Proof"));
  EXPECT_FALSE(ExistsAt(proofCopy)) << "a departed Sendricor's copy goes with its installer";
  EXPECT_EQ(press, At("Press")) << "a staying Sendricor keeps its installer";
  EXPECT_TRUE(ExistsAt(pressCopy));
  ASSERT_NE(nullptr, At("Web"));
  EXPECT_TRUE(At("Web")->WasAttempted());

  Update({});
  EXPECT_EQ(0, mTable.mCount);
  EXPECT_TRUE(ItemsIn(SettingsFolder()).empty());
}

TEST_F(GRVXPresetInstallerTable, SkipsSendricorsWithoutAPreset) {
  Update({"Proof"});
  GRVXPresetInstaller* proof = At("Proof");
  mVersions["Proof"] = "2";
  mPrinterFiles["Gone"] = "never-extracted.joboptions";
  std::filesystem::remove(Native("preset.joboptions"));
  Update({"Proof", "NoPackage", "Unreadable", "Gone", "Press"});
  EXPECT_EQ(proof, At("Proof")) << "kept while its preset cannot be had this time";
  EXPECT_EQ(nullptr, At("NoPackage"));
  EXPECT_EQ(nullptr, At("Unreadable"));
  EXPECT_EQ(nullptr, At("Gone"));
  EXPECT_NE(nullptr, At("Press"));
  EXPECT_EQ(2, mTable.mCount);
  EXPECT_EQ(2u, ItemsIn(SettingsFolder()).size()) << "no copy stays for a name that was skipped";
}

TEST_F(GRVXPresetInstallerTable, ANewSendricorTakesTheInstallerOfOneThatNeverGotATarget) {
  BlockSettingsFolder();
  Update({"Proof"});
  GRVXPresetInstaller* never = At("Proof");
  ASSERT_NE(nullptr, never);
  ASSERT_FALSE(never->WasAttempted());
  UnblockSettingsFolder();

  Update({"Press"});
  EXPECT_EQ(1, mTable.mCount);
  EXPECT_EQ(nullptr, At("Proof"));
  EXPECT_EQ(never, At("Press")) << "handed on as it is";
  EXPECT_TRUE(Utf8(At("Press")->GetPresetName()).empty()) << "and nothing installed for it";
  EXPECT_TRUE(ItemsIn(SettingsFolder()).empty());
}

TEST_F(GRVXPresetInstallerTable, ADepartedSendricorWhoseInstallFailedIsDeleted) {
  GCSPUBuiltInStrings::Register();
  // The copy is taken away while the preset is read, so that writing it fails.
  mOnRead = [this](const std::string& inName) {
    if (inName == "Web")
      std::filesystem::remove_all(SettingsFolder());
  };
  Update({"Web"});
  ASSERT_NE(nullptr, At("Web"));
  ASSERT_TRUE(At("Web")->WasAttempted());
  EXPECT_TRUE(Utf8(At("Web")->GetPresetName()).empty());
  const std::string error = Utf8(At("Web")->GetError());
  for (const std::string& part : {std::string("Web"), SettingsFolder(), std::string(std::strerror(ENOENT))})
    EXPECT_NE(std::string::npos, error.find(part)) << "the Sendricor, the folder and the reason: " << error;
  mOnRead = nullptr;
  Update({"Proof"});
  EXPECT_EQ(1, mTable.mCount) << "the failed installer is not handed on";
  ASSERT_NE(nullptr, At("Proof"));
  EXPECT_FALSE(Utf8(At("Proof")->GetPresetName()).empty());
}

}  // namespace
