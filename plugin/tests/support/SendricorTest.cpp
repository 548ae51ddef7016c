// The fixture of tests on Sendricors.
#include "support/SendricorTest.h"

#include <filesystem>
#include <fstream>

#include "PluginEnvironment.h"
#include "StandinProcess.h"
#include "TestFiles.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "plugin/GSendricorUtils.h"
#include "pplink/GPPRegistry.h"
#include "testing/TestText.h"

namespace plugintest {

const char* const kPackagePassword = "Vorlund Sendricor packages 2021";

namespace {

// Errors go to an ignored error_code, so a registry file or cache that does not exist is not a
// failure. The temporary folder itself is kept and only emptied, since it stays the run's TMPDIR.
void RemoveRunState() {
  std::error_code ignored;
  std::filesystem::remove(SendricorTest::RegistryFile(), ignored);
  std::filesystem::remove_all(SendricorTest::CacheRoot(), ignored);
  for (const auto& item : std::filesystem::directory_iterator(TemporaryPath(), ignored))
    std::filesystem::remove_all(item.path(), ignored);
}

}  // namespace

// Order matters: the base fixture first, then stale state removed, then the temporary folder
// redirected before anything can extract into it, then the defaults file and an empty module
// registered.
void SendricorTest::SetUp() {
  TemporaryFolderTest::SetUp();
  RemoveRunState();
  // The temporary folder of the run in place of "/tmp", so that extraction and user folders fall inside it.
  GFileSystem::SetSpecialFolder(kTemporaryFolder, GPathName(TemporaryPath().c_str()));
  // SENDRIC_PLUGIN_DEFAULTS is the defaults file's path, given at build time.
  GSendricorUtils::RegisterDefaults(GPathName(SENDRIC_PLUGIN_DEFAULTS));
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule(), true);
}

// The reverse of SetUp, with the base fixture torn down last.
void SendricorTest::TearDown() {
  GPrefs::Terminate();
  GFileSystem::ResolveSpecialFolder(kTemporaryFolder);
  RemoveRunState();
  TemporaryFolderTest::TearDown();
}

void SendricorTest::MakeSendricors(const std::string& inConfig) {
  const std::string config = Native("sendricors.conf");
  std::ofstream(config, std::ios::binary) << inConfig;
  MakeSendricorsOf(config);
}

void SendricorTest::MakeSendricorsOf(const std::string& inPath) {
  const auto [code, errors] = ppstandin_test::RunStandin(
      {"--registry-only", "--config", inPath, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS}, HomePath());
  ASSERT_EQ(code, 0) << errors;
}

std::string SendricorTest::RegistryFile() {
  GPathName path;
  GPPRegistry::GetPrefsFilePath(path);
  return testsupport::Utf8(path.GetPOSIXPath());
}

std::string SendricorTest::PackageOf(const std::string& inName) {
  GPPRegistry registry;
  GPPRegistryEntry entry;
  // FindEntry's result is not checked; the path is whatever the entry holds afterwards.
  registry.FindEntry(GString(inName.c_str()), entry);
  return testsupport::Utf8(entry.ContextFilePath.GetPOSIXPath());
}

std::string SendricorTest::CacheRoot() { return testsupport::Utf8(GSendricorUtils::GetCacheRoot().GetPOSIXPath()); }

std::string SendricorTest::SettingsRoot() {
  return testsupport::Utf8(GSendricorUtils::GetSettingsRoot().GetPOSIXPath());
}

void SendricorTest::SetPackagePassword(const std::string& inPassword) {
  // The protected form goes to the default level under GSendricorUtils' package section and
  // protection key.
  GPrefs::SetString(GPrefs::kDefaultLevel, GBuffer(GSendricorUtils::kPackagesSection),
                    GBuffer(GSendricorUtils::kPackageProtectionKey), GString(Protect(inPassword).c_str()));
}

std::string SendricorTest::Protect(const std::string& inPassword) { return ppstandin_test::ProtectedForm(inPassword); }

}  // namespace plugintest
