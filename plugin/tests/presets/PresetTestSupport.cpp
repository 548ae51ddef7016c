// The shared fixture of the preset installer's and the owned paths' tests.
#include "presets/PresetTestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/GFileSystem.h"
#include "core/GSpecialFolderID.h"
#include "core/GUTF8Text.h"
#include "plugin/GRVXPresetInstaller.h"
#include "support/PluginEnvironment.h"

namespace plugintest {

namespace {

// The settings folder's path as UTF-8 POSIX text, as the preset installer reports it.
std::string SettingsFolderText() { return GUTF8Text::ToUtf8(GRVXPresetInstaller::GetSettingsFolder().GetPOSIXPath()); }

// Two folders above the settings folder; removing it in SetUp and TearDown makes each test create
// the settings folder anew.
std::string AdobeFolder() { return std::filesystem::path(SettingsFolderText()).parent_path().parent_path().string(); }

}  // namespace

void PresetTest::SetUp() {
  // The base fixture runs first so that TemporaryPath names the test's fresh folder before the
  // special folder is pointed at it.
  TemporaryFolderTest::SetUp();
  std::error_code ignored;
  // Errors are ignored because the folder is usually absent.
  std::filesystem::remove_all(AdobeFolder(), ignored);
  GFileSystem::SetSpecialFolder(kTemporaryFolder, GPathName(TemporaryPath().c_str()));
  mPrefs = new DefaultPrefs;
}

void PresetTest::TearDown() {
  delete mPrefs;
  mPrefs = nullptr;
  GFileSystem::ResolveSpecialFolder(kTemporaryFolder);
  std::error_code ignored;
  std::filesystem::remove_all(AdobeFolder(), ignored);
  // The base fixture tears down last, after everything set up on top of it is undone.
  TemporaryFolderTest::TearDown();
}

std::string PresetTest::SettingsFolder() { return SettingsFolderText(); }

std::string PresetTest::TemporaryFolder() { return TemporaryPath(); }

bool PresetTest::ExistsAt(const std::string& inPath) {
  // lstat does not follow links, so a dangling link still counts as present.
  struct stat info {};
  return lstat(inPath.c_str(), &info) == 0;
}

std::string PresetTest::ReadAt(const std::string& inPath) {
  // A file that cannot be opened gives an empty stream, and so an empty string.
  std::ifstream file(inPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string PresetTest::Listed(const std::string& inKey) const { return mPrefs->Value("SmartFileList", inKey.c_str()); }

bool PresetTest::IsListed(const std::string& inKey) const { return mPrefs->Has("SmartFileList", inKey.c_str()); }

}  // namespace plugintest
