// The fixture of tests on Sendricors: registry entries and packages made by the stand-in Printer Processor.
#pragma once

#include <string>

#include "testing/TemporaryFolderTest.h"

namespace plugintest {

// Each test starts without a registry, a cache or extraction folders, with the plug-in's defaults file (and so
// the package password's setting) registered at level -4 and an empty module at level -3, and removes all that
// again when it ends. Files of the test's own (presets, configurations) go in mRoot.
class SendricorTest : public testsupport::TemporaryFolderTest {
public:
  // The registry file.
  static std::string RegistryFile();
  // The package that the registry names for the Sendricor.
  static std::string PackageOf(const std::string& inName);
  // The cache root and the settings root.
  static std::string CacheRoot();
  static std::string SettingsRoot();
  // Sets the protected form of the package password at level -3 to that of inPassword.
  static void SetPackagePassword(const std::string& inPassword);
  // The protected form (hexadecimal text of the scrambled bytes) of inPassword.
  static std::string Protect(const std::string& inPassword);

protected:
  void SetUp() override;
  void TearDown() override;

  // Lists the Sendricors of the stand-in's configuration text in the registry and builds their packages, as
  // the stand-in Printer Processor does it; the test fails when the stand-in does.
  void MakeSendricors(const std::string& inConfig);
  // The same for the stand-in's configuration file inPath (its relative printer files taken from its folder).
  void MakeSendricorsOf(const std::string& inPath);
};

// The password whose protected form the plug-in's defaults file holds.
extern const char* const kPackagePassword;

}  // namespace plugintest
