// Tests of the volumes and item look-ups.
#include "standin/FileManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testing/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder with a subfolder holding a file whose name contains a colon,
// so the colon-and-slash mapping can be checked.
class FileManagerTest : public testing::Test {
protected:
  void SetUp() override {
    mRoot = mFolder.GetPath();
    ASSERT_FALSE(mRoot.empty());
    fs::create_directory(mRoot + "/folder");
    std::ofstream(mRoot + "/folder/a:b");
  }
  // The startup volume name is process-wide state that one test changes. It is put back after
  // every test so later tests see the name they expect.
  void TearDown() override { standin::SetStartupVolumeName("Macintosh HD"); }
  std::string mRoot;

private:
  testsupport::TemporaryFolder mFolder{"standin-fm"};
};

// Volume index 1 is expected to be the root. Indexes 0 and 1000 are out of range and give
// kNoSuchVolumeErr.
TEST_F(FileManagerTest, StartupVolumeIsTheRootUnderItsSetName) {
  std::string name;
  standin::ItemRef root;
  ASSERT_EQ(standin::kNoErr, standin::GetVolumeInfo(1, name, root));
  EXPECT_EQ("Macintosh HD", name);
  EXPECT_EQ("/", root.path);
  standin::SetStartupVolumeName("System");
  ASSERT_EQ(standin::kNoErr, standin::GetVolumeInfo(1, name, root));
  EXPECT_EQ("System", name);
  EXPECT_EQ(standin::kNoSuchVolumeErr, standin::GetVolumeInfo(0, name, root));
  EXPECT_EQ(standin::kNoSuchVolumeErr, standin::GetVolumeInfo(1000, name, root));
}

TEST_F(FileManagerTest, ItemsAreFoundByPathAndByName) {
  standin::ItemRef folder, item;
  // A relative path is a parameter error, which is distinct from the not-found error for a missing
  // absolute path.
  EXPECT_EQ(standin::kParamErr, standin::PathMakeRef("relative", folder));
  EXPECT_EQ(standin::kFileNotFoundErr, standin::PathMakeRef(mRoot + "/missing", folder));
  // The trailing slash is accepted and dropped from the stored path.
  ASSERT_EQ(standin::kNoErr, standin::PathMakeRef(mRoot + "/folder/", folder));
  EXPECT_EQ(mRoot + "/folder", folder.path);
  // The name passed here uses '/' where the name on disk has ':', so "a/b" finds the file a:b.
  ASSERT_EQ(standin::kNoErr, standin::MakeRefInFolder(folder, "a/b", item)) << "'/' stands for ':'";
  EXPECT_EQ(mRoot + "/folder/a:b", item.path);
  // An empty name is refused as a parameter error, not looked up.
  EXPECT_EQ(standin::kParamErr, standin::MakeRefInFolder(folder, "", item));
  EXPECT_EQ(standin::kFileNotFoundErr, standin::MakeRefInFolder(folder, "missing", item));
  // Looking inside a regular file gives kDirNotFoundErr. Here item is both the folder argument and
  // the output.
  EXPECT_EQ(standin::kDirNotFoundErr, standin::MakeRefInFolder(item, "x", item));
}

TEST_F(FileManagerTest, CatalogNamesShowColonsAsSlashes) {
  standin::ItemRef item, parent;
  ASSERT_EQ(standin::kNoErr, standin::PathMakeRef(mRoot + "/folder/a:b", item));
  std::string name;
  bool isRoot = true;
  // GetCatalogInfo turns the ':' in the name back into '/' and gives the containing folder as the
  // parent. For "/" it reports the startup volume's name, with isRoot true.
  ASSERT_EQ(standin::kNoErr, standin::GetCatalogInfo(item, name, parent, isRoot));
  EXPECT_EQ("a/b", name);
  EXPECT_FALSE(isRoot);
  EXPECT_EQ(mRoot + "/folder", parent.path);
  ASSERT_EQ(standin::kNoErr, standin::GetCatalogInfo(standin::ItemRef{"/"}, name, parent, isRoot));
  EXPECT_EQ("Macintosh HD", name);
  EXPECT_TRUE(isRoot);
}

// first is a relative link to folder and second is an absolute link to first, so resolving second
// takes two steps. dangling points at nothing, and loop points at itself.
TEST_F(FileManagerTest, AliasChainsAreFollowedToTheirEnd) {
  ASSERT_EQ(0, symlink("folder", (mRoot + "/first").c_str()));
  ASSERT_EQ(0, symlink((mRoot + "/first").c_str(), (mRoot + "/second").c_str()));
  ASSERT_EQ(0, symlink("nowhere", (mRoot + "/dangling").c_str()));
  ASSERT_EQ(0, symlink("loop", (mRoot + "/loop").c_str()));
  bool wasAlias = false;
  standin::ItemRef ref{mRoot + "/second"};
  // ResolveAliasFile rewrites ref in place to the last item of the chain and reports through
  // wasAlias whether any link was followed.
  ASSERT_EQ(standin::kNoErr, standin::ResolveAliasFile(ref, wasAlias));
  EXPECT_TRUE(wasAlias);
  EXPECT_EQ(mRoot + "/folder", ref.path);
  // Resolving a ref that already names the folder succeeds and reports wasAlias false.
  ASSERT_EQ(standin::kNoErr, standin::ResolveAliasFile(ref, wasAlias));
  EXPECT_FALSE(wasAlias);
  standin::ItemRef dangling{mRoot + "/dangling"}, loop{mRoot + "/loop"};
  // A dangling link and a link to itself both end with kFileNotFoundErr, so the loop must return
  // an error rather than keep following itself.
  EXPECT_EQ(standin::kFileNotFoundErr, standin::ResolveAliasFile(dangling, wasAlias));
  EXPECT_EQ(standin::kFileNotFoundErr, standin::ResolveAliasFile(loop, wasAlias));
}

}  // namespace
