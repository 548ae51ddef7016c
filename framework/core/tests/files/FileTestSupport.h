// Fixtures of the file tests: a fresh temporary folder per test, the encodings that path texts need, and a
// child process that holds a record lock on a file.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

inline void InstallFileTestEncodings() {
  if (GASCIIEncoding::GetInstance() == nullptr)
    GASCIIEncoding::SetInstance(new GASCIIEncoding);
  if (GUnicodeEncoding::GetInstance() == nullptr)
    GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
  if (GUTF8Encoding::GetInstance() == nullptr)
    GUTF8Encoding::SetInstance(new GUTF8Encoding);
}

inline std::string Utf8Text(const GString& inText) {
  return inText.IsEmpty() ? std::string() : inText.ToStdString(GUTF8Encoding::GetInstance());
}

// A fresh folder under /tmp for each test, removed afterwards with everything in it.
class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallFileTestEncodings();
    char pattern[] = "/tmp/gfiles-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    mRoot = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mRoot, ignored);
  }

  // The absolute path of inRelative inside the folder.
  std::string Native(const std::string& inRelative) const { return mRoot + "/" + inRelative; }
  GPathName Path(const std::string& inRelative) const { return GPathName(Native(inRelative).c_str()); }

  void WriteFile(const std::string& inRelative, const std::string& inContents) const {
    std::ofstream(Native(inRelative), std::ios::binary) << inContents;
  }
  std::string ReadFile(const std::string& inRelative) const {
    std::ifstream in(Native(inRelative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  mode_t ModeOf(const std::string& inRelative) const {
    struct stat info{};
    EXPECT_EQ(0, lstat(Native(inRelative).c_str(), &info)) << inRelative;
    return info.st_mode & 07777;
  }

  std::string mRoot;
};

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
    mChild = fork();
    if (mChild == 0) {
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
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    mRelease = release[1];
    pollfd wait{ready[0], POLLIN, 0};
    char status = 0;
    if (poll(&wait, 1, 10000) == 1 && read(ready[0], &status, 1) == 1)
      mLocked = status == 'L';
    close(ready[0]);
  }
  ~ChildLockHolder() {
    if (mRelease >= 0)
      close(mRelease);
    if (mChild > 0)
      waitpid(mChild, nullptr, 0);
  }
  ChildLockHolder(const ChildLockHolder&) = delete;
  ChildLockHolder& operator=(const ChildLockHolder&) = delete;

  // Whether the child holds its lock.
  bool IsLocked() const { return mLocked; }

private:
  pid_t mChild = -1;
  int mRelease = -1;
  bool mLocked = false;
};

// Runs inCall and returns the code of the GException it throws, or 0 when it throws none.
template <class Call>
u32 ThrownCode(Call inCall) {
  try {
    inCall();
  } catch (const GException& inError) {
    return inError.GetCode();
  }
  return 0;
}
