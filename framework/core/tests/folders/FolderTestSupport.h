// Fixtures of the folder tests: a fresh folder per test that is also HOME and holds the machine's Library, with
// the encodings that path texts need, and path names of native (UTF-8) texts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "standin/Folders.h"
#include "testing/EncodingFixtures.h"
#include "testing/HomeFolderTest.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"

using namespace testsupport;

inline GPathName PathOf(const std::string& inNative) {
  GPathName path;
  path.SetNativePath(GUTF8Text::FromUtf8(inNative));
  return path;
}

inline std::string NativeOf(const GPathName& inPath) { return Utf8(inPath.GetNativePath()); }

// A fresh folder under /tmp for each test, set as HOME, with the machine's Library inside it too; the special
// folder cache is emptied before and after.
class FolderTest : public EncodingSuite<HomeFolderTest> {
protected:
  void SetUp() override {
    EncodingSuite::SetUp();
    mOldLocalLibrary = standin::GetLocalLibraryFolder();
    standin::SetLocalLibraryFolder(mRoot + "/LocalLibrary");
    GFileSystem::ClearSpecialFolders();
  }
  void TearDown() override {
    GFileSystem::ClearSpecialFolders();
    standin::SetLocalLibraryFolder(mOldLocalLibrary);
    EncodingSuite::TearDown();
  }

  // The path name of inRelative inside the folder, from its native text.
  GPathName Path(const std::string& inRelative) const { return PathOf(Native(inRelative)); }

private:
  std::string mOldLocalLibrary;
};
