// Tests of deleting and walking trees where the tree changes or resists meanwhile: a folder swapped for a link
// while its items are deleted, trees deeper than the descriptors a process may open, and an item that cannot
// be removed.
#include "core/GFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/GFileSystemIterator.h"
#include "files/FileTestSupport.h"
#include "testing/TestText.h"

namespace {

namespace fs = std::filesystem;

constexpr u32 kAllKinds = 0xFFFFFFFFu;
constexpr u32 kFoldersAndHidden = 10;
constexpr u32 kNoAccess = 40064;

class GFileSystemTreeSafetyTest : public TempFolderTest {
protected:
  void MakeFiles(const std::string& inFolder, int inCount, const std::string& inContents) const {
    for (int index = 0; index < inCount; ++index)
      WriteFile(inFolder + "/f" + std::to_string(index), inContents);
  }

  // The number of items below inRelative, links not followed.
  int CountItems(const std::string& inRelative) const {
    int count = 0;
    for (auto it = fs::recursive_directory_iterator(Native(inRelative)); it != fs::recursive_directory_iterator();
         ++it)
      ++count;
    return count;
  }

  // A chain of inDepth folders "d" below inRelative, each holding a file "f"; its deepest folder's path.
  std::string MakeDeepTree(const std::string& inRelative, int inDepth) const {
    std::string path = inRelative;
    for (int level = 0; level < inDepth; ++level) {
      path += "/d";
      WriteFile(path + "/f", "x");
    }
    return path;
  }
};

// The soft limit of open files lowered for the scope of a test.
class FileLimit {
public:
  explicit FileLimit(rlim_t inSoft) {
    getrlimit(RLIMIT_NOFILE, &mOld);
    rlimit lowered = mOld;
    lowered.rlim_cur = inSoft;
    mSet = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~FileLimit() { setrlimit(RLIMIT_NOFILE, &mOld); }
  bool IsSet() const { return mSet; }

private:
  rlimit mOld{};
  bool mSet = false;
};

// Deleting ----------------------------------------------------------------------------------------------------

// As soon as the first item of T/sub is deleted, T/sub is moved away and a link to "outside" (whose files have
// the same names) takes its place. A deletion that kept going by path would go through the link.
TEST_F(GFileSystemTreeSafetyTest, AFolderSwappedForALinkMeanwhileNeverLeadsTheDeletionOutOfTheTree) {
  constexpr int kFiles = 1000;
  MakeFiles("T/sub", kFiles, "x");
  MakeFiles("outside", kFiles, "keep me");
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, Native("T/sub").c_str(), IN_DELETE), 0);
  bool swapped = false;
  std::thread swapper([&] {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 20000) != 1)
      return;
    swapped = rename(Native("T/sub").c_str(), Native("moved").c_str()) == 0 &&
              symlink(Native("outside").c_str(), Native("T/sub").c_str()) == 0;
  });
  GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden);
  swapper.join();
  close(watch);
  ASSERT_TRUE(swapped);
  EXPECT_EQ(kFiles, CountItems("outside"));
  EXPECT_EQ("keep me", ReadFile("outside/f0"));
  EXPECT_EQ("keep me", ReadFile("outside/f" + std::to_string(kFiles - 1)));
  // The link that came in meanwhile is left, and so is the tree that holds it.
  EXPECT_TRUE(fs::is_symlink(Native("T/sub")));
}

TEST_F(GFileSystemTreeSafetyTest, ATreeDeeperThanTheOpenFilesLimitIsDeletedWhole) {
  MakeDeepTree("T", 150);
  WriteFile("T/d/.DS_Store", "x");
  FileLimit limit(48);
  ASSERT_TRUE(limit.IsSet());
  EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden));
  EXPECT_FALSE(Exists("T"));
}

TEST_F(GFileSystemTreeSafetyTest, KindsStillHoldDeepDownWhenDescriptorsRunShort) {
  const std::string deepest = MakeDeepTree("T", 120);
  WriteFile(deepest + "/.keep", "x");
  {
    FileLimit limit(48);
    ASSERT_TRUE(limit.IsSet());
    // Visible files go; the hidden one keeps every folder above it.
    EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), 7, kFoldersAndHidden));
  }
  EXPECT_EQ(120 + 1, CountItems("T"));
  EXPECT_TRUE(Exists(deepest + "/.keep"));
}

// Deep in a tree whose folders must give back their descriptors, T/.../sub is moved out of the tree as soon as
// its first file is deleted: its ".." no longer leads back to the folder it was listed in, but the rest of the
// tree is still deleted whole.
TEST_F(GFileSystemTreeSafetyTest, AFolderMovedOutOfADeepTreeMeanwhileLeavesTheRestDeleted) {
  const std::string deepest = MakeDeepTree("T", 30);
  MakeFiles(deepest + "/sub", 200, "x");
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, Native(deepest + "/sub").c_str(), IN_DELETE), 0);
  bool moved = false;
  std::thread mover([&] {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 20000) == 1)
      moved = rename(Native(deepest + "/sub").c_str(), Native("moved").c_str()) == 0;
  });
  {
    FileLimit limit(48);
    ASSERT_TRUE(limit.IsSet());
    EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden));
  }
  mover.join();
  close(watch);
  ASSERT_TRUE(moved);
  EXPECT_FALSE(Exists("T"));
}

// An item that the system refuses to remove (the file system's immutable flag) stops the deletion with 40064;
// it is left with its contents, and so is every folder that holds it.
TEST_F(GFileSystemTreeSafetyTest, AnItemThatCannotBeRemovedStopsTheDeletionAndIsKept) {
  WriteFile("T/sub/blocked", "still here");
  WriteFile("T/sub/other", "x");
  const int fd = open(Native("T/sub/blocked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  struct Unlock {
    int fd;
    int flags;
    ~Unlock() {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
      close(fd);
    }
  } unlock{fd, flags};
  if (!immutable)
    GTEST_SKIP() << "the file system or the process cannot make a file immutable";
  EXPECT_THROWS_CODE(GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden), kNoAccess);
  EXPECT_EQ("still here", ReadFile("T/sub/blocked"));
  // Asked again, the deletion stops at the same item.
  EXPECT_FALSE(GFileSystem::DeleteFolderNoThrow(Path("T"), kAllKinds, kFoldersAndHidden));
  EXPECT_EQ("still here", ReadFile("T/sub/blocked"));
}

// Walking -----------------------------------------------------------------------------------------------------

// While the walk is inside one of two folders, the other is swapped for a link to "outside": when the walk
// comes to it, it is not entered.
TEST_F(GFileSystemTreeSafetyTest, AWalkDoesNotEnterAFolderSwappedForALinkAfterTheListing) {
  WriteFile("T/a/x", "x");
  WriteFile("T/b/x", "x");
  WriteFile("outside/secret", "x");
  std::vector<std::string> walked;
  bool swapped = false;
  for (GFileSystemIterator it(Path("T"), kAllKinds, kFoldersAndHidden); it != GFileSystemIterator::kEnd; ++it) {
    const std::string path = Utf8(it.GetCurrent()->GetNativePath());
    walked.push_back(path);
    if (!swapped && path.size() > 2 && path.compare(path.size() - 2, 2, "/x") == 0) {
      const std::string other = path == Native("T/a/x") ? "T/b" : "T/a";
      swapped = rename(Native(other).c_str(), Native("moved").c_str()) == 0 &&
                symlink(Native("outside").c_str(), Native(other).c_str()) == 0;
    }
  }
  ASSERT_TRUE(swapped);
  EXPECT_EQ(3u, walked.size()) << ::testing::PrintToString(walked);
  for (const std::string& path : walked)
    EXPECT_EQ(std::string::npos, path.find("secret")) << path;
}

TEST_F(GFileSystemTreeSafetyTest, AWalkDeeperThanTheOpenFilesLimitReturnsEveryItem) {
  MakeDeepTree("T", 150);
  int count = 0;
  {
    FileLimit limit(48);
    ASSERT_TRUE(limit.IsSet());
    for (GFileSystemIterator it(Path("T"), kAllKinds, kFoldersAndHidden); it != GFileSystemIterator::kEnd; ++it)
      ++count;
  }
  EXPECT_EQ(300, count);
}

}  // namespace
