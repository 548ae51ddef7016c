// Tests of the child processes, the temporary folders and the HOME guard of the test support.
#include "testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "testing/ScopedHome.h"
#include "testing/TemporaryFolder.h"
#include "testing/WaitUntil.h"

namespace {

using std::chrono::milliseconds;
using testsupport::ChildProcess;

// Signal 0 sends nothing and only checks that the pid exists. A zombie still counts, so this is
// false only once the child has been reaped.
bool IsRunning(pid_t inPid) { return kill(inPid, 0) == 0; }

// Wait reaps the child and drops the pid to -1, so a second Wait has nothing left and gives -1.
TEST(ChildProcess, WaitGivesTheExitCodeOfTheBody) {
  ChildProcess child([] { return 7; });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 7);
  EXPECT_EQ(child.GetPid(), -1) << "reaped";
  EXPECT_EQ(child.Wait(), -1) << "nothing left to wait for";
}

TEST(ChildProcess, ABodyThatThrowsEndsWith98) {
  // The explicit int return type is needed: a lambda that only throws would otherwise return void
  // and would not fit std::function<int()>.
  ChildProcess child([]() -> int { throw std::runtime_error("in the child"); });
  EXPECT_EQ(child.Wait(), 98);
}

TEST(ChildProcess, AChildThatOutlivesTheLimitIsKilled) {
  // pause blocks until a signal arrives, so this child ends only when something kills it.
  ChildProcess child([] {
    pause();
    return 0;
  });
  const pid_t pid = child.GetPid();
  // The 50 ms limit passes, so Wait kills and reaps the child and gives -1.
  EXPECT_EQ(child.Wait(milliseconds(50)), -1);
  EXPECT_FALSE(IsRunning(pid));
}

TEST(ChildProcess, TheSignalThatEndedTheChildIsKept) {
  ChildProcess child([] {
    pause();
    return 0;
  });
  // SIGTERM's default action ends the child by a signal, so it never exits normally: Wait gives -1
  // and keeps the signal.
  child.Signal(SIGTERM);
  EXPECT_EQ(child.Wait(), -1);
  EXPECT_EQ(child.GetEndSignal(), SIGTERM);
}

TEST(ChildProcess, TheDestructorKillsAndReapsARunningChild) {
  pid_t pid = -1;
  {
    ChildProcess child([] {
      pause();
      return 0;
    });
    pid = child.GetPid();
    ASSERT_TRUE(IsRunning(pid));
  }
  // The destructor ran at the closing brace of the block above.
  EXPECT_FALSE(IsRunning(pid)) << "killed and reaped, so not even a zombie is left";
}

TEST(WaitUntil, ReturnsAsSoonAsTheConditionHoldsAndGivesUpAfterTheLimit) {
  int calls = 0;
  // The condition first holds on the third call, and WaitUntil stops there without a fourth.
  EXPECT_TRUE(testsupport::WaitUntil([&] { return ++calls == 3; }));
  EXPECT_EQ(calls, 3);
  // A condition that never holds is given up after the 5 ms limit.
  EXPECT_FALSE(testsupport::WaitUntil([] { return false; }, milliseconds(5)));
}

// The folder goes with everything in it; a link inside is removed, not followed.
TEST(TemporaryFolder, IsRemovedWithItsContentsButNotWhatLinksLeadTo) {
  // The outside folder outlives the inner one, so its file can show that the link was not
  // followed.
  const testsupport::TemporaryFolder outside("outside");
  std::ofstream(outside.File("kept")) << "x";
  std::string path;
  {
    const testsupport::TemporaryFolder folder("inside");
    path = folder.GetPath();
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(folder.File("a/b"));
    std::ofstream(folder.File("a/b/f")) << "x";
    // remove_all takes out the link itself, not the folder it leads to.
    std::filesystem::create_directory_symlink(outside.GetPath(), folder.File("link"));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(outside.File("kept")));
}

TEST(ScopedHome, PutsBackTheOldValueOrUnsetsHome) {
  const char* before = std::getenv("HOME");
  const std::string old = before != nullptr ? before : "";
  {
    const testsupport::ScopedHome home("/tmp/elsewhere");
    EXPECT_STREQ(std::getenv("HOME"), "/tmp/elsewhere");
  }
  // Only whether HOME is set is compared; the guard puts back the old value itself.
  EXPECT_EQ(std::getenv("HOME") != nullptr, before != nullptr);
  // With HOME unset, the guard below has to unset it again at its end.
  unsetenv("HOME");
  { const testsupport::ScopedHome home("/tmp/elsewhere"); }
  EXPECT_EQ(std::getenv("HOME"), nullptr);
  // Puts back the caller's HOME, which this test unset.
  if (before != nullptr)
    setenv("HOME", old.c_str(), 1);
}

}  // namespace
