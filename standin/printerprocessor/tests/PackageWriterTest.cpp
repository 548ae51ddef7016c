// Tests of the packages the stand-in builds: archives that Info-ZIP reads with the plug-in's password, laid out
// under the cache root and named in the registry entries, and the refusal of what cannot be built.
#include "PackageWriter.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestFiles.h"
#include "core/GArray.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GStringUtilities.h"
#include "pplink/GPPRegistry.h"
#include "testing/ChildProcess.h"
#include "testing/HomeFolderTest.h"
#include "testing/RowName.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"

namespace {

using namespace ppstandin;
using namespace ppstandin_test;

constexpr char kPassword[] = "stand-in package password";
constexpr i32 kDefaultsLevel = -4;

// The standard output of a command line (every argument single-quoted) and its exit code.
std::pair<std::string, int> Output(const std::vector<std::string>& inArguments) {
  std::string command;
  for (const std::string& argument : inArguments)
    command += "'" + argument + "' ";
  FILE* pipe = popen((command + "2>/dev/null").c_str(), "r");
  if (pipe == nullptr)
    return {std::string(), -1};
  std::string output;
  char chunk[4096];
  for (size_t read; (read = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
    output.append(chunk, read);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string Field(const RegistryEntry& inEntry, const std::string& inKey) {
  for (const auto& [key, value] : inEntry.mFields) {
    if (key == inKey)
      return value;
  }
  return std::string();
}

// A fresh HOME (so the cache root lies inside it), a defaults file with the password's protected form, and the
// defaults module taken out again after each test.
class PackageWriterTest : public testsupport::HomeFolderTest {
protected:
  void SetUp() override {
    HomeFolderTest::SetUp();
    GFileSystem::ClearSpecialFolders();
    mDefaults = Native("Defaults.prefs");
    WritePackageDefaults(mDefaults, ProtectedForm(kPassword));
    WriteFile("Proof.joboptions", "<< /Proof true >> setdistillerparams");
    WriteFile("Press.joboptions", "<< /Press true >> setdistillerparams\n" + std::string(5000, '%'));
  }
  void TearDown() override {
    GPrefs::RegisterModule(kDefaultsLevel, new GPrefMemoryModule(), true);
    GFileSystem::ClearSpecialFolders();
    HomeFolderTest::TearDown();
  }

  std::vector<RegistryEntry> Entries(const std::string& inConfig) const {
    StandinOptions options;
    ParseConfigText(inConfig, "test.conf", options, mRoot);
    return options.mEntries;
  }

  std::string CacheRoot() const { return Native("Library/Application Support/Vorlund/Sendricor/Cache"); }

  std::string mDefaults;
};

TEST_F(PackageWriterTest, BuildsPackagesThatInfoZipReadsUnderTheCacheRoot) {
  std::vector<RegistryEntry> entries = Entries(
      "[Plain]\nIsPlugin = true\n"
      "[Proof]\nPackage.PrinterFile = Proof.joboptions\nPackage.PrinterFile = Press.joboptions\n"
      "Package.Setting.Trim = true\nPackage.Setting.MarkWeight = MarkWeight025\n"
      "[a/..]\nPackage.PrinterFile = Proof.joboptions\nPackage.Project = MacRoman\nPackage.CacheNumber = 123\n"
      "Package.SettingsID = 77\nPackage.Setting.Name = Caf\xC3\xA9\n"
      "[Kept]\nContextFilePath = /elsewhere/Kept.zip\nPackage.Project = none\n");
  PackageWriter(mDefaults).Build(entries);

  EXPECT_EQ(Field(entries[0], "ContextFilePath"), "");
  EXPECT_EQ(Field(entries[1], "ApplicationPath"), CacheRoot() + "/1002/Proof");
  EXPECT_EQ(Field(entries[1], "ContextFilePath"), CacheRoot() + "/Settings/1002/Proof.zip");
  // An identifier is one path element however it is written.
  EXPECT_EQ(Field(entries[2], "ApplicationPath"), CacheRoot() + "/123/a_..");
  EXPECT_EQ(Field(entries[2], "ContextFilePath"), CacheRoot() + "/Settings/77/a_...zip");
  EXPECT_EQ(Field(entries[3], "ContextFilePath"), "/elsewhere/Kept.zip");
  EXPECT_TRUE(std::filesystem::is_regular_file(CacheRoot() + "/Settings/1004/Kept.zip"));
  EXPECT_TRUE(std::filesystem::is_directory(CacheRoot() + "/1002/Proof"));

  const std::string proof = Field(entries[1], "ContextFilePath");
  EXPECT_EQ(Output({"unzip", "-Z1", proof}).first,
            "PrinterFiles/Proof.joboptions\nPrinterFiles/Press.joboptions\nProject/Project.prefs\n");
  EXPECT_EQ(Output({"unzip", "-P", kPassword, "-tq", proof}).second, 0);
  EXPECT_NE(Output({"unzip", "-P", "wrong", "-tq", proof}).second, 0);
  EXPECT_EQ(Output({"unzip", "-P", kPassword, "-p", proof, "PrinterFiles/Press.joboptions"}).first,
            ReadFile("Press.joboptions"));
  const std::string unicode = Output({"unzip", "-P", kPassword, "-p", proof, "Project/Project.prefs"}).first;
  EXPECT_EQ(unicode.substr(0, 4), std::string("\xFF\xFE#\0", 4));
  GString text;
  ASSERT_TRUE(GStringUtilities::DecodeText(testsupport::BytesBuffer(unicode), text, GArray<GEncoding*>()));
  GPrefMemoryModule settings(text);
  EXPECT_EQ(testsupport::Utf8(settings.GetValue(GBuffer("PluginSettings"), GBuffer("MarkWeight"))), "MarkWeight025");

  const std::string roman =
      Output({"unzip", "-P", kPassword, "-p", Field(entries[2], "ContextFilePath"), "Project/Project.prefs"}).first;
  EXPECT_EQ(roman.substr(0, 12), "#BEGINPREFS\r");
  EXPECT_NE(roman.find("\"Caf\x8E\""), std::string::npos) << roman;
  // Nothing is left beside a package.
  for (const auto& item : std::filesystem::recursive_directory_iterator(CacheRoot()))
    EXPECT_EQ(item.path().string().find(".partial"), std::string::npos) << item.path();
}

// Two Printer Processors that share a HOME build the same packages when they start together: each writer's
// file is its own, so both succeed, and the package that a reader finds is always a whole archive.
TEST_F(PackageWriterTest, TwoWritersOfOnePackageAtOnceBothSucceed) {
  constexpr int kWrites = 100;
  std::vector<RegistryEntry> entries = Entries("[Proof]\nPackage.PrinterFile = Press.joboptions\n");
  const std::string package = Native("Proof.zip");
  const auto writer = [&] {
    const PackageWriter packages(mDefaults);
    for (int write = 0; write < kWrites; ++write)
      packages.Write(package, entries[0].mPackage);
    return 0;
  };
  testsupport::ChildProcess first(writer);
  testsupport::ChildProcess second(writer);
  // Meanwhile the package, whenever it is there, is a whole archive: it ends with its end record (no comment),
  // "PK\5\6" 22 bytes before its end.
  for (int look = 0; look < 500; ++look) {
    const std::string bytes = ReadFile(package);
    if (bytes.empty())
      continue;
    ASSERT_GE(bytes.size(), 22u);
    ASSERT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("PK\5\6", 4));
  }
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(Output({"unzip", "-P", kPassword, "-tq", package}).second, 0);
  for (const auto& item : std::filesystem::directory_iterator(mRoot))
    EXPECT_EQ(item.path().string().find(".partial"), std::string::npos) << item.path();
}

struct RefusalRow {
  const char* name;
  std::string mDefaults;  // the protected form in the defaults file; "-": no defaults file
  std::string mConfig;
};

const RefusalRow kRefusalRows[] = {
    {"NoDefaultsFile", "-", "[S]\nPackage.PrinterFile = Proof.joboptions\n"},
    {"EmptySetting", "", "[S]\nPackage.PrinterFile = Proof.joboptions\n"},
    {"SettingNotHex", "zz", "[S]\nPackage.PrinterFile = Proof.joboptions\n"},
    {"MissingPrinterFile", ProtectedForm(kPassword), "[S]\nPackage.PrinterFile = Missing.joboptions\n"},
    {"SettingBeyondMacRoman", ProtectedForm(kPassword),
     "[S]\nPackage.Project = MacRoman\nPackage.Setting.Name = \xC4\x89\n"},
};

class PackageWriterRefuses : public PackageWriterTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(PackageWriterRefuses, WithNumberedErrorAndNoPackage) {
  const RefusalRow& row = GetParam();
  if (row.mDefaults == "-")
    std::filesystem::remove(mDefaults);
  else
    WritePackageDefaults(mDefaults, row.mDefaults);
  std::vector<RegistryEntry> entries = Entries(row.mConfig);
  EXPECT_THROWS_CODE(PackageWriter(mDefaults).Build(entries), 40017u);
  EXPECT_EQ(Field(entries[0], "ContextFilePath"), "");
  EXPECT_FALSE(std::filesystem::exists(CacheRoot() + "/Settings/1001/S.zip"));
  EXPECT_FALSE(std::filesystem::exists(CacheRoot() + "/Settings/1001/S.zip.partial"));
}

INSTANTIATE_TEST_SUITE_P(Rows, PackageWriterRefuses, ::testing::ValuesIn(kRefusalRows), testsupport::RowName());

TEST_F(PackageWriterTest, ExecutableBuildsThePackagesItListsInTheRegistry) {
  const std::string config = Native("standin.conf");
  std::ofstream(config) << "[Proof]\nIsPlugin = true\nPackage.PrinterFile = Proof.joboptions\n";
  // Its files named relative to the working folder, as a user types them.
  const auto [code, error] = RunStandin({"--registry-only", "--config", std::filesystem::relative(config).string(),
                                         "--package-defaults", std::filesystem::relative(mDefaults).string()},
                                        mRoot);
  ASSERT_EQ(code, 0) << error;
  GPPRegistry registry;
  GPPRegistryEntry entry;
  ASSERT_TRUE(registry.FindEntry(GString("Proof"), entry));
  EXPECT_EQ(testsupport::Utf8(entry.ContextFilePath.GetPOSIXPath()), CacheRoot() + "/Settings/1001/Proof.zip");
  EXPECT_EQ(testsupport::Utf8(entry.ApplicationPath.GetPOSIXPath()), CacheRoot() + "/1001/Proof");
  EXPECT_EQ(Output({"unzip", "-P", kPassword, "-tq", CacheRoot() + "/Settings/1001/Proof.zip"}).second, 0);

  // A package without the password's setting is refused before anything is written.
  WritePackageDefaults(mDefaults, "");
  const auto [refused, message] =
      RunStandin({"--registry-only", "--config", config, "--package-defaults", mDefaults}, mRoot);
  EXPECT_EQ(refused, 1);
  EXPECT_NE(message.find("error 40017"), std::string::npos) << message;
  EXPECT_EQ(message.find(kPassword), std::string::npos) << message;
}

}  // namespace
