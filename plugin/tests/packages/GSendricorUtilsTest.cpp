// Tests of GSendricorUtils against registry entries and packages made by the stand-in Printer Processor and read
// back through the zip reader: the plug-in's Sendricors and their names, presets and project settings, corrupt
// and missing entries, the package password's setting, cache numbers and settings ids, the registry's update, the
// folders made and the refusal of every failure as false.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/GArray.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"
#include "plugin/GZipDiagnostics.h"
#include "pplink/GPPRegistry.h"
#include "support/PluginEnvironment.h"
#include "support/SendricorTest.h"
#include "support/TestZip.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace plugintest;
using testsupport::Utf8;

GString Text(const std::string& inText) { return GUTF8Text::FromUtf8(inText); }
GPathName PathOf(const std::string& inText) { return GPathName(Text(inText)); }

std::string ReadBytes(const std::string& inPath) {
  std::ifstream in(inPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Setting(GPrefMemoryModule& inModule, const char* inKey) {
  return Utf8(inModule.GetValue(GBuffer("PluginSettings"), GBuffer(inKey)));
}

// The names of what lies in the temporary folder.
std::vector<std::string> LeftInTemporaryFolder() {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(TemporaryPath()))
    names.push_back(item.path().filename().string());
  return names;
}

// The path listed for inKey in the plug-in's list of owned paths, at the default level; "" when none.
std::string Listed(const GBuffer& inKey) {
  if (!GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, GBuffer("SmartFileList"), inKey))
    return std::string();
  return Utf8(GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, GBuffer("SmartFileList"), inKey));
}

std::vector<std::string> Names(const GArray<GString>& inNames) {
  std::vector<std::string> names;
  for (i32 index = 0; index < inNames.mCount; ++index)
    names.push_back(Utf8(inNames[index]));
  return names;
}

class GSendricorUtilsTest : public SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    WriteFile("presets/Proof.joboptions", "<< /Proof true >> setdistillerparams");
    WriteFile("presets/Press.joboptions", "<< /Press true >> setdistillerparams");
  }

  // The configuration of one plug-in Sendricor with the given package keys.
  std::string Sendricor(const std::string& inID, const std::string& inPackage) const {
    return "[" + inID + "]\nIsPlugin = true\nPDFSettings = " + inID + " Preset\n" + inPackage;
  }
  std::string PrinterFile(const std::string& inName) const {
    return "Package.PrinterFile = " + Native("presets/" + inName) + "\n";
  }
};

TEST_F(GSendricorUtilsTest, ListsThePluginSendricorsInRegistryOrder) {
  GArray<GString> names;
  EXPECT_FALSE(GSendricorUtils::GetPluginSendricors(names));
  MakeSendricors("[A]\nIsPlugin = true\n[B]\nIsPlugin = false\n[C]\nActorName = Cee\nIsPlugin = true\n[D]\n");
  ASSERT_TRUE(GSendricorUtils::GetPluginSendricors(names));
  GArray<GString> all;
  GPPRegistry().GetEntryNames(all);
  std::vector<std::string> expected;
  for (const std::string& name : Names(all)) {
    if (name == "A" || name == "Cee")
      expected.push_back(name);
  }
  EXPECT_EQ(Names(names), expected);
  EXPECT_EQ(expected.size(), 2u);
}

TEST_F(GSendricorUtilsTest, DisplayNameIsThePresetNameOrElseTheRegistryName) {
  MakeSendricors("[A]\nPDFSettings = Proof Preset\n[B]\nPDFSettings =\n");
  GString display("unchanged");
  EXPECT_FALSE(GSendricorUtils::GetDisplayName(GString(""), display));
  EXPECT_FALSE(GSendricorUtils::GetDisplayName(GString("Unknown"), display));
  EXPECT_EQ(Utf8(display), "unchanged");
  ASSERT_TRUE(GSendricorUtils::GetDisplayName(GString("A"), display));
  EXPECT_EQ(Utf8(display), "Proof Preset");
  ASSERT_TRUE(GSendricorUtils::GetDisplayName(GString("B"), display));
  EXPECT_EQ(Utf8(display), "B");
}

TEST_F(GSendricorUtilsTest, LoadsThePresetTheSettingsAndTheCacheNumber) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions") +
                                        "Package.CacheNumber = 123\nPackage.Setting.BleedChoice = BleedValueSet\n"));
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder extraction;
  GPrefMemoryModule settings;
  i32 cacheNumber = -1;
  ASSERT_TRUE(GSendricorUtils::LoadSendricor(GString("Proof"), printerFile, extraction, settings, cacheNumber));
  EXPECT_EQ(cacheNumber, 123);
  EXPECT_EQ(Setting(settings, "BleedChoice"), "BleedValueSet");
  const std::string path = Utf8(printerFile.GetPOSIXPath());
  EXPECT_EQ(ReadBytes(path), ReadFile("presets/Proof.joboptions"));
  EXPECT_EQ(printerFile.GetName(), GString("Proof.joboptions"));
  EXPECT_EQ(printerFile.GetParent().GetName(), GString("PrinterFiles"));
  // Every extraction has a folder of its own in the temporary folder, for the user alone.
  const std::string folder = Utf8(printerFile.GetParent().GetParent().GetPOSIXPath());
  EXPECT_EQ(std::filesystem::path(folder).parent_path(), std::filesystem::path(TemporaryPath()));
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  GPathName again;
  GSendricorUtils::ExtractionFolder againFolder;
  ASSERT_TRUE(GSendricorUtils::GetPrinterFile(GString("Proof"), again, againFolder));
  EXPECT_NE(again.GetParent().GetParent(), printerFile.GetParent().GetParent());
}

// Each extraction folder is listed from the start until its owner goes, and goes with it, preset and all; an
// owner handed in again gives up its folder first; a mere check leaves nothing.
TEST_F(GSendricorUtilsTest, EveryExtractionFolderIsListedAndGoesWithItsOwner) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  i32 cacheNumber = 0;
  ASSERT_TRUE(GSendricorUtils::LoadSendricor(GString("Proof"), printerFile, folder, settings, cacheNumber));
  ASSERT_NE(folder, nullptr);
  const std::string path = Utf8(folder->GetPathName().GetPOSIXPath());
  EXPECT_EQ(Utf8(printerFile.GetParent().GetParent().GetPOSIXPath()), path);
  EXPECT_EQ(Listed(folder->GetKey()), path);
  const GBuffer key = folder->GetKey();

  GPathName again;
  GSendricorUtils::ExtractionFolder againFolder;
  ASSERT_TRUE(GSendricorUtils::GetPrinterFile(GString("Proof"), again, againFolder));
  EXPECT_EQ(LeftInTemporaryFolder().size(), 2u);
  folder.reset();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Listed(key), "");
  EXPECT_EQ(ReadBytes(Utf8(again.GetPOSIXPath())), ReadFile("presets/Proof.joboptions"));

  ASSERT_TRUE(GSendricorUtils::GetPrinterFile(GString("Proof"), again, againFolder));
  EXPECT_EQ(LeftInTemporaryFolder().size(), 1u);
  againFolder.reset();
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>());

  EXPECT_TRUE(GSendricorUtils::CanGetPrinterFile(GString("Proof")));
  EXPECT_FALSE(GSendricorUtils::CanGetPrinterFile(GString("Unknown")));
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>());
}

TEST_F(GSendricorUtilsTest, DemonstrationSendricorLoads) {
  MakeSendricorsOf(SENDRIC_DEMO_SENDRICORS);
  GArray<GString> names;
  ASSERT_TRUE(GSendricorUtils::GetPluginSendricors(names));
  EXPECT_EQ(Names(names), std::vector<std::string>{"Proof"});
  GString display;
  ASSERT_TRUE(GSendricorUtils::GetDisplayName(GString("Proof"), display));
  EXPECT_EQ(Utf8(display), "Sendricor Proof");
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  i32 cacheNumber = 0;
  ASSERT_TRUE(GSendricorUtils::LoadSendricor(GString("Proof"), printerFile, folder, settings, cacheNumber));
  const std::string demo = std::filesystem::path(SENDRIC_DEMO_SENDRICORS).parent_path() / "SendricorProof.joboptions";
  EXPECT_EQ(ReadBytes(Utf8(printerFile.GetPOSIXPath())), ReadBytes(demo));
  EXPECT_EQ(Setting(settings, "BleedChoice"), "BleedValueSet");
  EXPECT_EQ(Setting(settings, "MarkWeight"), "MarkWeight025");
  EXPECT_GT(cacheNumber, 0);
}

TEST_F(GSendricorUtilsTest, FirstPrinterFileThatExtractsWins) {
  MakeSendricors(Sendricor("FirstBad", PrinterFile("Proof.joboptions") + PrinterFile("Press.joboptions")) +
                 Sendricor("SecondBad", PrinterFile("Proof.joboptions") + PrinterFile("Press.joboptions")) +
                 Sendricor("AllBad", PrinterFile("Proof.joboptions") + PrinterFile("Press.joboptions")));
  CorruptEntry(PackageOf("FirstBad"), "PrinterFiles/Proof.joboptions");
  CorruptEntry(PackageOf("SecondBad"), "PrinterFiles/Press.joboptions");
  CorruptEntry(PackageOf("AllBad"), "PrinterFiles/Proof.joboptions");
  CorruptEntry(PackageOf("AllBad"), "PrinterFiles/Press.joboptions");
  for (const auto& [name, expected] :
       {std::pair<std::string, std::string>{"FirstBad", "Press.joboptions"}, {"SecondBad", "Proof.joboptions"}}) {
    GPathName alone;
    GSendricorUtils::ExtractionFolder folder;
    ASSERT_TRUE(GSendricorUtils::ExtractPrinterFile(PathOf(PackageOf(name)), alone, folder)) << name;
    EXPECT_EQ(Utf8(alone.GetName()), expected) << name;
    EXPECT_EQ(ReadBytes(Utf8(alone.GetPOSIXPath())), ReadFile("presets/" + expected)) << name;
    GPathName withSettings;
    GPrefMemoryModule settings;
    ASSERT_TRUE(GSendricorUtils::ExtractPrinterFileAndSettings(PathOf(PackageOf(name)), withSettings, folder, settings))
        << name;
    EXPECT_EQ(Utf8(withSettings.GetName()), expected) << name;
  }
  // Without a preset that extracts, the folder with what was begun in it goes before the call returns.
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  EXPECT_FALSE(GSendricorUtils::ExtractPrinterFile(PathOf(PackageOf("AllBad")), printerFile, folder));
  EXPECT_FALSE(
      GSendricorUtils::ExtractPrinterFileAndSettings(PathOf(PackageOf("AllBad")), printerFile, folder, settings));
  EXPECT_EQ(folder, nullptr);
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>());
}

TEST_F(GSendricorUtilsTest, PackageWithoutUsableSettingsStillGivesItsPreset) {
  MakeSendricors(Sendricor("NoProject", PrinterFile("Proof.joboptions") + "Package.Project = none\n"
                                                                          "Package.CacheNumber = 77\n") +
                 Sendricor("BadProject", PrinterFile("Proof.joboptions") + "Package.Setting.Trim = true\n"));
  CorruptEntry(PackageOf("BadProject"), "Project/Project.prefs");
  for (const char* name : {"NoProject", "BadProject"}) {
    GPathName printerFile;
    GSendricorUtils::ExtractionFolder folder;
    GPrefMemoryModule settings;
    i32 cacheNumber = 0;
    EXPECT_FALSE(GSendricorUtils::LoadSendricor(GString(name), printerFile, folder, settings, cacheNumber)) << name;
    EXPECT_EQ(ReadBytes(Utf8(printerFile.GetPOSIXPath())), ReadFile("presets/Proof.joboptions")) << name;
    // Data that fails its checksum is no settings, not even in part.
    GArray<GBuffer> sections;
    settings.GetSections(sections);
    EXPECT_EQ(sections.mCount, 0) << name;
  }
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  i32 cacheNumber = 0;
  GSendricorUtils::LoadSendricor(GString("NoProject"), printerFile, folder, settings, cacheNumber);
  EXPECT_EQ(cacheNumber, 77);
}

// A package that declares a million entries and holds three is walked to its real end once: its preset comes out
// and the damaged count is reported once.
TEST_F(GSendricorUtilsTest, PackageThatDeclaresMoreEntriesThanItHoldsIsWalkedOnce) {
  MakeSendricors(Sendricor("NoProject", PrinterFile("Proof.joboptions") + "Package.Project = none\n"));
  DeclareEntryCount(PackageOf("NoProject"), 1000000);
  int reports = 0;
  GZipDiagnostics::RegisterSink(QStringLiteral("test"), [&](int, const QString&, const QString&) { ++reports; });
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  EXPECT_FALSE(
      GSendricorUtils::ExtractPrinterFileAndSettings(PathOf(PackageOf("NoProject")), printerFile, folder, settings));
  GZipDiagnostics::RegisterSink(QStringLiteral("test"), GZipDiagnostics::Sink());
  EXPECT_EQ(ReadBytes(Utf8(printerFile.GetPOSIXPath())), ReadFile("presets/Proof.joboptions"));
  EXPECT_EQ(reports, 1);
}

constexpr char kTrimSettings[] =
    "#BEGINPREFS\r\"PluginSettings\"\r#BEGINDICT\r\"Trim\" \"true\"\r#ENDDICT\r#ENDPREFS\r";

// A path inside an extraction folder, relative to that folder (every extraction folder lies in the temporary
// folder).
std::string InExtraction(const GPathName& inPath) {
  const std::string path = Utf8(inPath.GetPOSIXPath());
  EXPECT_EQ(path.compare(0, TemporaryPath().size(), TemporaryPath()), 0) << path;
  return path.substr(path.find('/', TemporaryPath().size() + 1) + 1);
}

// What both extractions of the package at inPackage yield: the preset's content ("folder" for a folder) and its
// place in the package, and the settings' "Trim".
struct Extracted {
  std::string mPreset;
  std::string mPresetPath;
  std::string mTrim;
};

Extracted ExtractBoth(const std::string& inPackage) {
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  EXPECT_TRUE(GSendricorUtils::ExtractPrinterFileAndSettings(PathOf(inPackage), printerFile, folder, settings));
  GPathName alone;
  GSendricorUtils::ExtractionFolder aloneFolder;
  EXPECT_TRUE(GSendricorUtils::ExtractPrinterFile(PathOf(inPackage), alone, aloneFolder));
  EXPECT_EQ(InExtraction(alone), InExtraction(printerFile)) << "both extractions take the same entry";
  const std::string path = Utf8(printerFile.GetPOSIXPath());
  return {std::filesystem::is_directory(path) ? "folder" : ReadBytes(path), InExtraction(printerFile),
          Setting(settings, "Trim")};
}

// Info-ZIP's "zip -r" lists every folder as an entry of its own before the files in it: a folder whose name holds
// "PrinterFiles/" is never the preset, and the walk goes on to the preset file.
struct FolderRow {
  const char* name;
  std::vector<std::string> mFolders;  // what zip -r is given
  std::string mPreset;                // where the preset lies in the package
};

const FolderRow kFolderRows[] = {
    {"PresetFolder", {"PrinterFiles", "Project"}, "PrinterFiles/Proof.joboptions"},
    {"NestedPresetFolder", {"Extra", "Project"}, "Extra/PrinterFiles/Proof.joboptions"},
};

class GSendricorUtilsFolders : public GSendricorUtilsTest, public ::testing::WithParamInterface<FolderRow> {};

TEST_P(GSendricorUtilsFolders, FolderEntryIsNeverThePreset) {
  WriteFile("package/" + GetParam().mPreset, ReadFile("presets/Proof.joboptions"));
  WriteFile("package/Project/Project.prefs", kTrimSettings);
  std::vector<std::string> arguments = {"zip", "-q", "-r", "-P", kPackagePassword, Native("package.zip")};
  arguments.insert(arguments.end(), GetParam().mFolders.begin(), GetParam().mFolders.end());
  ASSERT_EQ(RunProgram(arguments, Native("package")), 0);
  const Extracted extracted = ExtractBoth(Native("package.zip"));
  EXPECT_EQ(extracted.mPreset, ReadFile("presets/Proof.joboptions"));
  EXPECT_EQ(extracted.mPresetPath, GetParam().mPreset);
  EXPECT_EQ(extracted.mTrim, "true");
}

INSTANTIATE_TEST_SUITE_P(Rows, GSendricorUtilsFolders, ::testing::ValuesIn(kFolderRows), testsupport::RowName());

// An entry whose name is absolute or has a "." or ".." element is neither the preset nor the settings, whatever
// else its name holds: the walk goes on to the next entry. A name that holds "PrinterFiles/" anywhere, dots inside
// an element among them, is the preset as before. The packages are written by Python's zipfile.
struct DotNameRow {
  const char* name;
  std::vector<std::pair<std::string, std::string>> mEntries;  // name and data, in this order
  std::string mPreset;                                        // where the preset lies in the package; "": none
};

constexpr char kUntrimmedSettings[] =
    "#BEGINPREFS\r\"PluginSettings\"\r#BEGINDICT\r\"Trim\" \"false\"\r#ENDDICT\r#ENDPREFS\r";

const DotNameRow kDotNameRows[] = {
    {"SettingsThroughDotDotBeforeThePreset",
     {{"PrinterFiles/../Project/Project.prefs", kUntrimmedSettings},
      {"PrinterFiles/Press.joboptions", "press"},
      {"Project/Project.prefs", kTrimSettings}},
     "PrinterFiles/Press.joboptions"},
    {"PresetThroughDotDot",
     {{"PrinterFiles/../Proof.joboptions", "proof"}, {"Project/Project.prefs", kTrimSettings}},
     ""},
    {"DotElement", {{"PrinterFiles/./Proof.joboptions", "proof"}, {"Project/Project.prefs", kTrimSettings}}, ""},
    {"DotDotBetweenBackslashes",
     {{"PrinterFiles/x\\..\\..\\Proof.joboptions", "proof"}, {"Project/Project.prefs", kTrimSettings}},
     ""},
    {"AbsoluteName", {{"/PrinterFiles/Proof.joboptions", "proof"}, {"Project/Project.prefs", kTrimSettings}}, ""},
    {"DotsInsideAnElementOfANestedFolder",
     {{"Extra/PrinterFiles/..Proof..joboptions", "proof"}, {"Project/Project.prefs", kTrimSettings}},
     "Extra/PrinterFiles/..Proof..joboptions"},
};

class GSendricorUtilsDotNames : public GSendricorUtilsTest, public ::testing::WithParamInterface<DotNameRow> {};

TEST_P(GSendricorUtilsDotNames, NameWithADotElementIsNeitherPresetNorSettings) {
  const DotNameRow& row = GetParam();
  WritePythonZip(Native("package.zip"), row.mEntries);
  GPathName alone;
  GSendricorUtils::ExtractionFolder aloneFolder;
  const bool found = GSendricorUtils::ExtractPrinterFile(PathOf(Native("package.zip")), alone, aloneFolder);
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder printerFolder;
  GPrefMemoryModule settings;
  const bool both = GSendricorUtils::ExtractPrinterFileAndSettings(PathOf(Native("package.zip")), printerFile,
                                                                   printerFolder, settings);
  EXPECT_EQ(found ? InExtraction(alone) : "", row.mPreset);
  EXPECT_EQ(printerFile.IsEmpty() ? "" : InExtraction(printerFile), row.mPreset);
  EXPECT_EQ(both, !row.mPreset.empty());
  if (found) {
    const auto entry = std::find_if(row.mEntries.begin(), row.mEntries.end(),
                                    [&](const auto& inEntry) { return inEntry.first == row.mPreset; });
    ASSERT_NE(entry, row.mEntries.end());
    EXPECT_EQ(ReadBytes(Utf8(alone.GetPOSIXPath())), entry->second);
  }
  // The settings are read from "Project/Project.prefs" alone.
  EXPECT_EQ(Setting(settings, "Trim"), "true");
}

INSTANTIATE_TEST_SUITE_P(Rows, GSendricorUtilsDotNames, ::testing::ValuesIn(kDotNameRows), testsupport::RowName());

// An entry with the folder attribute is a folder whatever its name: neither the preset nor, though it carries
// data, the settings.
TEST_F(GSendricorUtilsTest, EntryWithTheFolderAttributeIsNeitherPresetNorSettings) {
  const auto folder = [](const std::string& inName, const std::string& inData) {
    ZipEntry entry{inName, inData};
    entry.mPassword = kPackagePassword;
    entry.mMode = 040755;
    entry.mAttributes = 0x10;
    return entry;
  };
  const auto file = [](const std::string& inName, const std::string& inData) {
    ZipEntry entry{inName, inData};
    entry.mPassword = kPackagePassword;
    return entry;
  };
  WriteZip(Native("package.zip"),
           {folder("PrinterFiles/Proof.joboptions", ""),
            folder("Project/Project.prefs",
                   "#BEGINPREFS\r\"PluginSettings\"\r#BEGINDICT\r\"Trim\" \"false\"\r#ENDDICT\r#ENDPREFS\r"),
            file("PrinterFiles/Press.joboptions", ReadFile("presets/Press.joboptions")),
            file("Project/Project.prefs", kTrimSettings)});
  const Extracted extracted = ExtractBoth(Native("package.zip"));
  EXPECT_EQ(extracted.mPreset, ReadFile("presets/Press.joboptions"));
  EXPECT_EQ(extracted.mPresetPath, "PrinterFiles/Press.joboptions");
  EXPECT_EQ(extracted.mTrim, "true");
}

TEST_F(GSendricorUtilsTest, ProjectSettingsReadAlikeInUnicodeAndMacRoman) {
  const std::string keys =
      "Package.Setting.BleedChoice = BleedUseDocSettingsSet\nPackage.Setting.BleedTopValue = 8.500000\n"
      "Package.Setting.MarkWeight = MarkWeight050\nPackage.Setting.Bleed = true\n";
  MakeSendricors(Sendricor("Unicode", PrinterFile("Proof.joboptions") + "Package.Project = UTF-16\n" + keys) +
                 Sendricor("Roman", PrinterFile("Proof.joboptions") + "Package.Project = MacRoman\n" + keys));
  for (const char* name : {"Unicode", "Roman"}) {
    GPathName printerFile;
    GSendricorUtils::ExtractionFolder folder;
    GPrefMemoryModule settings;
    i32 cacheNumber = 0;
    ASSERT_TRUE(GSendricorUtils::LoadSendricor(GString(name), printerFile, folder, settings, cacheNumber)) << name;
    EXPECT_EQ(Setting(settings, "BleedChoice"), "BleedUseDocSettingsSet") << name;
    EXPECT_EQ(Setting(settings, "BleedTopValue"), "8.500000") << name;
    EXPECT_EQ(Setting(settings, "MarkWeight"), "MarkWeight050") << name;
    EXPECT_EQ(Setting(settings, "Bleed"), "true") << name;
  }
}

// The package password's setting: only the plug-in's own protected value opens the packages; any other, none
// and a malformed one fail every operation as a package that cannot be opened does.
struct PasswordRow {
  const char* name;
  std::string mProtected;
};

const PasswordRow kPasswordRows[] = {
    {"OtherPassword", SendricorTest::Protect("another password")},
    {"Empty", ""},
    {"NotHex", "zz-not-hex"},
};

class GSendricorUtilsPasswords : public GSendricorUtilsTest, public ::testing::WithParamInterface<PasswordRow> {};

TEST_P(GSendricorUtilsPasswords, OnlyTheRightSettingOpensPackages) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  GPrefs::SetString(GPrefs::kDefaultLevel, GBuffer(GSendricorUtils::kPackagesSection),
                    GBuffer(GSendricorUtils::kPackageProtectionKey), GString(GetParam().mProtected.c_str()));
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  GPrefMemoryModule settings;
  i32 cacheNumber = 0;
  EXPECT_FALSE(GSendricorUtils::GetPrinterFile(GString("Proof"), printerFile, folder));
  EXPECT_FALSE(GSendricorUtils::LoadSendricor(GString("Proof"), printerFile, folder, settings, cacheNumber));
  EXPECT_FALSE(GSendricorUtils::ExtractPrinterFile(PathOf(PackageOf("Proof")), printerFile, folder));
  EXPECT_FALSE(
      GSendricorUtils::ExtractPrinterFileAndSettings(PathOf(PackageOf("Proof")), printerFile, folder, settings));
  EXPECT_TRUE(printerFile.IsEmpty());
  EXPECT_EQ(folder, nullptr);
  // Nothing was written from the package, and no extraction folder stays.
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Rows, GSendricorUtilsPasswords, ::testing::ValuesIn(kPasswordRows), testsupport::RowName());

// What keeps the preset from being had in the package, and the message that says so: the Sendricor's name first,
// then the package; the check that reads in memory tells the same.
struct ProblemRow {
  const char* name;
  // Spoils the Sendricor "Proof" (its package at inPackage) in its own way.
  void (*mSpoil)(const std::string& inPackage);
  const char* mMessage;  // with "%p" for the package's path
};

const ProblemRow kProblemRows[] = {
    {"Missing", [](const std::string& inPackage) { std::filesystem::remove(inPackage); },
     "The package of the Sendricor Proof is missing: %p"},
    {"Damaged", [](const std::string& inPackage) { std::ofstream(inPackage, std::ios::binary) << "not a zip"; },
     "The package of the Sendricor Proof cannot be opened or is damaged: %p"},
    {"WrongPassword", [](const std::string&) { SendricorTest::SetPackagePassword("another password"); },
     "The package of the Sendricor Proof cannot be decrypted with the password of the setting "
     "Packages/PackageProtection: %p"},
};

class GSendricorUtilsProblems : public GSendricorUtilsTest, public ::testing::WithParamInterface<ProblemRow> {};

TEST_P(GSendricorUtilsProblems, EachHasItsMessage) {
  GCSPUBuiltInStrings::Register();
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  const std::string package = PackageOf("Proof");
  GetParam().mSpoil(package);
  std::string expected = GetParam().mMessage;
  expected.replace(expected.find("%p"), 2, package);
  GString problem;
  EXPECT_FALSE(GSendricorUtils::CanGetPrinterFile(GString("Proof"), &problem));
  EXPECT_EQ(Utf8(problem), expected);
  EXPECT_EQ(Utf8(problem).find(kPackagePassword), std::string::npos) << "never the password";
  GString read;
  EXPECT_FALSE(GSendricorUtils::CanReadPrinterFile(GString("Proof"), &read));
  EXPECT_EQ(Utf8(read), expected);
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Rows, GSendricorUtilsProblems, ::testing::ValuesIn(kProblemRows), testsupport::RowName());

// The message of a write that failed names the folder and the system's reason.
TEST_F(GSendricorUtilsTest, APresetThatCannotBeWrittenIsToldWithTheFolderAndTheReason) {
  GCSPUBuiltInStrings::Register();
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  std::ofstream(TemporaryPath() + "/file") << "x";
  GFileSystem::SetSpecialFolder(kTemporaryFolder, PathOf(TemporaryPath() + "/file"));
  GString problem;
  EXPECT_FALSE(GSendricorUtils::CanGetPrinterFile(GString("Proof"), &problem));
  EXPECT_TRUE(GSendricorUtils::CanReadPrinterFile(GString("Proof"))) << "a read in memory writes nothing";
  GFileSystem::SetSpecialFolder(kTemporaryFolder, PathOf(TemporaryPath()));
  EXPECT_EQ(Utf8(problem), "The PDF setting of the Sendricor Proof could not be written to " + TemporaryPath() +
                               "/file: " + std::strerror(ENOTDIR));
  std::filesystem::remove(TemporaryPath() + "/file");
}

TEST_F(GSendricorUtilsTest, LevelThreeOverridesTheDefaultsFile) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  SetPackagePassword("another password");
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder folder;
  EXPECT_FALSE(GSendricorUtils::GetPrinterFile(GString("Proof"), printerFile, folder));
  SetPackagePassword(kPackagePassword);
  EXPECT_TRUE(GSendricorUtils::GetPrinterFile(GString("Proof"), printerFile, folder));
}

TEST_F(GSendricorUtilsTest, UnknownOrEmptyNamesGiveNothing) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  for (const GString& name : {GString(""), GString("Unknown")}) {
    GPathName printerFile;
    GSendricorUtils::ExtractionFolder folder;
    GPrefMemoryModule settings;
    i32 cacheNumber = -1;
    GString id("unchanged");
    EXPECT_FALSE(GSendricorUtils::GetPrinterFile(name, printerFile, folder));
    EXPECT_FALSE(GSendricorUtils::LoadSendricor(name, printerFile, folder, settings, cacheNumber));
    EXPECT_EQ(cacheNumber, 0);
    EXPECT_FALSE(GSendricorUtils::GetSettingsID(name, id));
    EXPECT_FALSE(GSendricorUtils::RemoveFromPlugin(name));
  }
}

// Cache numbers and settings ids of paths: the first folder below the cache root as a number, the first folder
// below the settings root as a name.
struct PathRow {
  const char* name;
  std::string mBelowCache;  // the path's text after the cache root ("" for none; "!" + text: the whole path)
  i32 mCacheNumber;
  bool mHasSettingsID;
  std::string mSettingsID;
};

const PathRow kPathRows[] = {
    {"NumberedFolder", "/123/Proof", 123, true, ".."},
    {"LeadingDigits", "/77abc/Proof", 77, true, ".."},
    {"NoDigits", "/abc/Proof", 0, true, ".."},
    {"BelowTheSettingsRoot", "/Settings/77/Proof.zip", 0, true, "77"},
    {"TheSettingsRoot", "/Settings", 0, true, ""},
    {"TheCacheRoot", "", 0, true, ".."},
    {"OutsideTheCache", "!/elsewhere/123/x", 0, true, ".."},
    {"EmptyPath", "!", 0, false, ""},
};

class GSendricorUtilsPaths : public GSendricorUtilsTest, public ::testing::WithParamInterface<PathRow> {};

TEST_P(GSendricorUtilsPaths, NumberAndIDOfThePath) {
  const PathRow& row = GetParam();
  const std::string text =
      row.mBelowCache.rfind('!', 0) == 0 ? row.mBelowCache.substr(1) : CacheRoot() + row.mBelowCache;
  const GPathName path = PathOf(text);
  EXPECT_EQ(GSendricorUtils::GetCacheNumber(path), row.mCacheNumber);
  GString id("unchanged");
  EXPECT_EQ(GSendricorUtils::GetSettingsFolderName(path, id), row.mHasSettingsID);
  EXPECT_EQ(Utf8(id), row.mSettingsID);
}

INSTANTIATE_TEST_SUITE_P(Rows, GSendricorUtilsPaths, ::testing::ValuesIn(kPathRows), testsupport::RowName());

TEST_F(GSendricorUtilsTest, SettingsIDComesFromThePackagesFolder) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions") + "Package.SettingsID = 77\n") +
                 "[Outside]\nContextFilePath = " + CacheRoot() + "/../Outside.zip\n");
  GString id;
  ASSERT_TRUE(GSendricorUtils::GetSettingsID(GString("Proof"), id));
  EXPECT_EQ(Utf8(id), "77");
  ASSERT_TRUE(GSendricorUtils::GetSettingsID(GString("Outside"), id));
  EXPECT_EQ(Utf8(id), "..");
}

TEST_F(GSendricorUtilsTest, RemoveFromPluginClearsOnlyThatFlag) {
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")) +
                 Sendricor("Press", PrinterFile("Press.joboptions")));
  const std::string before = ReadBytes(RegistryFile());
  EXPECT_FALSE(GSendricorUtils::RemoveFromPlugin(GString("Unknown")));
  EXPECT_EQ(ReadBytes(RegistryFile()), before);

  GPPRegistryEntry proofBefore;
  GPPRegistry().FindEntry(GString("Proof"), proofBefore);
  ASSERT_TRUE(GSendricorUtils::RemoveFromPlugin(GString("Proof")));
  GArray<GString> names;
  ASSERT_TRUE(GSendricorUtils::GetPluginSendricors(names));
  EXPECT_EQ(Names(names), std::vector<std::string>{"Press"});
  GPPRegistryEntry proof;
  ASSERT_TRUE(GPPRegistry().FindEntry(GString("Proof"), proof));
  EXPECT_FALSE(proof.IsPlugin);
  EXPECT_EQ(proof.ContextFilePath, proofBefore.ContextFilePath);
  EXPECT_EQ(proof.ApplicationPath, proofBefore.ApplicationPath);
  EXPECT_EQ(proof.PDFSettings, proofBefore.PDFSettings);
  EXPECT_EQ(proof.IsActive, proofBefore.IsActive);
}

TEST_F(GSendricorUtilsTest, RegistryThatCannotBeReadWholeIsLeftAlone) {
  const std::string text =
      "#BEGINPREFS\n\"PrinterProcessorRegistry\"\n#BEGINDICT\n"
      "\"Proof\" \"#BEGINDICT\\n\\\"IsPlugin\\\" \\\"true\\\"\\n#ENDDICT\\n\"\n#ENDDICT\n"
      "\"Broken\"\n#BEGINDICT\n\"key without value\"\n#ENDDICT\n#ENDPREFS\n";
  std::filesystem::create_directories(std::filesystem::path(RegistryFile()).parent_path());
  std::ofstream(RegistryFile(), std::ios::binary) << text;
  GArray<GString> names;
  ASSERT_TRUE(GSendricorUtils::GetPluginSendricors(names));
  EXPECT_FALSE(GSendricorUtils::RemoveFromPlugin(GString("Proof")));
  EXPECT_EQ(ReadBytes(RegistryFile()), text);
}

TEST_F(GSendricorUtilsTest, FailuresOfTheFrameworkBecomeFalse) {
  // The registry's folder cannot be made: a plain file stands in its place.
  const std::filesystem::path folder = std::filesystem::path(RegistryFile()).parent_path();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder.parent_path());
  std::ofstream(folder.string()) << "in the way";
  GArray<GString> names;
  GString display;
  EXPECT_FALSE(GSendricorUtils::GetPluginSendricors(names));
  EXPECT_FALSE(GSendricorUtils::GetDisplayName(GString("Proof"), display));
  EXPECT_FALSE(GSendricorUtils::RemoveFromPlugin(GString("Proof")));
  std::filesystem::remove(folder);

  // No extraction folder can be made: the temporary folder is a plain file.
  MakeSendricors(Sendricor("Proof", PrinterFile("Proof.joboptions")));
  WriteFile("not-a-folder", "");
  GFileSystem::SetSpecialFolder(kTemporaryFolder, PathOf(Native("not-a-folder")));
  GPathName printerFile;
  GSendricorUtils::ExtractionFolder extraction;
  GPrefMemoryModule settings;
  i32 cacheNumber = 0;
  EXPECT_FALSE(GSendricorUtils::GetPrinterFile(GString("Proof"), printerFile, extraction));
  EXPECT_FALSE(GSendricorUtils::LoadSendricor(GString("Proof"), printerFile, extraction, settings, cacheNumber));
  GFileSystem::SetSpecialFolder(kTemporaryFolder, PathOf(TemporaryPath()));
  EXPECT_TRUE(GSendricorUtils::GetPrinterFile(GString("Proof"), printerFile, extraction));
}

// A Sendricor's name as one element of a path: nothing in it can climb out of the folder it is put in.
struct SafeNameRow {
  const char* name;
  std::string mName;
  std::string mElement;
};

const SafeNameRow kSafeNameRows[] = {
    {"Plain", "Proof", "Proof"},
    {"ClimbsOut", "../x", ".._x"},
    {"Parent", "..", "_"},
    {"Current", ".", "_"},
    {"Empty", "", "_"},
    {"Nested", "a/b/c", "a_b_c"},
    {"Absolute", "/etc", "_etc"},
    {"DotsInside", "a..b", "a..b"},
    {"LineEnds", "a\nb\rc\td\x7f", "a_b_c_d_"},
};

class GSendricorUtilsSafeNames : public GSendricorUtilsTest, public ::testing::WithParamInterface<SafeNameRow> {};

TEST_P(GSendricorUtilsSafeNames, NameStaysInsideTheUserTemporaryFolder) {
  const SafeNameRow& row = GetParam();
  const GString element = GSendricorUtils::MakeSafeFolderName(Text(row.mName));
  EXPECT_EQ(Utf8(element), row.mElement);
  GPathName folder;
  ASSERT_TRUE(GSendricorUtils::MakeUserTempFolder(folder));
  GPathName inside = folder;
  inside.AppendString(element);
  EXPECT_TRUE(GFileSystem::IsInsideFolder(inside, folder)) << Utf8(inside.GetPOSIXPath());
}

INSTANTIATE_TEST_SUITE_P(Rows, GSendricorUtilsSafeNames, ::testing::ValuesIn(kSafeNameRows), testsupport::RowName());

TEST_F(GSendricorUtilsTest, UserTemporaryFolderIsARealFolderOfTheUser) {
  GPathName folder;
  GSendricorUtils::GetUserTempFolder(folder);
  GString user;
  GPlatform::GetUserName(user);
  EXPECT_EQ(folder.GetName(), user);
  const std::string path = Utf8(folder.GetPOSIXPath());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(TemporaryPath()));

  // Made for the user alone.
  ASSERT_TRUE(GSendricorUtils::MakeUserTempFolder(folder));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0700));
  // One that others may read or write is closed to them.
  std::filesystem::permissions(path, std::filesystem::perms(0777));
  ASSERT_TRUE(GSendricorUtils::MakeUserTempFolder(folder));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0700));
  std::filesystem::remove(path);

  // A link, even to a folder of the user's, and a file are refused and left as they are.
  MakeFolder("elsewhere");
  std::filesystem::create_directory_symlink(Native("elsewhere"), path);
  EXPECT_FALSE(GSendricorUtils::MakeUserTempFolder(folder));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  std::filesystem::remove(path);
  std::ofstream(path) << "a file";
  EXPECT_FALSE(GSendricorUtils::MakeUserTempFolder(folder));
  std::filesystem::remove(path);

  // Another user's folder.
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give a folder to another user";
  std::filesystem::create_directory(path);
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(GSendricorUtils::MakeUserTempFolder(folder));
}

}  // namespace
