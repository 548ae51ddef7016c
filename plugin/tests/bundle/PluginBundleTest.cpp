// The plug-in deliverable in real processes: the built bundle Sendric_RU2021.aip, loaded by the stand-in host
// program from start-up to shutdown, with the stand-in Printer Processor running for the export.
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Command.h"
#include "testing/TemporaryFolder.h"

namespace {

using aihost::testing::CommandResult;
using aihost::testing::RunCommand;

const std::string kBundle = SENDRIC_PLUGIN_BUNDLE;
constexpr char kPrefsFolder[] = "/Library/Preferences/Vorlund Prefs Folder/Sendric_RU2021_Illustrator";
constexpr char kMenuItemLine[] =
    "  \"SaveAsVouchwellPDF\" in \"Save For\": \"Export to Sendricor...\", options 0, updated 1 (0 0 0 0, 0x40, "
    "0x0), key 'E' modifiers 6\n";

bool IsFile(const std::string& inPath) {
  struct stat info {};
  return stat(inPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

mode_t ModeOf(const std::string& inPath) {
  struct stat info {};
  return stat(inPath.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class PluginBundleTest : public ::testing::Test {
protected:
  // The host program with the bundle, HOME the test's own folder, offscreen.
  CommandResult RunHost(std::vector<std::string> inArguments,
                        std::vector<std::pair<std::string, std::string>> inEnvironment = {}) const {
    inArguments.insert(inArguments.begin(), AIHOST_PROGRAM);
    inArguments.push_back(kBundle);
    inEnvironment.emplace_back("HOME", mHome.GetPath());
    inEnvironment.emplace_back("TMPDIR", mHome.GetPath());
    inEnvironment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    return RunCommand(inArguments, inEnvironment);
  }

  testsupport::TemporaryFolder mHome{"plugin-bundle"};
};

TEST_F(PluginBundleTest, HoldsTheLibraryAndItsResources) {
  for (const char* file : {"Contents/MacOS/Sendric_RU2021.so", "Contents/Resources/Sendric_RU2021Defaults.prefs",
                           "Contents/Resources/Strings/Plugin_deDE.qm", "Contents/Resources/Strings/CSP_deDE.lng",
                           "Contents/Resources/Strings/Plugin_jaJA.qm", "Contents/Resources/Artwork/GQUICloseTab.png",
                           "Contents/QtLibs/platforms/libqoffscreen.so", "Contents/QtLibs/platforms/libqxcb.so"})
    EXPECT_TRUE(IsFile(kBundle + "/" + file)) << file;
}

TEST_F(PluginBundleTest, ItsLibraryExportsPluginMainAlone) {
  const CommandResult result =
      RunCommand({NM_TOOL, "-D", "--defined-only", kBundle + "/Contents/MacOS/Sendric_RU2021.so"});
  ASSERT_EQ(result.mExit, 0) << result.mErr;
  std::vector<std::string> symbols;
  std::istringstream lines(result.mOut);
  std::string address, kind, name;
  while (lines >> address >> kind >> name)
    symbols.push_back(kind + " " + name);
  EXPECT_EQ(symbols, (std::vector<std::string>{"T PluginMain"})) << result.mOut;
}

TEST_F(PluginBundleTest, StartsWithEveryFolderMissingAndStopsLeavingNothing) {
  const CommandResult result = RunHost({"--document", AIHOST_SAMPLE_DOCUMENT, "--no-window"});
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("Startup: 0\nMenu items:\n" + std::string(kMenuItemLine)), std::string::npos)
      << result.mOut;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: nothing\n"), std::string::npos) << result.mOut;
  EXPECT_EQ(ModeOf(mHome.GetPath() + kPrefsFolder), 0700u);
  EXPECT_EQ(ModeOf(mHome.GetPath() + kPrefsFolder + "/SendricPlugins.pref"), 0600u);
}

}  // namespace
