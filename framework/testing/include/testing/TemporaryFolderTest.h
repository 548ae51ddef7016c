// A test fixture with a fresh folder for each test, and helpers to make and look at items inside it.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <string>

#include "core/GPathName.h"
#include "testing/TemporaryFolder.h"

namespace testsupport {

// Each test gets a new folder mRoot under /tmp, removed with everything in it after the test. Paths are given
// relative to mRoot. GPathName texts need the encodings: combine with EncodingSuite or EncodingTest.
class TemporaryFolderTest : public ::testing::Test {
protected:
  void SetUp() override;

  // The absolute path of inRelative inside the folder.
  std::string Native(const std::string& inRelative) const { return mRoot + "/" + inRelative; }
  // The same as a path name (read as ASCII text).
  GPathName Path(const std::string& inRelative) const { return GPathName(Native(inRelative).c_str()); }

  // Writes inContents as the whole file, making missing folders on the way.
  void WriteFile(const std::string& inRelative, const std::string& inContents) const;
  // The whole content of a file; empty when it cannot be read.
  std::string ReadFile(const std::string& inRelative) const;
  // Makes the folder and the missing folders on the way.
  void MakeFolder(const std::string& inRelative) const;
  // Makes a symbolic link at inRelative whose text is inText.
  void MakeLink(const std::string& inRelative, const std::string& inText) const;
  // Whether an item (a dangling link too) is there.
  bool Exists(const std::string& inRelative) const;
  // The permission bits of an item, not following a link.
  mode_t ModeOf(const std::string& inRelative) const;

  std::string mRoot;

private:
  TemporaryFolder mFolder;
};

}  // namespace testsupport
