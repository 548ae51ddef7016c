// A test fixture with a fresh folder for each test.
#include "testing/TemporaryFolderTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

// mFolder is a member, so the folder already exists, or failed to be made, before SetUp runs. An
// empty path stops the test here.
void TemporaryFolderTest::SetUp() {
  mRoot = mFolder.GetPath();
  ASSERT_FALSE(mRoot.empty()) << "no temporary folder could be made";
}

void TemporaryFolderTest::WriteFile(const std::string& inRelative, const std::string& inContents) const {
  std::error_code ignored;
  // Errors are ignored: if the parent cannot be made, the write below fails quietly and a later
  // ReadFile gives "".
  std::filesystem::create_directories(std::filesystem::path(Native(inRelative)).parent_path(), ignored);
  // The temporary stream closes at the end of this statement, so the contents are on disk when
  // WriteFile returns.
  std::ofstream(Native(inRelative), std::ios::binary) << inContents;
}

std::string TemporaryFolderTest::ReadFile(const std::string& inRelative) const {
  std::ifstream in(Native(inRelative), std::ios::binary);
  // Reads every byte. A missing file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TemporaryFolderTest::MakeFolder(const std::string& inRelative) const {
  std::error_code error;
  std::filesystem::create_directories(Native(inRelative), error);
  EXPECT_FALSE(error) << inRelative << ": " << error.message();
}

void TemporaryFolderTest::MakeLink(const std::string& inRelative, const std::string& inText) const {
  // inText is stored as the link's text exactly as given; it is not resolved.
  EXPECT_EQ(symlink(inText.c_str(), Native(inRelative).c_str()), 0) << inRelative;
}

bool TemporaryFolderTest::Exists(const std::string& inRelative) const {
  struct stat info {};
  // lstat, so a link whose target is missing still exists.
  return lstat(Native(inRelative).c_str(), &info) == 0;
}

mode_t TemporaryFolderTest::ModeOf(const std::string& inRelative) const {
  struct stat info {};
  EXPECT_EQ(0, lstat(Native(inRelative).c_str(), &info)) << inRelative;
  // The mask keeps the permission bits plus the setuid, setgid and sticky bits, and drops the file
  // type. A failed lstat leaves info zeroed, giving 0.
  return info.st_mode & 07777;
}

}  // namespace testsupport
