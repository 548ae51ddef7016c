// Lock files between this process and forked children.
#include "core/GLockFile.h"

#include <poll.h>

#include <functional>
#include <memory>

#include "FolderTestSupport.h"
#include "core/GException.h"
#include "core/GLockFileGuard.h"
#include "testing/ChildProcess.h"

namespace {

// A forked child that reports single bytes through a pipe and is reaped (killed when still running) at the end.
class Child {
public:
  explicit Child(const std::function<void(int)>& inBody) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    mChild = std::make_unique<testsupport::ChildProcess>([&] {
      close(fds[0]);
      inBody(fds[1]);
      return 0;
    });
    close(fds[1]);
    mRead = fds[0];
  }
  ~Child() {
    mChild.reset();
    close(mRead);
  }
  // The next byte, or 0 when none comes within inMilliseconds.
  char Read(int inMilliseconds) const {
    pollfd entry{mRead, POLLIN, 0};
    char byte = 0;
    if (poll(&entry, 1, inMilliseconds) == 1 && read(mRead, &byte, 1) == 1)
      return byte;
    return 0;
  }

private:
  std::unique_ptr<testsupport::ChildProcess> mChild;
  int mRead = -1;
};

void Report(int inFD, char inByte) { (void)!write(inFD, &inByte, 1); }

constexpr int kLimit = 10000;

class GLockFileTest : public FolderTest {
protected:
  void SetUp() override {
    FolderTest::SetUp();
    mLock = Path("data.prefslock");
  }
  // Whether a child gets the lock in inMode without waiting.
  char ChildTries(i32 inMode) const {
    const GPathName lock = mLock;
    Child child([&](int inFD) {
      GLockFileGuard guard(lock, inMode, false);
      Report(inFD, guard.IsLocked() ? 'y' : 'n');
    });
    return child.Read(kLimit);
  }

  GPathName mLock;
};

TEST_F(GLockFileTest, SharedGuardMakesAnEmptyLockFileThatOthersShare) {
  {
    GLockFileGuard guard(mLock, GLockFile::kShared, false);
    ASSERT_TRUE(guard.IsLocked());
    struct stat info {};
    ASSERT_EQ(stat(Native("data.prefslock").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "nobody else may hold the lock of a user's file";
    EXPECT_EQ(ChildTries(GLockFile::kShared), 'y');
    EXPECT_EQ(ChildTries(GLockFile::kExclusive), 'n');
  }
  EXPECT_TRUE(Exists("data.prefslock"));
  EXPECT_EQ(ChildTries(GLockFile::kExclusive), 'y');
}

TEST_F(GLockFileTest, ExclusiveLockMakesAWaitingGuardWaitUntilItIsReleased) {
  GLockFile lock(mLock);
  ASSERT_TRUE(lock.Lock(GLockFile::kExclusive));
  EXPECT_EQ(ChildTries(GLockFile::kShared), 'n');

  const GPathName path = mLock;
  Child waiter([&](int inFD) {
    Report(inFD, 's');
    GLockFileGuard guard(path, GLockFile::kShared, true);
    Report(inFD, guard.IsLocked() ? 'y' : 'n');
  });
  ASSERT_EQ(waiter.Read(kLimit), 's');
  // Still held: the waiter must not get it within a few retries.
  EXPECT_EQ(waiter.Read(500), 0);
  lock.Unlock();
  EXPECT_EQ(waiter.Read(kLimit), 'y');
  EXPECT_TRUE(Exists("data.prefslock"));
}

TEST_F(GLockFileTest, ModesAreHeldOneAtATime) {
  GLockFile lock(mLock);
  EXPECT_FALSE(lock.IsLocked(GLockFile::kShared));
  ASSERT_TRUE(lock.Lock(GLockFile::kExclusive));
  EXPECT_TRUE(lock.IsLocked(GLockFile::kShared));  // an exclusive lock satisfies a reader
  EXPECT_FALSE(lock.Lock(GLockFile::kShared));
  EXPECT_TRUE(lock.IsLocked(GLockFile::kExclusive));
  lock.Unlock();
  EXPECT_FALSE(lock.IsLocked(GLockFile::kShared));
  ASSERT_TRUE(lock.Lock(GLockFile::kShared));
  EXPECT_FALSE(lock.IsLocked(GLockFile::kExclusive));
  EXPECT_FALSE(lock.Lock(GLockFile::kExclusive));
  // A process never conflicts with itself: a second guard of this process gets the lock too.
  GLockFileGuard guard(mLock, GLockFile::kShared, false);
  EXPECT_TRUE(guard.IsLocked());
}

TEST_F(GLockFileTest, UnknownModeHoldsNothing) {
  GLockFile lock(mLock);
  EXPECT_FALSE(lock.Lock(3));
  EXPECT_TRUE(lock.Lock(GLockFile::kExclusive));
}

TEST_F(GLockFileTest, LockFileThatCannotBeMadeOrLockedThrows) {
  MakeFolder("folder.prefslock");
  GLockFile onFolder(Path("folder.prefslock"));
  // Making the lock file fails, and that error passes out.
  EXPECT_THROWS_CODE(onFolder.Lock(GLockFile::kShared), 40015u) << "a folder in the lock file's place was locked";
  GLockFile relative(GPathName("relative.lock"));
  EXPECT_THROWS_CODE(relative.Lock(GLockFile::kShared), 40068u) << "a relative lock file was made";
}

}  // namespace
