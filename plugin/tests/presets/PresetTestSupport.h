// What the tests of the preset installer and of the owned temporary paths share: the two folders the plug-in
// installs and cleans in, and a fresh preferences module at the default level.
#pragma once

#include <string>

#include "support/DefaultPrefs.h"
#include "testing/TemporaryFolderTest.h"

namespace plugintest {

// A fresh folder (mRoot) and a fresh memory module at -3 for each test; the Adobe folder of the user's
// Application Support is removed before and after, so that each test makes the settings folder anew. The
// temporary folder (special folder -2, "/tmp") stands in the run's own TMPDIR during a test, so that mRoot lies
// outside both of the plug-in's folders.
class PresetTest : public testsupport::TemporaryFolderTest {
public:
  // The native paths of the Adobe PDF settings folder and of the temporary folder (no trailing "/").
  static std::string SettingsFolder();
  static std::string TemporaryFolder();
  // Whether an item (a dangling link too) is at the absolute path.
  static bool ExistsAt(const std::string& inPath);
  // The whole content of the file at the absolute path; empty when it cannot be read.
  static std::string ReadAt(const std::string& inPath);
  // The "SmartFileList" value of inKey in the module at -3 (empty when absent).
  std::string Listed(const std::string& inKey) const;
  bool IsListed(const std::string& inKey) const;

protected:
  void SetUp() override;
  void TearDown() override;

  DefaultPrefs* mPrefs = nullptr;
};

}  // namespace plugintest
