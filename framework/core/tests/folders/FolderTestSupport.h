// Fixtures of the folder tests: the encodings that path texts need, a fresh folder per test that is also HOME
// and holds the machine's Library, and helpers to make and look at items.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "standin/Folders.h"

inline void InstallFolderTestEncodings() {
  if (GASCIIEncoding::GetInstance() == nullptr)
    GASCIIEncoding::SetInstance(new GASCIIEncoding);
  if (GUnicodeEncoding::GetInstance() == nullptr)
    GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
  if (GUTF8Encoding::GetInstance() == nullptr)
    GUTF8Encoding::SetInstance(new GUTF8Encoding);
}

inline std::string Utf8Text(const GString& inText) {
  return inText.IsEmpty() ? std::string() : inText.ToStdString(GUTF8Encoding::GetInstance());
}

inline GPathName PathOf(const std::string& inNative) {
  GPathName path;
  path.SetNativePath(GString(inNative.data(), static_cast<i32>(inNative.size()), GUTF8Encoding::GetInstance(), true));
  return path;
}

inline std::string NativeOf(const GPathName& inPath) {
  return Utf8Text(inPath.GetNativePath());
}

// A fresh folder under /tmp for each test, set as HOME (with the machine's Library inside it too); the special
// folder cache is emptied before and after.
class FolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallFolderTestEncodings();
    char pattern[] = "/tmp/folders-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    const char* home = std::getenv("HOME");
    mOldHome = home != nullptr ? home : "";
    mHadHome = home != nullptr;
    setenv("HOME", mRoot.c_str(), 1);
    mOldLocalLibrary = standin::GetLocalLibraryFolder();
    standin::SetLocalLibraryFolder(mRoot + "/LocalLibrary");
    GFileSystem::ClearSpecialFolders();
  }
  void TearDown() override {
    GFileSystem::ClearSpecialFolders();
    standin::SetLocalLibraryFolder(mOldLocalLibrary);
    if (mHadHome)
      setenv("HOME", mOldHome.c_str(), 1);
    else
      unsetenv("HOME");
    std::error_code error;
    std::filesystem::remove_all(mRoot, error);
  }

  std::string Native(const std::string& inRelative) const { return mRoot + "/" + inRelative; }
  GPathName Path(const std::string& inRelative) const { return PathOf(Native(inRelative)); }
  void MakeFile(const std::string& inRelative, const std::string& inContents = "x") const {
    std::filesystem::create_directories(std::filesystem::path(Native(inRelative)).parent_path());
    std::ofstream(Native(inRelative)) << inContents;
  }
  void MakeFolder(const std::string& inRelative) const { std::filesystem::create_directories(Native(inRelative)); }
  void MakeLink(const std::string& inRelative, const std::string& inText) const {
    ASSERT_EQ(symlink(inText.c_str(), Native(inRelative).c_str()), 0);
  }
  bool Exists(const std::string& inRelative) const {
    struct stat info {};
    return lstat(Native(inRelative).c_str(), &info) == 0;
  }

  std::string mRoot;

private:
  std::string mOldHome;
  bool mHadHome = false;
  std::string mOldLocalLibrary;
};
