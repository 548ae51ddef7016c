// Fixtures of the file tests: a fresh temporary folder per test with the encodings that path texts need, the
// process's umask for a scope, and a child process that holds a record lock on a file.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/EncodingFixtures.h"
#include "testing/TemporaryFolderTest.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"

using namespace testsupport;

// A fresh folder under /tmp for each test, removed afterwards with everything in it; the encodings are installed
// for the suite.
using TempFolderTest = EncodingSuite<TemporaryFolderTest>;

// Sets the process's umask for the guard's lifetime.
class ScopedUmask {
public:
  explicit ScopedUmask(mode_t inMask) : mPrevious(umask(inMask)) {}
  ~ScopedUmask() { umask(mPrevious); }

private:
  mode_t mPrevious;
};

// A forked child that holds a classic whole-file record lock (shared or exclusive) on a file until the holder
// is destroyed. The child gives up by itself after 20 seconds, so that no test can leave it behind.
class ChildLockHolder {
public:
  ChildLockHolder(const std::string& inPath, bool inExclusive) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0)
      return;
    mChild = std::make_unique<ChildProcess>([&] {
      close(ready[0]);
      close(release[1]);
      const int fd = open(inPath.c_str(), inExclusive ? O_RDWR : O_RDONLY);
      flock lock{};
      lock.l_type = inExclusive ? F_WRLCK : F_RDLCK;
      lock.l_whence = SEEK_SET;
      const char status = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'L' : 'E';
      (void)!write(ready[1], &status, 1);
      pollfd wait{release[0], POLLIN, 0};
      poll(&wait, 1, 20000);
      return 0;
    });
    close(ready[1]);
    close(release[0]);
    mRelease = release[1];
    pollfd wait{ready[0], POLLIN, 0};
    char status = 0;
    if (poll(&wait, 1, 10000) == 1 && read(ready[0], &status, 1) == 1)
      mLocked = status == 'L';
    close(ready[0]);
  }
  // Lets the child go and reaps it.
  ~ChildLockHolder() {
    if (mRelease >= 0)
      close(mRelease);
    if (mChild != nullptr)
      mChild->Wait();
  }
  ChildLockHolder(const ChildLockHolder&) = delete;
  ChildLockHolder& operator=(const ChildLockHolder&) = delete;

  // Whether the child holds its lock.
  bool IsLocked() const { return mLocked; }

private:
  std::unique_ptr<ChildProcess> mChild;
  int mRelease = -1;
  bool mLocked = false;
};
