// Tests of GFileSystem: existence and kind tests through aliases, creation with set rights, permissions, dates,
// typed files, locks and deletion.
#include "core/GFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FileTestSupport.h"
#include "core/GDateTime.h"
#include "core/GFileType.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "testing/RowName.h"

namespace {

namespace fs = std::filesystem;

// Error codes the tests expect, named after the case in which each one is seen below.
constexpr u32 kInvalidPath = 40068;
constexpr u32 kNotFound = 40010;
constexpr u32 kExists = 40015;
constexpr u32 kIsDirectory = 40032;
constexpr u32 kCannotReach = 40064;
constexpr u32 kCocoaError = 40275;
constexpr u32 kNoDate = 40278;

class GFileSystemTest : public TempFolderTest {};

// Existence and kind tests ------------------------------------------------------------------------------------

struct KindRow {
  const char* name;
  std::function<void(const std::string& inRoot)> make;  // makes "item" inside the root
  // Expected answers: isFile for IsFile and IsFileNoThrow, isFolder for IsFolder and
  // IsFolderNoThrow, isAlias for IsAlias.
  bool isFile;
  bool isFolder;
  bool isAlias;
};

void PrintTo(const KindRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileSystemKinds : public TempFolderTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(GFileSystemKinds, FileFolderAndAliasTests) {
  const KindRow& row = GetParam();
  // The row builds "item" under mRoot before any query; the throwing and NoThrow forms must give
  // the same answer.
  row.make(mRoot);
  const GPathName item = Path("item");
  EXPECT_EQ(GFileSystem::IsFile(item), row.isFile);
  EXPECT_EQ(GFileSystem::IsFolder(item), row.isFolder);
  EXPECT_EQ(GFileSystem::IsFileNoThrow(item), row.isFile);
  EXPECT_EQ(GFileSystem::IsFolderNoThrow(item), row.isFolder);
  EXPECT_EQ(GFileSystem::IsAlias(item), row.isAlias);
}

// A symbolic link counts as an alias; one that cannot be followed, dangling or in a loop, counts
// as a file, and one leading to a folder as a folder.
const KindRow kKindRows[] = {
    {"Missing", [](const std::string&) {}, false, false, false},
    {"PlainFile", [](const std::string& inRoot) { std::ofstream(inRoot + "/item"); }, true, false, false},
    {"Folder", [](const std::string& inRoot) { fs::create_directory(inRoot + "/item"); }, false, true, false},
    {"DanglingLinkIsAFile", [](const std::string& inRoot) { fs::create_symlink("nowhere", inRoot + "/item"); }, true,
     false, true},
    {"LinkToAFolderIsAFolder",
     [](const std::string& inRoot) {
       fs::create_directory(inRoot + "/folder");
       fs::create_directory_symlink("folder", inRoot + "/item");
     },
     false, true, true},
    {"ChainOfLinksToAFile",
     [](const std::string& inRoot) {
       std::ofstream(inRoot + "/target");
       // middle has an absolute target and item a relative one, so the chain covers both kinds of
       // link target.
       fs::create_symlink(inRoot + "/target", inRoot + "/middle");
       fs::create_symlink("middle", inRoot + "/item");
     },
     true, false, true},
    {"LinkLoopIsABrokenAlias",
     [](const std::string& inRoot) {
       // item and other point at each other, so following them never reaches a real item.
       fs::create_symlink("other", inRoot + "/item");
       fs::create_symlink("item", inRoot + "/other");
     },
     true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, GFileSystemKinds, ::testing::ValuesIn(kKindRows), testsupport::RowName());

TEST_F(GFileSystemTest, RelativeAndEmptyPathsAreInvalid) {
  // Both a relative path and the empty one throw kInvalidPath from every throwing call, while the
  // NoThrow forms answer false instead.
  for (const char* text : {"rel/x", ""}) {
    const GPathName path(text);
    EXPECT_THROWS_CODE(GFileSystem::IsFile(path), kInvalidPath) << text;
    EXPECT_THROWS_CODE(GFileSystem::IsFolder(path), kInvalidPath) << text;
    EXPECT_THROWS_CODE(GFileSystem::CreateFile(path), kInvalidPath) << text;
    EXPECT_THROWS_CODE(GFileSystem::CreateFolder(path), kInvalidPath) << text;
    EXPECT_FALSE(GFileSystem::IsFileNoThrow(path)) << text;
    EXPECT_FALSE(GFileSystem::IsFolderNoThrow(path)) << text;
    EXPECT_FALSE(GFileSystem::DeleteFileNoThrow(path)) << text;
  }
}

TEST_F(GFileSystemTest, HiddenItemsAreThoseWhoseNameBeginsWithADot) {
  WriteFile(".hidden", "");
  WriteFile("shown", "");
  EXPECT_TRUE(GFileSystem::IsHidden(Path(".hidden")));
  // Being hidden depends only on the name: ".missing" counts although nothing of that name exists.
  EXPECT_TRUE(GFileSystem::IsHidden(Path(".missing")));
  EXPECT_FALSE(GFileSystem::IsHidden(Path("shown")));
}

// A link resolves to true with its target; a plain file gives false and target still equals the
// file's path; a broken link throws kNotFound and a missing item kCannotReach.
TEST_F(GFileSystemTest, ResolveAliasFollowsLinksAndReportsBrokenOnes) {
  WriteFile("target", "");
  fs::create_symlink("target", Native("link"));
  fs::create_symlink("nowhere", Native("broken"));
  GPathName target;
  EXPECT_TRUE(GFileSystem::ResolveAlias(Path("link"), target));
  EXPECT_EQ(Path("target"), target);
  EXPECT_FALSE(GFileSystem::ResolveAlias(Path("target"), target));
  EXPECT_EQ(Path("target"), target);
  EXPECT_THROWS_CODE(GFileSystem::ResolveAlias(Path("broken"), target), kNotFound);
  EXPECT_THROWS_CODE(GFileSystem::ResolveAlias(Path("missing"), target), kCannotReach);
}

TEST_F(GFileSystemTest, ErrorsNameThePathAsTheirContext) {
  // f is a link into a folder that does not exist, so creating through it fails with strerror's
  // ENOENT text under kCocoaError, and the message starts with f's path.
  fs::create_symlink(Native("nowhere/planted"), Native("f"));
  try {
    GFileSystem::CreateFile(Path("f"));
    FAIL() << "no exception";
  } catch (const GException& inError) {
    EXPECT_EQ(kCocoaError, inError.GetCode());
    const std::string message = Utf8(inError.GetFullMessage().ToString());
    EXPECT_EQ(Native("f") + ": " + std::strerror(ENOENT), message);
  }
}

// Creation ----------------------------------------------------------------------------------------------------

TEST_F(GFileSystemTest, CreateFileOnAnExistingFileKeepsItAndItsRights) {
  // CreateFile returns false for an existing file and changes neither its contents nor its 0640
  // rights.
  WriteFile("f", "x");
  chmod(Native("f").c_str(), 0640);
  EXPECT_FALSE(GFileSystem::CreateFile(Path("f")));
  EXPECT_EQ("x", ReadFile("f"));
  EXPECT_EQ(0640u, ModeOf("f"));
}

TEST_F(GFileSystemTest, CreateFileOnAFolderThrowsExists) {
  fs::create_directory(Native("d"));
  EXPECT_THROWS_CODE(GFileSystem::CreateFile(Path("d")), kExists);
}

// New items get the rights the umask leaves, as every program's mkdir and open give them; the owner-only ones
// get exactly the owner's rights whatever the umask.
struct UmaskRow {
  const char* name;
  // mask is set for the test; folder and file are the modes expected of the items made by
  // CreateFile, 0 where that creation is skipped.
  mode_t mask;
  mode_t folder;
  mode_t file;
};

void PrintTo(const UmaskRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileSystemCreationRights : public TempFolderTest, public ::testing::WithParamInterface<UmaskRow> {};

TEST_P(GFileSystemCreationRights, NewItemsGetWhatTheUmaskLeavesAndOwnerOnlyOnesTheOwnersRights) {
  const UmaskRow& row = GetParam();
  ScopedUmask mask(row.mask);
  // A umask that takes the owner's own rights leaves folders nobody but root could make anything in.
  if (row.folder != 0) {
    // CreateFile makes the missing folders a and a/b as well, so one call checks both folder modes
    // and the new file's mode.
    EXPECT_TRUE(GFileSystem::CreateFile(Path("a/b/f")));
    EXPECT_EQ(row.folder, ModeOf("a"));
    EXPECT_EQ(row.folder, ModeOf("a/b"));
    EXPECT_EQ(row.file, ModeOf("a/b/f"));
    EXPECT_EQ("", ReadFile("a/b/f"));
  }
  // The owner-only calls give 0700 and 0600 in every row, even under 0277, which would otherwise
  // leave 0500 and 0400.
  EXPECT_TRUE(GFileSystem::CreateOwnerOnlyFolder(Path("private")));
  EXPECT_TRUE(GFileSystem::CreateOwnerOnlyFile(Path("private/f")));
  EXPECT_EQ(0700u, ModeOf("private"));
  EXPECT_EQ(0600u, ModeOf("private/f"));
}

// Each expected mode is 0777 or 0666 with the mask's bits cleared: 0777 & ~022 is 0755 and 0666 &
// ~022 is 0644.
const UmaskRow kUmaskRows[] = {
    {"Usual", 022, 0755, 0644},
    {"None", 0, 0777, 0666},
    {"OwnerOnly", 077, 0700, 0600},
    {"EvenTheOwnersTaken", 0277, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Umasks, GFileSystemCreationRights, ::testing::ValuesIn(kUmaskRows), testsupport::RowName());

// The check before an item of an owner-only folder is used: the user's own is used (and closed to the others
// when they could use it), another user's is left exactly as it is.
TEST_F(GFileSystemTest, AnOwnItemIsUsedAndClosedToOthers) {
  WriteFile("open", "x");
  chmod(Native("open").c_str(), 0666);
  fs::create_directory(Native("folder"));
  chmod(Native("folder").c_str(), 0777);
  fs::create_symlink(Native("open"), Native("link"));
  // A missing item passes; a link to an own file passes and its target's 0666 is cut to 0600; an
  // existing own folder makes CreateOwnerOnlyFolder return false and is narrowed from 0777 to
  // 0700.
  EXPECT_NO_THROW(GFileSystem::CheckOwnItem(Path("missing")));
  EXPECT_NO_THROW(GFileSystem::CheckOwnItem(Path("link")));
  EXPECT_EQ(0600u, ModeOf("open"));
  EXPECT_FALSE(GFileSystem::CreateOwnerOnlyFolder(Path("folder")));
  EXPECT_EQ(0700u, ModeOf("folder"));
  EXPECT_EQ("x", ReadFile("open"));
}

TEST_F(GFileSystemTest, AnItemOfAnotherUserIsRefusedWithItsOwnerAndLeftAsItIs) {
  if (geteuid() != 0)
    GTEST_SKIP() << "giving an item to another user (chown) needs root";
  // A uid other than root's, given to the items so that they belong to someone other than the
  // running test.
  constexpr uid_t kOther = 65534;
  WriteFile("theirs", "x");
  chmod(Native("theirs").c_str(), 0666);
  ASSERT_EQ(0, chown(Native("theirs").c_str(), kOther, kOther));
  fs::create_symlink(Native("theirs"), Native("ours"));
  // planted is a link that itself belongs to the other user, since lchown changes the link and not
  // its target, while ours is the test's own link to their file.
  ASSERT_EQ(0, symlink(Native("open").c_str(), Native("planted").c_str()));
  ASSERT_EQ(0, lchown(Native("planted").c_str(), kOther, kOther));
  for (const char* name : {"theirs", "ours", "planted"}) {
    try {
      GFileSystem::CheckOwnItem(Path(name));
      ADD_FAILURE() << name << " was taken";
    } catch (const GException& inError) {
      EXPECT_EQ(40290u, inError.GetCode()) << name;
      const std::string message = Utf8(inError.GetFullMessage().ToString());
      // The context is the item owned by the other user: theirs when checked through the link
      // ours, the link itself for planted.
      const std::string path = Native(std::string(name) == "planted" ? "planted" : "theirs");
      // The item that belongs to the other user is the context (the other user is named in the text).
      EXPECT_EQ(0u, message.find(path + ": ")) << message;
    }
  }
  // The refused file keeps its 0666 rights and its contents.
  EXPECT_EQ(0666u, ModeOf("theirs"));
  EXPECT_EQ("x", ReadFile("theirs"));
}

TEST_F(GFileSystemTest, AnOwnerOnlyFolderThatCannotBeWrittenIsRefusedWithTheReason) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root may write whatever the rights say";
  fs::create_directory(Native("closed"));
  // 0500 leaves the owner no write; both the folder itself and a new item inside it are refused
  // with 40295.
  chmod(Native("closed").c_str(), 0500);
  EXPECT_THROWS_CODE(GFileSystem::CreateOwnerOnlyFolder(Path("closed")), 40295u);
  EXPECT_THROWS_CODE(GFileSystem::CreateOwnerOnlyFolder(Path("closed/sub")), 40295u);
  chmod(Native("closed").c_str(), 0700);
}

TEST_F(GFileSystemTest, CreateFileNeverCreatesThroughALink) {
  fs::create_directory(Native("elsewhere"));
  fs::create_symlink(Native("elsewhere/planted"), Native("f"));
  // f is a link to a missing name inside an existing folder; CreateFile throws instead of making
  // the link's target, and nothing appears at elsewhere/planted.
  EXPECT_THROWS_CODE(GFileSystem::CreateFile(Path("f")), kCocoaError);
  EXPECT_FALSE(fs::exists(Native("elsewhere/planted")));
}

TEST_F(GFileSystemTest, CreateFileInAFolderAliasCreatesInItsTarget) {
  fs::create_directory(Native("real"));
  fs::create_directory_symlink("real", Native("alias"));
  // A link used as a parent folder is followed, so the new file lands in real.
  EXPECT_TRUE(GFileSystem::CreateFile(Path("alias/f")));
  EXPECT_TRUE(fs::is_regular_file(Native("real/f")));
}

TEST_F(GFileSystemTest, CreateFolderMakesMissingParentsAndKeepsTheRightsOfExistingOnes) {
  // Under umask 022 the new folders get 0755 while the existing a keeps its 0750; a second call
  // for a returns false.
  ScopedUmask mask(022);
  fs::create_directory(Native("a"));
  chmod(Native("a").c_str(), 0750);
  EXPECT_TRUE(GFileSystem::CreateFolder(Path("a/b/c")));
  EXPECT_EQ(0750u, ModeOf("a")) << "an existing parent is only used";
  EXPECT_EQ(0755u, ModeOf("a/b"));
  EXPECT_EQ(0755u, ModeOf("a/b/c"));
  EXPECT_FALSE(GFileSystem::CreateFolder(Path("a")));
  EXPECT_EQ(0750u, ModeOf("a"));
}

// A doubled separator leaves a parent that ends in "/" ("a//b" has "a/"): it names the folder a, made as any
// missing parent is.
TEST_F(GFileSystemTest, CreateFolderAndCreateFileMakeTheFoldersOfAPathWithDoubledSeparators) {
  EXPECT_TRUE(GFileSystem::CreateFolder(Path("a//b")));
  EXPECT_TRUE(fs::is_directory(Native("a/b")));
  // Runs of two or three separators are treated like one.
  EXPECT_TRUE(GFileSystem::CreateFile(Path("c//d///e")));
  EXPECT_TRUE(fs::is_regular_file(Native("c/d/e")));
  EXPECT_FALSE(GFileSystem::CreateFolder(Path("a//b")));
}

TEST_F(GFileSystemTest, CreateFolderOfTheRootDoesNothing) {
  // The root's mode is read before and after, showing CreateFolder changed nothing while returning
  // false.
  struct stat before {
  }, after{};
  ASSERT_EQ(0, stat("/", &before));
  EXPECT_FALSE(GFileSystem::CreateFolder(GPathName("/")));
  ASSERT_EQ(0, stat("/", &after));
  EXPECT_EQ(before.st_mode, after.st_mode);
}

TEST_F(GFileSystemTest, CreateFolderOnAFileThrowsExists) {
  WriteFile("f", "x");
  EXPECT_THROWS_CODE(GFileSystem::CreateFolder(Path("f")), kExists);
  // A file used as a parent also gives kExists, and the file is left as it was.
  EXPECT_THROWS_CODE(GFileSystem::CreateFolder(Path("f/sub")), kExists);
  EXPECT_EQ("x", ReadFile("f"));
}

TEST_F(GFileSystemTest, CreateTypedFileTakesTheTypesExtension) {
  // The type's extension "tmp" replaces ".foo" in the path, which the call updates; a null type
  // leaves the name as it was.
  const GFileType temporary(7006, GString("tmp"), "????", "TEXT", 9);
  GPathName path = Path("a_1.foo");
  EXPECT_TRUE(GFileSystem::CreateTypedFile(path, &temporary, true));
  EXPECT_EQ(Path("a_1.tmp"), path);
  EXPECT_TRUE(fs::is_regular_file(Native("a_1.tmp")));
  GPathName untyped = Path("plain.foo");
  EXPECT_TRUE(GFileSystem::CreateTypedFile(untyped, nullptr, true));
  EXPECT_EQ(Path("plain.foo"), untyped);
}

// Permissions -------------------------------------------------------------------------------------------------

TEST_F(GFileSystemTest, GetPermissionsReadsEachClassesBits) {
  WriteFile("f", "");
  chmod(Native("f").c_str(), 0754);
  struct Expected {
    u32 classes;
    bool read, write, execute;
  };
  // With mode 0754, class 1 reads the owner's rwx, 2 the group's r-x and 4 the others' r--; the
  // combined value 3 and the unknown 16 answer false to all three.
  const Expected rows[] = {{1, true, true, true},
                           {2, true, false, true},
                           {4, true, false, false},
                           {3, false, false, false},
                           {16, false, false, false}};
  for (const Expected& row : rows) {
    // Each flag starts as the opposite of its expected value, so a call that leaves it untouched
    // fails the check.
    bool read = !row.read, write = !row.write, execute = !row.execute;
    GFileSystem::GetPermissions(Path("f"), row.classes, &read, &write, &execute);
    EXPECT_EQ(row.read, read) << row.classes;
    EXPECT_EQ(row.write, write) << row.classes;
    EXPECT_EQ(row.execute, execute) << row.classes;
  }
  // Null pointers stand for answers the caller does not want.
  GFileSystem::GetPermissions(Path("f"), 1, nullptr, nullptr, nullptr);
}

TEST_F(GFileSystemTest, GetPermissionsOfTheCurrentProcessFollowsItsAccess) {
  WriteFile("f", "");
  chmod(Native("f").c_str(), 0644);
  bool read = false, write = false, execute = true;
  // Class 8 asks about the current process: for a 0644 file it made, that is read and write
  // without execute.
  GFileSystem::GetPermissions(Path("f"), 8, &read, &write, &execute);
  EXPECT_TRUE(read);
  EXPECT_TRUE(write);
  EXPECT_FALSE(execute);
}

TEST_F(GFileSystemTest, SetPermissionsOfTheCurrentProcessChangesOnlyItsOwnClass) {
  WriteFile("f", "");
  chmod(Native("f").c_str(), 04000 | 0555);
  // For the process that owns the file, class 8 changes only the owner's digit, 5 to 6, keeping
  // 04000; class 6 then sets group and others to execute only, giving 0611.
  GFileSystem::SetPermissions(Path("f"), 8, true, true, false);
  EXPECT_EQ(04000u | 0655u, ModeOf("f"));
  GFileSystem::SetPermissions(Path("f"), 6, false, false, true);
  EXPECT_EQ(04000u | 0611u, ModeOf("f"));
}

TEST_F(GFileSystemTest, SetPermissionsActsOnTheTargetOfAnAlias) {
  WriteFile("f", "");
  chmod(Native("f").c_str(), 0600);
  fs::create_symlink("f", Native("link"));
  // Class 7 sets read only for owner, group and others on the link's target: 0600 becomes 0444.
  GFileSystem::SetPermissions(Path("link"), 7, true, false, false);
  EXPECT_EQ(0444u, ModeOf("f"));
}

TEST_F(GFileSystemTest, GroupMembershipCountsForTheCurrentProcess) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root may read and write whatever the rights say";
  WriteFile("f", "");
  // 0060 grants the group but not the owner; the process owns the file, so the owner's class
  // decides and read stays false even if it belongs to the group.
  chmod(Native("f").c_str(), 0060);
  bool read = false, write = false;
  GFileSystem::GetPermissions(Path("f"), 8, &read, &write, nullptr);
  EXPECT_FALSE(read) << "the owner's own class has no rights";
  chmod(Native("f").c_str(), 0600);
  GFileSystem::GetPermissions(Path("f"), 8, &read, &write, nullptr);
  EXPECT_TRUE(read);
  EXPECT_TRUE(write);
}

// Dates -------------------------------------------------------------------------------------------------------

TEST_F(GFileSystemTest, ModificationDateIsTheContentsTimeInUTC) {
  WriteFile("f", "");
  const timespec times[2] = {{1000000000, 0}, {1616898600, 0}};  // 2021-03-28 02:30:00 UTC
  // The second timespec is the modification time and the first the access time; flag 0 is fine as
  // f is a plain file.
  ASSERT_EQ(0, utimensat(AT_FDCWD, Native("f").c_str(), times, 0));
  GDateTime date;
  GFileSystem::GetModificationDate(Path("f"), date);
  EXPECT_EQ(0, date.Compare(GDateTime(28, 3, 2021, 2, 30, 0, true))) << ::testing::PrintToString(date);
  fs::create_symlink("f", Native("link"));
  GDateTime throughAlias;
  GFileSystem::GetModificationDate(Path("link"), throughAlias);
  // The date read through the link equals the one read from the file itself.
  EXPECT_EQ(0, throughAlias.Compare(date));
}

TEST_F(GFileSystemTest, CreationDateIsNotLaterThanNow) {
  GDateTime before(true);
  // The lower bound is a minute before now with the seconds cleared, so a creation time anywhere
  // in the current minute passes.
  before.Set(before.GetDay(), before.GetMonth(), before.GetYear(), before.GetHour(), before.GetMinute() - 1, 0, true);
  WriteFile("f", "");
  GDateTime created;
  GFileSystem::GetCreationDate(Path("f"), created);
  EXPECT_GE(created.Compare(before), 0) << ::testing::PrintToString(created);
  EXPECT_LE(created.Compare(GDateTime(true)), 0) << ::testing::PrintToString(created);
}

TEST_F(GFileSystemTest, DatesOfAMissingItemThrow) {
  GDateTime date;
  // Both dates of an item that does not exist throw kNoDate.
  EXPECT_THROWS_CODE(GFileSystem::GetCreationDate(Path("missing"), date), kNoDate);
  EXPECT_THROWS_CODE(GFileSystem::GetModificationDate(Path("missing"), date), kNoDate);
}

// Locks and deletion ------------------------------------------------------------------------------------------

TEST_F(GFileSystemTest, IsLockedWhileAnotherProcessHoldsALock) {
  WriteFile("f", "x");
  EXPECT_FALSE(GFileSystem::IsLocked(Path("f")));
  // IsLocked reports a shared lock as well as an exclusive one held by the child, and false again
  // once each child has been released.
  for (bool exclusive : {false, true}) {
    ChildLockHolder child(Native("f"), exclusive);
    ASSERT_TRUE(child.IsLocked());
    EXPECT_TRUE(GFileSystem::IsLocked(Path("f"))) << exclusive;
  }
  EXPECT_FALSE(GFileSystem::IsLocked(Path("f")));
}

// Containment -------------------------------------------------------------------------------------------------

struct InsideRow {
  const char* name;
  const char* item;    // native bytes, relative to the test folder ("" for the empty path, "/" for the root)
  const char* folder;  // the same
  bool inside;
};

void PrintTo(const InsideRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// In the test folder: box/file, box/sub/deep, box/out -> ../outside, box/broken -> /nowhere, box/near -> sub,
// boxlink -> box, boxer/f, outside/f, a/ and a<FF>b/x (a name that does not decode as UTF-8).
class GFileSystemInside : public TempFolderTest, public ::testing::WithParamInterface<InsideRow> {
protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The literal is split after \xFF because a hex escape takes every hex digit that follows, and
    // "b" is one.
    for (const char* folder : {"box/sub", "boxer", "outside", "a",
                               "a\xFF"
                               "b"})
      fs::create_directories(Native(folder));
    for (const char* file : {"box/file", "box/sub/deep", "boxer/f", "outside/f",
                             "a\xFF"
                             "b/x"})
      WriteFile(file, "x");
    // out leaves box through .., near stays inside it, broken has an absolute target that does not
    // exist, and boxlink names box from outside.
    fs::create_directory_symlink("../outside", Native("box/out"));
    fs::create_symlink("/nowhere/at/all", Native("box/broken"));
    fs::create_directory_symlink("sub", Native("box/near"));
    fs::create_directory_symlink("box", Native("boxlink"));
  }

  // A path of native bytes, read as the file system's UTF-8 names are.
  GPathName Raw(const std::string& inRelative) const {
    // The empty path and absolute texts such as "/" are used as given; any other text is first
    // placed under the test folder; both are then decoded as UTF-8.
    if (inRelative.empty() || inRelative[0] == '/')
      return GPathName(GString(GBuffer(inRelative.c_str()), GUTF8Encoding::GetInstance(), true));
    return GPathName(GString(GBuffer(Native(inRelative).c_str()), GUTF8Encoding::GetInstance(), true));
  }
};

TEST_P(GFileSystemInside, ComparesNativeBytesAfterResolvingLinks) {
  const InsideRow& row = GetParam();
  EXPECT_EQ(GFileSystem::IsInsideFolder(Raw(row.item), Raw(row.folder)), row.inside);
}

// Containment is strict and judged after following links: the folder itself and its parent are not
// inside, boxer shares box's first bytes without being inside, a missing name counts by where its
// folder leads, and a broken link is never inside.
const InsideRow kInsideRows[] = {
    {"FileInside", "box/file", "box", true},
    {"DeepInside", "box/sub/deep", "box", true},
    {"MissingItemInside", "box/new/name", "box", true},
    {"FolderItselfIsNotInside", "box", "box", false},
    {"ParentIsNotInside", "box/..", "box", false},
    {"EmptyPathIsNotInside", "", "box", false},
    {"SiblingWithTheSamePrefix", "boxer/f", "box", false},
    {"OtherCaseIsAnotherName", "BOX/file", "box", false},
    {"LinkLeadingOut", "box/out/f", "box", false},
    {"LinkLeadingOutItself", "box/out", "box", false},
    {"MissingItemBehindALinkLeadingOut", "box/out/new", "box", false},
    {"BrokenLinkLeadsNobodyKnowsWhere", "box/broken", "box", false},
    {"LinkStayingInside", "box/near/deep", "box", true},
    {"ItemThroughALinkToTheFolder", "boxlink/file", "box", true},
    {"FolderGivenAsALink", "box/file", "boxlink", true},
    {"UndecodableNameIsNotItsDecodedPrefix",
     "a\xFF"
     "b/x",
     "a", false},
    {"EverythingIsInsideTheRoot", "box/file", "/", true},
    {"MissingFolder", "box/file", "nofolder", false},
    {"FileAsFolder", "box/file", "box/file", false},
    {"RootIsNotInside", "/", "box", false},
};

// Here the row's own name becomes the test's name directly, without RowName.
INSTANTIATE_TEST_SUITE_P(Table, GFileSystemInside, ::testing::ValuesIn(kInsideRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// The equality of paths works on decoded text, which stops at the first byte that does not decode: such a
// path equals its prefix, and only the native bytes tell them apart.
TEST_F(GFileSystemTest, PathsThatEqualAsTextCanStillLieApart) {
  const GPathName undecodable(GString(GBuffer("/tmp/a\xFF"
                                              "b"),
                                      GUTF8Encoding::GetInstance(), true));
  // Decoding stops at \xFF, so the decoded text is "/tmp/a" and the two paths compare equal.
  EXPECT_TRUE(undecodable == GPathName("/tmp/a"));
  // IsInsideFolder still tells a\xFFb apart from a by their native bytes.
  EXPECT_FALSE(GFileSystem::IsInsideFolder(Path("a\xFF"
                                                "b/x"),
                                           Path("a")));
}

// DeleteFile removes a file and a dangling link itself, returns false for an item already gone and
// throws kIsDirectory for a folder, which stays; DeleteFileNoThrow answers false for it.
TEST_F(GFileSystemTest, DeleteFileRemovesFilesAndAliasesOnly) {
  WriteFile("f", "");
  fs::create_symlink("nowhere", Native("broken"));
  fs::create_directory(Native("d"));
  EXPECT_TRUE(GFileSystem::DeleteFile(Path("f")));
  EXPECT_FALSE(fs::exists(Native("f")));
  EXPECT_TRUE(GFileSystem::DeleteFile(Path("broken")));
  EXPECT_FALSE(fs::is_symlink(Native("broken")));
  EXPECT_FALSE(GFileSystem::DeleteFile(Path("f")));
  EXPECT_THROWS_CODE(GFileSystem::DeleteFile(Path("d")), kIsDirectory);
  EXPECT_TRUE(fs::is_directory(Native("d")));
  EXPECT_FALSE(GFileSystem::DeleteFileNoThrow(Path("d")));
}

}  // namespace
