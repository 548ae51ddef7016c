// Folder walks: the kinds returned and descended into, the pre-order, aliases and cycles through them.
#include "core/GFileSystemIterator.h"

#include <algorithm>
#include <vector>

#include "FolderTestSupport.h"
#include "testing/RowName.h"

namespace {

// Shared fixture for the walk tests below: Walk turns a walk into readable relative paths, and
// ExpectPreOrder checks the order of those paths before any test sorts them.
class GFileSystemIteratorTest : public FolderTest {
protected:
  // The paths a walk returns, relative to the test folder, in walk order.
  std::vector<std::string> Walk(const std::string& inFolder, u32 inReturn, u32 inDescend) const {
    std::vector<std::string> paths;
    for (GFileSystemIterator it(Path(inFolder), inReturn, inDescend); it != GFileSystemIterator::kEnd; ++it) {
      const std::string native = NativeOf(*it.GetCurrent());
      // The root and its slash are cut off only when the native path starts with them. For
      // example, with mRoot "/r", "/r/top/a" becomes "top/a"; a path outside the root stays whole,
      // so a failure still shows where it pointed.
      paths.push_back(native.compare(0, mRoot.size() + 1, mRoot + "/") == 0 ? native.substr(mRoot.size() + 1) : native);
      // A walk that cycles through an alias stops at 1001 paths instead of hanging the test, and
      // it then fails on the size or count checks.
      if (paths.size() > 1000)
        break;  // a walk that does not end
    }
    return paths;
  }
  // Checks that every returned folder comes before the items inside it.
  static void ExpectPreOrder(const std::vector<std::string>& inPaths) {
    // For each pair j < i, a match of inPaths[i] plus "/" at position 0 of inPaths[j] means an
    // item inside folder i came before the folder itself. For example, {"top/B/c", "top/B"} fails
    // at i=1, j=0. The trailing slash keeps "top/Bx" from counting as inside "top/B".
    for (size_t i = 0; i < inPaths.size(); ++i) {
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(inPaths[j].rfind(inPaths[i] + "/", 0), 0u) << inPaths[j] << " came before " << inPaths[i];
    }
  }
};

// returnKinds and descendKinds go straight to Walk; expected is compared as a set, since the test
// sorts both sides.
struct KindRow {
  const char* name;
  u32 returnKinds;
  u32 descendKinds;
  std::vector<std::string> expected;
};

class GFileSystemIteratorKinds : public GFileSystemIteratorTest, public ::testing::WithParamInterface<KindRow> {
protected:
  // The tree holds a visible file, two hidden files, a visible folder, a hidden folder with
  // content, and an alias whose target lies outside the walked folder.
  void SetUp() override {
    GFileSystemIteratorTest::SetUp();
    WriteFile("top/a", "x");
    WriteFile("top/.h", "x");
    WriteFile("top/.DS_Store", "x");
    WriteFile("top/B/c", "x");
    WriteFile("top/.H/f", "x");
    WriteFile("outside/F/g", "x");
    // The link text is relative to top, so it resolves to outside/F beside top.
    MakeLink("top/L", "../outside/F");
  }
};

TEST_P(GFileSystemIteratorKinds, ReturnsTheKindsAskedFor) {
  const KindRow& row = GetParam();
  std::vector<std::string> paths = Walk("top", row.returnKinds, row.descendKinds);
  // Order is checked before sorting, because the sort throws it away; sibling order is left
  // unpinned.
  ExpectPreOrder(paths);
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> expected = row.expected;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paths, expected);
}

// Where a row enters an alias, the target's contents come back under the target's own path
// (outside/F/g), not under top/L. A hidden folder can be entered while not being returned, so
// top/.H/f appears without top/.H.
const KindRow kKindRows[] = {
    {"FilesOnly", 1, 0, {"top/a"}},
    {"FilesWithHidden", 9, 0, {"top/a", "top/.h", "top/.DS_Store"}},
    {"FoldersAndTheirContents", 3, 2, {"top/a", "top/B", "top/B/c"}},
    {"HiddenFolderEnteredButNotReturned", 3, 10, {"top/a", "top/B", "top/B/c", "top/.H/f"}},
    {"EverythingHidden", 11, 10, {"top/a", "top/.h", "top/.DS_Store", "top/B", "top/B/c", "top/.H", "top/.H/f"}},
    {"AliasesOnly", 4, 0, {"top/L"}},
    {"AliasTargetEntered", 7, 6, {"top/a", "top/B", "top/B/c", "top/L", "outside/F", "outside/F/g"}},
    {"AliasTargetReturnedNotEntered", 7, 4, {"top/a", "top/B", "top/L", "outside/F"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, GFileSystemIteratorKinds, ::testing::ValuesIn(kKindRows), testsupport::RowName());

TEST_F(GFileSystemIteratorTest, AliasTargetFollowsTheAlias) {
  WriteFile("outside/F/g", "x");
  MakeFolder("top");
  MakeLink("top/L", "../outside/F");
  // The exact order is pinned here: the alias, then its target at once, then the target's
  // contents.
  EXPECT_EQ(Walk("top", 7, 6), (std::vector<std::string>{"top/L", "outside/F", "outside/F/g"}));
}

TEST_F(GFileSystemIteratorTest, AliasToAnAncestorDoesNotRecurse) {
  WriteFile("top/sub/x", "x");
  // "../.." leads from top/sub back to the test folder, and "." leads to top itself, so both
  // aliases point at folders the walk already contains.
  MakeLink("top/sub/up", "../..");
  MakeLink("top/self", ".");
  const std::vector<std::string> paths = Walk("top", 7, 6);
  ASSERT_LE(paths.size(), 10u);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "top/sub/up"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "top/sub/x"), paths.end());
  // x is returned exactly once, which shows that neither alias leads the walk into the tree a
  // second time.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "top/sub/x"), 1);
}

TEST_F(GFileSystemIteratorTest, EmptyMissingAndPlainFilesAreAtTheEndAtOnce) {
  MakeFolder("empty");
  WriteFile("file", "x");
  // An empty folder, a missing path and a plain file each give an iterator that starts at kEnd
  // with no current item, and incrementing it there keeps it at kEnd.
  for (const char* item : {"empty", "missing", "file"}) {
    GFileSystemIterator it(Path(item), 15, 15);
    EXPECT_TRUE(it == GFileSystemIterator::kEnd) << item;
    EXPECT_EQ(it.GetCurrent(), nullptr) << item;
    ++it;
    EXPECT_TRUE(it == GFileSystemIterator::kEnd) << item;
  }
}

TEST_F(GFileSystemIteratorTest, IteratorsAtTheSamePositionAreEqual) {
  WriteFile("top/a", "x");
  WriteFile("top/b", "x");
  GFileSystemIterator first(Path("top"), 1, 0);
  GFileSystemIterator second(Path("TOP"), 1, 0);  // paths compare without regard to case
  ASSERT_TRUE(first != GFileSystemIterator::kEnd);
  GFileSystemIterator third(Path("top"), 1, 0);
  // Two iterators built on the same folder compare equal at their first item; advancing only one
  // of them makes them differ.
  EXPECT_TRUE(first == third);
  ++third;
  EXPECT_TRUE(first != third);
  ++first;
  EXPECT_TRUE(first == third);
  ++first;
  ++third;
  // With files only and two files present, two increments pass the last file, so both iterators
  // meet at kEnd.
  EXPECT_TRUE(first == third);
  EXPECT_TRUE(first == GFileSystemIterator::kEnd);
}

}  // namespace
