// Tests of the file attributes: the user-immutable flag where extended attributes are refused, and the keys.
#include "standin/FileAttributes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "testing/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding an empty regular file named file and a symbolic
// link named link whose target is the relative name file.
class FileAttributesTest : public testing::Test {
protected:
  void SetUp() override {
    mRoot = mFolder.GetPath();
    ASSERT_FALSE(mRoot.empty());
    std::ofstream(mRoot + "/file");
    // The target is relative, so the link resolves inside the folder wherever mRoot lies.
    fs::create_symlink("file", mRoot + "/link");
  }

  // Reads a boolean resource of an item in the fixture folder. A failed read is reported through
  // EXPECT_TRUE with the error's description, and the default false is still returned, so the
  // caller's own expectation also runs.
  bool Flag(const std::string& inName, standin::BoolResource inKey) {
    bool value = false;
    standin::CocoaError error;
    EXPECT_TRUE(standin::GetResourceValue(mRoot + "/" + inName, inKey, value, error)) << error.description;
    return value;
  }

  std::string mRoot;

private:
  testsupport::TemporaryFolder mFolder{"standin-fa"};
};

// Setting the flag on the link must leave the file it points to unflagged, and each item must then
// keep its own setting. Clearing both must leave neither set, so an entry in the process's table
// is also removed.
TEST_F(FileAttributesTest, ImmutableFlagIsKeptForItemsThatRefuseAttributes) {
  standin::CocoaError error;
  // A symbolic link takes no user attribute, so its flag lives in the process's table.
  ASSERT_TRUE(standin::SetUserImmutable(mRoot + "/link", true, error)) << error.description;
  EXPECT_TRUE(Flag("link", standin::BoolResource::kIsUserImmutable));
  EXPECT_FALSE(Flag("file", standin::BoolResource::kIsUserImmutable)) << "the link's flag is its own";
  ASSERT_TRUE(standin::SetUserImmutable(mRoot + "/file", true, error)) << error.description;
  EXPECT_TRUE(Flag("file", standin::BoolResource::kIsUserImmutable));
  ASSERT_TRUE(standin::SetUserImmutable(mRoot + "/link", false, error));
  ASSERT_TRUE(standin::SetUserImmutable(mRoot + "/file", false, error));
  EXPECT_FALSE(Flag("link", standin::BoolResource::kIsUserImmutable));
  EXPECT_FALSE(Flag("file", standin::BoolResource::kIsUserImmutable));
}

TEST_F(FileAttributesTest, KeysDescribeTheItemItself) {
  // The symbolic link counts as an alias file and its regular target does not.
  EXPECT_TRUE(Flag("link", standin::BoolResource::kIsAliasFile));
  EXPECT_FALSE(Flag("file", standin::BoolResource::kIsAliasFile));
  EXPECT_FALSE(Flag("link", standin::BoolResource::kIsDirectory));
  // The name "." makes the path the fixture folder itself.
  EXPECT_TRUE(Flag(".", standin::BoolResource::kIsDirectory));
  std::ofstream(mRoot + "/.hidden");
  // The leading dot is the only difference from file, which is not hidden.
  EXPECT_TRUE(Flag(".hidden", standin::BoolResource::kIsHidden));
  EXPECT_FALSE(Flag("file", standin::BoolResource::kIsHidden));
}

// A missing item must give the no-such-file code with strerror(ENOENT) as its text. Creating a
// folder where a file already exists must give the file-exists code.
TEST_F(FileAttributesTest, FailuresBecomeCocoaErrorsWithTheSystemsDescription) {
  bool value = false;
  standin::CocoaError error;
  EXPECT_FALSE(standin::GetResourceValue(mRoot + "/missing", standin::BoolResource::kIsDirectory, value, error));
  EXPECT_EQ(standin::kCocoaFileReadNoSuchFile, error.code);
  EXPECT_EQ(std::strerror(ENOENT), error.description);
  EXPECT_FALSE(standin::CreateDirectory(mRoot + "/file", error));
  EXPECT_EQ(standin::kCocoaFileWriteFileExists, error.code);
  // A null error pointer is passed. The call is expected to report false for a missing item and
  // true for the link, whose target exists.
  EXPECT_FALSE(standin::CheckResourceIsReachable(mRoot + "/missing", nullptr));
  EXPECT_TRUE(standin::CheckResourceIsReachable(mRoot + "/link", nullptr));
}

TEST_F(FileAttributesTest, CreationDateFallsBackToTheModificationTime) {
  // Access time 1000 s and modification time 2000 s after the Unix epoch. The flags value 0 makes
  // utimensat follow a symbolic link at the end of the path.
  const timespec times[2] = {{1000, 0}, {2000, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, (mRoot + "/file").c_str(), times, 0));
  double modified = 0, created = 0;
  standin::CocoaError error;
  ASSERT_TRUE(
      standin::GetResourceValue(mRoot + "/file", standin::DateResource::kContentModificationDate, modified, error));
  ASSERT_TRUE(standin::GetResourceValue(mRoot + "/file", standin::DateResource::kCreationDate, created, error));
  // The modification date comes back as exactly the 2000 seconds that were set, so the dates are
  // counted from the same epoch as utimensat.
  EXPECT_EQ(2000.0, modified);
  // Only a lower bound is checked because the result depends on whether the file system keeps a
  // birth time.
  EXPECT_GE(created, 2000.0) << "the birth time (now), or the modification time where none is kept";
}

}  // namespace
