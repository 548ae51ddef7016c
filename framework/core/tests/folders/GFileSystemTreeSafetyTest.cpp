// Tests of deleting and walking trees where the tree changes or resists meanwhile: a folder swapped for a link
// or moved away while it is being emptied, trees deeper than the descriptors a process may open, and an item
// that cannot be removed.
#include "core/GFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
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
    for (auto it = fs::recursive_directory_iterator(Native(inRelative)); it != fs::recursive_directory_iterator(); ++it)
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

// Holds every open of one folder until the hold's thread has answered it (the kernel's open permission events),
// and runs an action while the first open waits: the opener gets its descriptor only after the action, so the
// folder changes at a known point of what the opener does, never too late. Needs the right to administer the
// system; IsSet() says whether the hold stands.
class FirstOpenHold {
public:
  FirstOpenHold(const std::string& inFolder, std::function<void()> inAction) : mAction(std::move(inAction)) {
    mFD = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (mFD < 0)
      return;
    if (fanotify_mark(mFD, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD, inFolder.c_str()) != 0) {
      close(mFD);
      mFD = -1;
      return;
    }
    mThread = std::thread([this] { Answer(); });
  }
  // Stops answering; opens still waiting are let through as the descriptor closes.
  ~FirstOpenHold() {
    mStop = true;
    if (mThread.joinable())
      mThread.join();
    if (mFD >= 0)
      close(mFD);
  }
  FirstOpenHold(const FirstOpenHold&) = delete;
  FirstOpenHold& operator=(const FirstOpenHold&) = delete;

  bool IsSet() const { return mFD >= 0; }
  // Whether the action ran, read after the opener is done.
  bool HasRun() const { return mRun; }

private:
  void Answer() {
    while (!mStop) {
      pollfd ready{mFD, POLLIN, 0};
      if (poll(&ready, 1, 20) != 1)
        continue;
      alignas(fanotify_event_metadata) char events[4096];
      const ssize_t length = read(mFD, events, sizeof events);
      if (length <= 0)
        continue;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(events);
      for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        if (!mRun && (event->mask & FAN_OPEN_PERM)) {
          mAction();
          mRun = true;
        }
        const fanotify_response allow{event->fd, FAN_ALLOW};
        (void)!write(mFD, &allow, sizeof allow);
        if (event->fd >= 0)
          close(event->fd);
      }
    }
  }

  std::function<void()> mAction;
  int mFD = -1;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mRun{false};
  std::thread mThread;
};

// Deleting ----------------------------------------------------------------------------------------------------

// When the deletion opens T/sub, T/sub is moved away and a link to "outside" (whose files have the same names)
// takes its place before the deletion gets the folder's descriptor. A deletion that went on by path would go
// through the link.
TEST_F(GFileSystemTreeSafetyTest, AFolderSwappedForALinkMeanwhileNeverLeadsTheDeletionOutOfTheTree) {
  constexpr int kFiles = 100;
  MakeFiles("T/sub", kFiles, "x");
  MakeFiles("outside", kFiles, "keep me");
  bool swapped = false;
  {
    FirstOpenHold hold(Native("T/sub"), [&] {
      swapped = rename(Native("T/sub").c_str(), Native("moved").c_str()) == 0 &&
                symlink(Native("outside").c_str(), Native("T/sub").c_str()) == 0;
    });
    if (!hold.IsSet())
      GTEST_SKIP() << "open permission events need the right to administer the system";
    GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden);
    ASSERT_TRUE(hold.HasRun());
  }
  ASSERT_TRUE(swapped);
  EXPECT_EQ(kFiles, CountItems("outside"));
  EXPECT_EQ("keep me", ReadFile("outside/f0"));
  EXPECT_EQ("keep me", ReadFile("outside/f" + std::to_string(kFiles - 1)));
  // The folder that was opened is the one emptied.
  EXPECT_EQ(0, CountItems("moved"));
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

// Deep in a tree whose folders must give back their descriptors, T/.../sub is moved out of the tree as the
// deletion opens it: its ".." no longer leads back to the folder it was listed in, but the rest of the tree is
// still deleted whole.
TEST_F(GFileSystemTreeSafetyTest, AFolderMovedOutOfADeepTreeMeanwhileLeavesTheRestDeleted) {
  const std::string deepest = MakeDeepTree("T", 30);
  MakeFiles(deepest + "/sub", 20, "x");
  bool moved = false;
  {
    FirstOpenHold hold(Native(deepest + "/sub"),
                       [&] { moved = rename(Native(deepest + "/sub").c_str(), Native("moved").c_str()) == 0; });
    if (!hold.IsSet())
      GTEST_SKIP() << "open permission events need the right to administer the system";
    FileLimit limit(48);
    ASSERT_TRUE(limit.IsSet());
    EXPECT_TRUE(GFileSystem::DeleteFolder(Path("T"), kAllKinds, kFoldersAndHidden));
    ASSERT_TRUE(hold.HasRun());
  }
  ASSERT_TRUE(moved);
  EXPECT_FALSE(Exists("T"));
  EXPECT_EQ(0, CountItems("moved"));
}

// An item that the system refuses to remove (the file system's immutable flag) stops the deletion with 40064;
// it is left with its contents, and so is every folder that holds it.
TEST_F(GFileSystemTreeSafetyTest, AnItemThatCannotBeRemovedStopsTheDeletionAndIsKept) {
  WriteFile("T/sub/blocked", "still here");
  WriteFile("T/sub/other", "x");
  const int fd = open(Native("T/sub/blocked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool immutable =
      ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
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
