// Tests of GCSPUSettings: the last choice and the per-id flags at the default level, reads from any module, the
// purge of the sections of Sendricors that are gone (only after a registry that was read), and a registry without
// the plug-in's module.
#include "plugin/GCSPUSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "plugin/GSendricorUtils.h"
#include "support/DefaultPrefs.h"
#include "support/SendricorTest.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using plugintest::Bytes;
using plugintest::DefaultPrefs;
using plugintest::Text;

constexpr char kFlagKey[] = "IncludeFilePackageChecked";
constexpr char kUmlautID[] =
    "\xC3\x9C"
    "ber";

std::vector<std::string> SectionsAtDefaultLevel() {
  GArray<GBuffer> sections;
  GPrefs::GetSectionsAtLevel(GPrefs::kDefaultLevel, sections);
  std::vector<std::string> names;
  for (i32 index = 0; index < sections.mCount; ++index)
    names.emplace_back(reinterpret_cast<const char*>(sections[index].mData), sections[index].mLength);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(GCSPUSettings, KeepsTheLastChoiceAtTheDefaultLevel) {
  DefaultPrefs prefs;
  GString name("left over");
  GCSPUSettings::GetLastSelectedPDFSetting(name);
  EXPECT_TRUE(name.IsEmpty()) << "nothing chosen yet";
  GCSPUSettings::SetLastSelectedPDFSetting(Text("Proof \xE2\x80\x93 A4"));
  EXPECT_EQ("Proof \xE2\x80\x93 A4", prefs.Value("DIRoziveUI", "LastSelectedPDFSetting"));
  GCSPUSettings::GetLastSelectedPDFSetting(name);
  EXPECT_EQ(Text("Proof \xE2\x80\x93 A4"), name);
}

TEST(GCSPUSettings, ReadsFromAnyRegisteredModuleAndWritesOnlyAtTheDefaultLevel) {
  DefaultPrefs prefs;
  auto* lower = new GPrefMemoryModule;
  lower->SetValue(GBuffer("DIRoziveUI"), GBuffer("LastSelectedPDFSetting"), GString("From below"));
  lower->SetValue(Bytes("42"), GBuffer(kFlagKey), GString("true"));
  GPrefs::RegisterModule(-4, lower, true);
  GString name;
  GCSPUSettings::GetLastSelectedPDFSetting(name);
  EXPECT_EQ(GString("From below"), name);
  EXPECT_TRUE(GCSPUSettings::HasIncludeFilePackageChecked(GString("42")));
  EXPECT_TRUE(GCSPUSettings::GetIncludeFilePackageChecked(GString("42")));
  GCSPUSettings::SetIncludeFilePackageChecked(GString("42"), false);
  EXPECT_EQ("false", prefs.Value("42", kFlagKey));
  EXPECT_FALSE(GCSPUSettings::GetIncludeFilePackageChecked(GString("42"))) << "the default level answers first";
  EXPECT_EQ(GString("true"), lower->GetValue(Bytes("42"), GBuffer(kFlagKey))) << "the lower module is not written";
}

TEST(GCSPUSettings, NamesTheFlagsSectionByTheUTF8OfTheID) {
  DefaultPrefs prefs;
  EXPECT_FALSE(GCSPUSettings::HasIncludeFilePackageChecked(Text(kUmlautID)));
  EXPECT_FALSE(GCSPUSettings::GetIncludeFilePackageChecked(Text(kUmlautID)));
  GCSPUSettings::SetIncludeFilePackageChecked(Text(kUmlautID), true);
  EXPECT_EQ("true", prefs.Value(kUmlautID, kFlagKey));
  EXPECT_TRUE(GCSPUSettings::HasIncludeFilePackageChecked(Text(kUmlautID)));
  EXPECT_TRUE(GCSPUSettings::GetIncludeFilePackageChecked(Text(kUmlautID)));
  // Two Sendricors of one settings id share the entry: what one leaves, the other reads.
  GCSPUSettings::SetIncludeFilePackageChecked(GString("77"), true);
  GCSPUSettings::SetIncludeFilePackageChecked(GString("77"), false);
  EXPECT_TRUE(GCSPUSettings::HasIncludeFilePackageChecked(GString("77")));
  EXPECT_FALSE(GCSPUSettings::GetIncludeFilePackageChecked(GString("77")));
}

TEST(GCSPUSettings, WithoutThePlugInsModuleWritesAreDroppedAndReadsEmpty) {
  DefaultPrefs prefs;
  GPrefs::Terminate();
  GCSPUSettings::SetLastSelectedPDFSetting(GString("Lost"));
  GCSPUSettings::SetIncludeFilePackageChecked(GString("77"), true);
  GString name("unchanged");
  GCSPUSettings::GetLastSelectedPDFSetting(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(GCSPUSettings::HasIncludeFilePackageChecked(GString("77")));
  GCSPUSettings::PurgeStaleEntries(GArray<GBuffer>());
}

struct PurgeRow {
  const char* mName;
  std::vector<std::string> mLiveIDs;
  // The flag sections that stay, sorted, beside the sections without the flag, which always stay.
  std::vector<std::string> mKept;
};

const PurgeRow kPurgeRows[] = {
    {"NoSendricorLeft", {}, {}},
    {"OneGone", {"77", kUmlautID}, {"77", kUmlautID}},
    {"SharedIDKeptWhileOneSendricorRemains", {"77", "77"}, {"77"}},
    {"ComparedByteForByte",
     {"ueber",
      "\xC3\x9C"
      "BER",
      "7", "077"},
     {}},
    {"LiveIDWithoutASection", {"99"}, {}},
};

class GCSPUSettingsPurge : public testing::TestWithParam<PurgeRow> {};

TEST_P(GCSPUSettingsPurge, RemovesOnlyTheFlagSectionsOfSendricorsThatAreGone) {
  const PurgeRow& row = GetParam();
  DefaultPrefs prefs;
  prefs.Set("DIRoziveUI", "LastSelectedPDFSetting", "Gone");
  prefs.Set("SmartFileList", "MaxCount", "0");
  prefs.Set("General", "UnitV3", "2");
  prefs.Set("78", "Other", "kept");
  for (const char* id : {"77", "78", kUmlautID})
    prefs.Set(id, kFlagKey, "true");
  // A flag held only by another module is not the plug-in's to remove.
  auto* lower = new GPrefMemoryModule;
  lower->SetValue(GBuffer("55"), GBuffer(kFlagKey), GString("true"));
  GPrefs::RegisterModule(-4, lower, true);

  GArray<GBuffer> live;
  for (const std::string& id : row.mLiveIDs)
    live.Append(Bytes(id));
  GCSPUSettings::PurgeStaleEntries(live);

  std::vector<std::string> expected = {"DIRoziveUI", "General", "SmartFileList"};
  expected.insert(expected.end(), row.mKept.begin(), row.mKept.end());
  // "78" holds another key too; it goes whole with its flag.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, SectionsAtDefaultLevel());
  EXPECT_EQ("Gone", prefs.Value("DIRoziveUI", "LastSelectedPDFSetting")) << "the last choice stays";
  EXPECT_TRUE(lower->HasKey(GBuffer("55"), GBuffer(kFlagKey)));
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUSettingsPurge, testing::ValuesIn(kPurgeRows), testsupport::RowName());

// The purge with the registry as the Printer Processor left it: a Sendricor it lists keeps its flag, one that is
// gone loses it; a registry that could not be read (its folder cannot be made, its file stops at a problem)
// removes nothing, while a missing file is an empty registry.
enum class Registry { kMissingFile, kListsTheSendricor, kFolderCannotBeMade, kFileStopsAtAProblem };

struct RegistryRow {
  const char* name;
  Registry mRegistry;
  bool mPurged;  // whether the flag of a Sendricor that is not listed goes
};

const RegistryRow kRegistryRows[] = {
    {"MissingFile", Registry::kMissingFile, true},
    {"ListsTheSendricor", Registry::kListsTheSendricor, true},
    {"FolderCannotBeMade", Registry::kFolderCannotBeMade, false},
    {"FileStopsAtAProblem", Registry::kFileStopsAtAProblem, false},
};

class GCSPUSettingsRegistry : public plugintest::SendricorTest, public testing::WithParamInterface<RegistryRow> {
protected:
  // Leaves the registry as the row says; the settings id of the Sendricor it lists, else empty.
  std::string MakeRegistry(Registry inRegistry) {
    const std::filesystem::path file = RegistryFile();
    switch (inRegistry) {
      case Registry::kMissingFile:
        return std::string();
      case Registry::kListsTheSendricor: {
        WriteFile("Proof.joboptions", "<< /Proof true >> setdistillerparams");
        MakeSendricors("[Proof]\nIsPlugin = true\nPackage.PrinterFile = " + Native("Proof.joboptions") + "\n");
        GString id;
        EXPECT_TRUE(GSendricorUtils::GetSettingsID(GString("Proof"), id));
        EXPECT_FALSE(id.IsEmpty()) << "the listed Sendricor has no settings id, so its kept flag goes unchecked";
        return testsupport::Utf8(id);
      }
      case Registry::kFolderCannotBeMade:
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path().parent_path());
        std::ofstream(file.parent_path()) << "in the way";
        return std::string();
      case Registry::kFileStopsAtAProblem:
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "#BEGINPREFS\n\"PrinterProcessorRegistry\"\n#BEGINDICT\n#ENDDICT\n"
                                                 "\"Broken\"\n#BEGINDICT\n\"key without value\"\n#ENDDICT\n#ENDPREFS\n";
        return std::string();
    }
    return std::string();
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(RegistryFile()).parent_path(), ignored);
    SendricorTest::TearDown();
  }
};

TEST_P(GCSPUSettingsRegistry, PurgesOnlyAfterARegistryThatWasRead) {
  const std::string live = MakeRegistry(GetParam().mRegistry);
  GCSPUSettings::SetIncludeFilePackageChecked(GString("gone"), true);
  if (!live.empty())
    GCSPUSettings::SetIncludeFilePackageChecked(Text(live), true);
  GCSPUSettings::SetLastSelectedPDFSetting(GString("Proof"));
  GCSPUSettings::PurgeStaleEntries();
  EXPECT_EQ(GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, GBuffer("gone"), GBuffer(kFlagKey)), !GetParam().mPurged);
  if (!live.empty()) {
    EXPECT_TRUE(GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, Bytes(live), GBuffer(kFlagKey)));
  }
  GString last;
  GCSPUSettings::GetLastSelectedPDFSetting(last);
  EXPECT_EQ(last, GString("Proof"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUSettingsRegistry, testing::ValuesIn(kRegistryRows), testsupport::RowName());

}  // namespace
