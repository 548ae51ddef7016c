// Tests of the volume root: paths inside it never lead out of it.
#include "posix/VolumeRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "testing/RowName.h"

namespace {

// A path as given and the path under the root "/srv/volume" it should map to.
struct RootRow {
  const char* name;
  const char* path;
  const char* real;
};

// The mapping normalises "." and repeated slashes, stops ".." at the root so "/../../etc/passwd"
// stays inside it, reads a relative path from the root, and maps "" and "/" to the root itself.
const RootRow kRootRows[] = {
    {"Root", "/", "/srv/volume"},
    {"Empty", "", "/srv/volume"},
    {"Absolute", "/Applications/X.app", "/srv/volume/Applications/X.app"},
    {"Relative", "Applications", "/srv/volume/Applications"},
    {"DotsAndDoubleSlashes", "/a/./b//c/", "/srv/volume/a/b/c"},
    {"ParentInside", "/a/../b", "/srv/volume/b"},
    {"ParentAboveTheRoot", "/../../etc/passwd", "/srv/volume/etc/passwd"},
};

class VolumeRootRows : public ::testing::TestWithParam<RootRow> {
protected:
  // An empty root turns the mapping off again for later tests.
  void TearDown() override { posix::SetVolumeRoot(""); }
};

TEST_P(VolumeRootRows, MapsThePathInsideTheRoot) {
  // The root is set with a trailing slash that the expected paths lack.
  posix::SetVolumeRoot("/srv/volume/");
  EXPECT_EQ(posix::RealPath(GetParam().path), GetParam().real);
}

INSTANTIATE_TEST_SUITE_P(Paths, VolumeRootRows, ::testing::ValuesIn(kRootRows), testsupport::RowName());

TEST(VolumeRoot, VolumePathsAreTheRealPathsWithoutTheRoot) {
  posix::SetVolumeRoot("/srv/volume");
  EXPECT_EQ(posix::VolumePath("/srv/volume"), "/");
  EXPECT_EQ(posix::VolumePath("/srv/volume/Applications/X.app"), "/Applications/X.app");
  // "/srv/volumes/X" shares the root's characters but not a whole folder name, so it lies outside
  // the root and gives "".
  EXPECT_EQ(posix::VolumePath("/srv/volumes/X"), "");
  EXPECT_EQ(posix::VolumePath("/etc"), "");
  // With no root, RealPath still resolves ".." and VolumePath gives any path back unchanged.
  posix::SetVolumeRoot("");
  EXPECT_EQ(posix::RealPath("/a/../b"), "/b");
  EXPECT_EQ(posix::VolumePath("/etc"), "/etc");
}

// A relative root is resolved against the current folder when it is set: "./demo/../other/"
// becomes the current folder plus "/other", and paths then map under it.
TEST(VolumeRoot, ARelativeRootIsReadFromTheCurrentFolderNeverFromTheMachinesRoot) {
  char current[PATH_MAX];
  ASSERT_NE(getcwd(current, sizeof current), nullptr);
  const std::string here = current;
  const std::pair<const char*, std::string> kRoots[] = {
      {".", here}, {"demo/root", here + "/demo/root"}, {"./demo/../other/", here + "/other"}};
  for (const auto& [root, real] : kRoots) {
    ASSERT_TRUE(posix::SetVolumeRoot(root)) << root;
    EXPECT_EQ(posix::GetVolumeRoot(), real) << root;
    EXPECT_EQ(posix::RealPath("/private/tmp"), posix::GetVolumeRoot() + "/private/tmp") << root;
  }
  posix::SetVolumeRoot("");
}

}  // namespace
