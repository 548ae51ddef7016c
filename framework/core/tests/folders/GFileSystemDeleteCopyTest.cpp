// Tests of GFileSystem's deletion of folders by kind and of copying: links inside a tree are removed and never
// followed, the overwrite and alias rules of a copy, and what a copy keeps.
#include "core/GFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/GDateTime.h"
#include "core/GString.h"
#include "files/FileTestSupport.h"
#include "platform/PMacFileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr u32 kAllKinds = 0xFFFFFFFFu;  // what every caller passes: every kind
// The descent value the tests use for folders together with hidden items; adding 4 also descends
// into aliases, as the alias test below does.
constexpr u32 kFoldersAndHidden = 10;
// Error codes compared by EXPECT_THROWS_CODE: one for a relative or empty path, one for a copy
// onto an existing item without overwrite.
constexpr u32 kInvalidPath = 40068;
constexpr u32 kExists = 40015;

class GFileSystemDeleteCopyTest : public TempFolderTest {
protected:
  // The paths inside the folder inRelative, relative to it, links not followed.
  std::set<std::string> ItemsIn(const std::string& inRelative) const {
    std::set<std::string> items;
    // Paths are made relative to the folder, so T/sub/g is listed as "sub/g", and a link to a
    // folder appears once with nothing of its target.
    const fs::path top = Native(inRelative);
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it)
      items.insert(it->path().lexically_relative(top).string());
    return items;
  }
};

// Deleting folders ----------------------------------------------------------------------------------------------

TEST_F(GFileSystemDeleteCopyTest, DeletingATreeRemovesItsLinksButNeverWhatTheyLeadTo) {
  // These are written once, outside T, so both passes of the loop must leave the two files and the
  // folder between them.
  WriteFile("outside/kept/file", "keep me");
  WriteFile("outside/alone", "keep me too");
  // Descending into aliases too does not lead the deletion out of the tree.
  for (u32 descend : {kFoldersAndHidden, kAllKinds}) {
    SCOPED_TRACE(descend);
    // T is rebuilt on each pass because the pass before deleted it.
    WriteFile("T/.hidden", "x");
    WriteFile("T/.DS_Store", "x");
    WriteFile("T/sub/f", "x");
    WriteFile("T/sub/.h", "x");
    fs::create_symlink(Native("outside/kept"), Native("T/folderLink"));
    // A relative link that resolves from T/sub to outside/alone.
    fs::create_symlink("../../outside/alone", Native("T/sub/fileLink"));
    fs::create_symlink(Native("outside/missing"), Native("T/broken"));
    fs::create_symlink(Native("outside"), Native("T/sub/.hiddenLink"));
    EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), kAllKinds, descend));
    EXPECT_FALSE(Exists("T"));
    // The listing and the read show that nothing reached through a link was removed or emptied,
    // even with every descent kind.
    EXPECT_EQ((std::set<std::string>{"alone", "kept", "kept/file"}), ItemsIn("outside"));
    EXPECT_EQ("keep me", ReadFile("outside/kept/file"));
  }
}

// One case of deletion kinds: the kinds deleted, the kinds descended into, whether T itself goes,
// and what must remain in T when it stays.
struct KindsRow {
  const char* name;
  u32 deleteKinds;
  u32 descendKinds;
  bool folderRemoved;
  std::set<std::string> remaining;
};

void PrintTo(const KindsRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileSystemDeleteKinds : public GFileSystemDeleteCopyTest, public ::testing::WithParamInterface<KindsRow> {};

TEST_P(GFileSystemDeleteKinds, DeleteOnlyWhatTheKindsName) {
  const KindsRow& row = GetParam();
  // T holds a visible file, a hidden file, a visible folder with a file, a hidden folder with a
  // file, an empty folder and a link to sub.
  WriteFile("T/f", "x");
  WriteFile("T/.h", "x");
  WriteFile("T/sub/g", "x");
  WriteFile("T/.H/x", "x");
  fs::create_directories(Native("T/empty"));
  fs::create_symlink(Native("T/sub"), Native("T/link"));
  EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), row.deleteKinds, row.descendKinds));
  EXPECT_EQ(!row.folderRemoved, Exists("T"));
  // Contents are only compared when T stays, since a recursive_directory_iterator over a missing
  // folder would throw.
  if (!row.folderRemoved) {
    EXPECT_EQ(row.remaining, ItemsIn("T"));
  }
}

// Reading by the row names: with 3 and no descent only the empty folder goes besides f, because
// sub still holds g; with 7 and descent 2, sub is emptied and then removed but .H is not entered;
// with 7 and descent 10, .H is entered and emptied but kept, because hidden items are not deleted.
const KindsRow kKindsRows[] = {
    {"FilesOnlyWithoutDescent", 1, 0, false, {".h", "sub", "sub/g", ".H", ".H/x", "empty", "link"}},
    {"FilesAndFoldersWithoutDescentTakeOnlyEmptyFolders", 3, 0, false, {".h", "sub", "sub/g", ".H", ".H/x", "link"}},
    {"AliasesOnlyRemoveTheLinkNotItsTarget", 4, 2, false, {"f", ".h", "sub", "sub/g", ".H", ".H/x", "empty"}},
    {"FilesInVisibleFoldersKeepTheFolders", 1, 2, false, {".h", "sub", ".H", ".H/x", "empty", "link"}},
    {"VisibleItemsOnly", 7, 2, false, {".h", ".H", ".H/x"}},
    {"HiddenFolderIsNotEnteredWithoutHiddenDescent", 15, 2, false, {".H", ".H/x"}},
    {"HiddenItemsAreNotDeletedWithoutTheHiddenKind", 7, 10, false, {".h", ".H"}},
    {"EverythingAndTheFolder", kAllKinds, kFoldersAndHidden, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, GFileSystemDeleteKinds, ::testing::ValuesIn(kKindsRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST_F(GFileSystemDeleteCopyTest, ADSStoreAlwaysGoesAndNeverKeepsItsFolder) {
  WriteFile("T/sub/.DS_Store", "x");
  // Only folders are deleted here, yet the .DS_Store file still goes, so sub and then T are empty
  // and both are removed.
  EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), 2, 2));
  EXPECT_FALSE(Exists("T"));
}

TEST_F(GFileSystemDeleteCopyTest, ALockedFileInsideIsRemoved) {
  WriteFile("T/locked", "x");
  // Clearing write permission makes the file locked, as the assertion checks, and the deletion
  // must still remove it.
  PMacFileSystem::SetWritable(Path("T/locked"), false);
  ASSERT_TRUE(GFileSystem::IsLocked(Path("T/locked")));
  EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden));
  EXPECT_FALSE(Exists("T"));
}

TEST_F(GFileSystemDeleteCopyTest, AFolderAliasIsRemovedAloneUnlessAliasesAreDescended) {
  WriteFile("F/f", "x");
  WriteFile("G/g", "x");
  fs::create_symlink(Native("F"), Native("toF"));
  fs::create_symlink(Native("G"), Native("toG"));
  // Without the alias kind in the descent only the link goes, and F keeps its file.
  EXPECT_TRUE(GFileSystem::DeleteFolder(Path("toF"), kAllKinds, kFoldersAndHidden));
  EXPECT_FALSE(Exists("toF"));
  EXPECT_EQ("x", ReadFile("F/f"));
  // Naming the alias itself with descent into aliases asks for its target to go too.
  EXPECT_TRUE(GFileSystem::DeleteFolder(Path("toG"), kAllKinds, kFoldersAndHidden | 4));
  EXPECT_FALSE(Exists("toG"));
  EXPECT_FALSE(Exists("G"));
}

TEST_F(GFileSystemDeleteCopyTest, DeleteFolderOfSomethingElseAnswersFalse) {
  WriteFile("file", "x");
  // A missing path or a file answers false instead of throwing, and the file is left in place;
  // only a relative path throws, and the NoThrow form answers false for it instead.
  EXPECT_FALSE(GFileSystem::DeleteFolder(Path("missing"), kAllKinds, kFoldersAndHidden));
  EXPECT_FALSE(GFileSystem::DeleteFolder(Path("file"), kAllKinds, kFoldersAndHidden));
  EXPECT_TRUE(Exists("file"));
  EXPECT_THROWS_CODE(GFileSystem::DeleteFolder(GPathName("rel"), kAllKinds, 10), kInvalidPath);
  EXPECT_FALSE(GFileSystem::DeleteFolderNoThrow(GPathName("rel"), kAllKinds, 10));
  WriteFile("T/f", "x");
  EXPECT_TRUE(GFileSystem::DeleteFolderNoThrow(Path("T"), kAllKinds, 10));
  EXPECT_FALSE(Exists("T"));
}

// Copying ---------------------------------------------------------------------------------------------------

struct OverwriteRow {
  const char* name;
  bool overwrite;
  // The code the copy is expected to throw; the overwrite row expects 0 together with the replaced
  // contents.
  u32 thrown;
  const char* destination;  // the destination's contents afterwards
};

void PrintTo(const OverwriteRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileSystemCopyOverwrite : public GFileSystemDeleteCopyTest,
                                 public ::testing::WithParamInterface<OverwriteRow> {};

TEST_P(GFileSystemCopyOverwrite, OntoAnExistingFile) {
  const OverwriteRow& row = GetParam();
  WriteFile("source", "new");
  WriteFile("destination", "old");
  EXPECT_THROWS_CODE(GFileSystem::Copy(Path("source"), Path("destination"), row.overwrite, false), row.thrown);
  EXPECT_EQ(row.destination, ReadFile("destination"));
  EXPECT_EQ("new", ReadFile("source"));
}

const OverwriteRow kOverwriteRows[] = {
    {"WithoutOverwriteThrowsAndKeepsIt", false, kExists, "old"},
    {"WithOverwriteReplacesIt", true, 0, "new"},
};

INSTANTIATE_TEST_SUITE_P(Table, GFileSystemCopyOverwrite, ::testing::ValuesIn(kOverwriteRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST_F(GFileSystemDeleteCopyTest, CopyKeepsTheModificationDateAndIsWritableEvenFromALockedSource) {
  WriteFile("source", "contents");
  // Access and modification times are set to a fixed whole second before the source is locked,
  // which gives a date the copy's date can be compared with.
  const timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(0, utimes(Native("source").c_str(), times));
  GDateTime sourceDate;
  GFileSystem::GetModificationDate(Path("source"), sourceDate);
  PMacFileSystem::SetWritable(Path("source"), false);
  ASSERT_TRUE(GFileSystem::IsLocked(Path("source")));

  GFileSystem::Copy(Path("source"), Path("copy"), false, false);
  EXPECT_EQ("contents", ReadFile("copy"));
  GDateTime copyDate;
  GFileSystem::GetModificationDate(Path("copy"), copyDate);
  EXPECT_EQ(0, copyDate.Compare(sourceDate)) << ::testing::PrintToString(copyDate);
  EXPECT_FALSE(GFileSystem::IsLocked(Path("copy")));
  // The owner write bit is set on the copy even though the source lacks it.
  EXPECT_NE(0u, ModeOf("copy") & 0200);
  EXPECT_TRUE(GFileSystem::IsLocked(Path("source")));
  // Restores the source's write permission before teardown.
  PMacFileSystem::SetWritable(Path("source"), true);
}

struct LinkRow {
  const char* name;
  bool resolveAliases;
  bool copyIsLink;
};

void PrintTo(const LinkRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileSystemCopyLink : public GFileSystemDeleteCopyTest, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(GFileSystemCopyLink, CopiesTheLinkOrWhatItLeadsTo) {
  const LinkRow& row = GetParam();
  WriteFile("x", "target bytes");
  WriteFile("d/keep", "x");
  fs::create_directories(Native("e"));
  // The link text is relative, and e/copy sits one level down just like d/link, so a copied link
  // with the same text still reaches x and both rows read its bytes.
  fs::create_symlink("../x", Native("d/link"));
  GFileSystem::Copy(Path("d/link"), Path("e/copy"), false, row.resolveAliases);
  EXPECT_EQ(row.copyIsLink, fs::is_symlink(Native("e/copy")));
  if (row.copyIsLink) {
    EXPECT_EQ("../x", fs::read_symlink(Native("e/copy")).string());
  }
  EXPECT_EQ("target bytes", ReadFile("e/copy"));
  EXPECT_EQ("../x", fs::read_symlink(Native("d/link")).string());
}

const LinkRow kLinkRows[] = {
    {"WithoutResolvingMakesALinkWithTheSameText", false, true},
    {"ResolvingCopiesTheTargetsContents", true, false},
};

INSTANTIATE_TEST_SUITE_P(Table, GFileSystemCopyLink, ::testing::ValuesIn(kLinkRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST_F(GFileSystemDeleteCopyTest, ResolvingFollowsALinkAtTheDestination) {
  WriteFile("source", "new");
  WriteFile("real", "old");
  fs::create_symlink("real", Native("destination"));
  // The link at the destination counts as an existing item, so without overwrite the copy throws
  // kExists; with overwrite the bytes are written to real and the link stays a link.
  EXPECT_THROWS_CODE(GFileSystem::Copy(Path("source"), Path("destination"), false, true), kExists);
  GFileSystem::Copy(Path("source"), Path("destination"), true, true);
  EXPECT_EQ("new", ReadFile("real"));
  EXPECT_TRUE(fs::is_symlink(Native("destination")));
}

TEST_F(GFileSystemDeleteCopyTest, AFolderIsCopiedWithItsContentsUnderMissingParents) {
  // The old umask is saved and put back; with 022 the missing parents are expected to be made with
  // mode 0755.
  const mode_t previous = umask(022);
  WriteFile("src/a", "a");
  WriteFile("src/sub/b", "b");
  fs::create_symlink("a", Native("src/link"));
  GFileSystem::Copy(Path("src"), Path("new/deeper/dst"), false, false);
  EXPECT_EQ((std::set<std::string>{"a", "sub", "sub/b", "link"}), ItemsIn("new/deeper/dst"));
  EXPECT_EQ("b", ReadFile("new/deeper/dst/sub/b"));
  // The link inside the folder is copied as a link with the same text, not as a copy of a.
  EXPECT_EQ("a", fs::read_symlink(Native("new/deeper/dst/link")).string());
  umask(previous);
  EXPECT_EQ(0755u, ModeOf("new/deeper"));
}

TEST_F(GFileSystemDeleteCopyTest, CopyChecksBothPaths) {
  WriteFile("source", "x");
  // The copy throws before anything is copied if either path is relative or empty.
  EXPECT_THROWS_CODE(GFileSystem::Copy(Path("source"), GPathName("rel"), false, false), kInvalidPath);
  EXPECT_THROWS_CODE(GFileSystem::Copy(GPathName(), Path("copy"), false, false), kInvalidPath);
  EXPECT_FALSE(Exists("copy"));
}

}  // namespace
