// Tests of the process information against real helper processes.
#include "platform/PMacXProcessInfo.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "core/GSessionInfo.h"
#include "core/GString.h"
#include "testing/ChildProcess.h"
#include "testing/EncodingFixtures.h"
#include "testing/HelperProcess.h"
#include "testing/ParkedThread.h"
#include "testing/RowName.h"

namespace {

using namespace testsupport;

// Searches linearly over the first mCount entries.
bool Contains(const GArray<i32>& inPids, i32 inPid) {
  for (i32 i = 0; i < inPids.mCount; ++i)
    if (inPids[i] == inPid)
      return true;
  return false;
}

class ProcessInfoTest : public EncodingSuite<> {
protected:
  PMacXProcessInfo mInfo;
};

// A name asked for, and whether each helper is found by it.
struct FindRow {
  const char* name;
  const char* asked;
  bool sixteenFound;
  bool twentyFound;
};
void PrintTo(const FindRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class FindProcessIDs : public EncodingSuite<testing::TestWithParam<FindRow>> {};

// Only the first 16 characters of the asked name and of each process's name are compared. A longer
// asked name or a different tail still matches, but 15 characters match neither helper. The -7
// placed beforehand checks that the array is emptied first.
TEST_P(FindProcessIDs, MatchesOnTheFirstSixteenCharacters) {
  HelperProcess sixteen(PrinterProcessorHelperPath());  // "PrinterProcessor"
  HelperProcess twenty(LongNameHelperPath());           // "SendricHelperLongNam"
  ASSERT_TRUE(sixteen.Ready() && twenty.Ready());
  PMacXProcessInfo info;
  GArray<i32> pids;
  pids.Append(-7);
  info.FindProcessIDs(GString(GetParam().asked), pids, false);
  EXPECT_FALSE(Contains(pids, -7)) << "the array is emptied first";
  EXPECT_EQ(GetParam().sixteenFound, Contains(pids, sixteen.Pid()));
  EXPECT_EQ(GetParam().twentyFound, Contains(pids, twenty.Pid()));
}

// An empty name matches no helper.
const FindRow kFindRows[] = {
    {"SixteenCharacterName", "PrinterProcessor", true, false},
    {"LongerNameMatchesOnSixteen", "PrinterProcessorXYZW", true, false},
    {"FifteenCharactersDoNotMatch", "PrinterProcesso", false, false},
    {"TwentyCharacterName", "SendricHelperLongNam", false, true},
    {"ItsFirstSixteen", "SendricHelperLon", false, true},
    {"OtherTail", "SendricHelperLonXYZ", false, true},
    {"Empty", "", false, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, FindProcessIDs, testing::ValuesIn(kFindRows), testsupport::RowName());

TEST_F(ProcessInfoTest, OwnUserOnlyLeavesOutOtherUsers) {
  // Starting a helper as uid 65534 needs root. Passing true keeps only this user's processes,
  // while IsProcessRunning answers for a process of any user.
  if (geteuid() != 0)
    GTEST_SKIP() << "starting a process of another user needs root";
  HelperProcess own(PrinterProcessorHelperPath());
  HelperProcess other(PrinterProcessorHelperPath(), uid_t{65534});
  ASSERT_TRUE(own.Ready() && other.Ready());
  GArray<i32> mine, all;
  mInfo.FindProcessIDs(GString("PrinterProcessor"), mine, true);
  mInfo.FindProcessIDs(GString("PrinterProcessor"), all, false);
  EXPECT_TRUE(Contains(mine, own.Pid()));
  EXPECT_FALSE(Contains(mine, other.Pid()));
  EXPECT_TRUE(Contains(all, own.Pid()));
  EXPECT_TRUE(Contains(all, other.Pid()));
  EXPECT_TRUE(mInfo.IsProcessRunning(other.Pid())) << "running is answered across users";
}

// The id is asked of the kernel once; a forked child, and a child of that child, each answer their own.
TEST_F(ProcessInfoTest, CurrentProcessIDIsRenewedInAForkedChild) {
  const i32 parent = mInfo.GetCurrentProcessID();
  ASSERT_EQ(parent, getpid());
  // Each forked process must ask the kernel afresh. The child checks that its id differs from the
  // parent's, and the grandchild that its id differs from the child's. After the grandchild exits,
  // the child must still see its own id; return code 1 or 2 shows which step failed.
  testsupport::ChildProcess child([this, parent] {
    const i32 own = mInfo.GetCurrentProcessID();
    if (own == parent || own != getpid())
      return 1;
    testsupport::ChildProcess grandchild(
        [this, own] { return mInfo.GetCurrentProcessID() != own && mInfo.GetCurrentProcessID() == getpid() ? 0 : 1; });
    return grandchild.Wait() == 0 && mInfo.GetCurrentProcessID() == own ? 0 : 2;
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 0);
  // Children running must leave the parent's answer unchanged.
  EXPECT_EQ(mInfo.GetCurrentProcessID(), parent);
}

TEST_F(ProcessInfoTest, IsProcessRunning) {
  // Zero and negative ids never count as running, and pid 1 is expected to be running.
  EXPECT_FALSE(mInfo.IsProcessRunning(0));
  EXPECT_FALSE(mInfo.IsProcessRunning(-5));
  EXPECT_TRUE(mInfo.IsProcessRunning(1));
  EXPECT_EQ(getpid(), mInfo.GetCurrentProcessID());
  EXPECT_TRUE(mInfo.IsProcessRunning(mInfo.GetCurrentProcessID()));

  {
    const testsupport::ParkedThread worker;
    ASSERT_NE(worker.GetThreadID(), 0);
    // A thread's id is a kernel task id that is not a process, so it must count as not running.
    EXPECT_FALSE(mInfo.IsProcessRunning(worker.GetThreadID())) << "a thread id is no process";
  }

  HelperProcess child(PrinterProcessorHelperPath());
  ASSERT_TRUE(child.Ready());
  const pid_t pid = child.Pid();
  EXPECT_TRUE(mInfo.IsProcessRunning(pid));
  child.Stop();
  EXPECT_FALSE(mInfo.IsProcessRunning(pid)) << "a reaped child";
}

// A run id stays with the process for its life, whatever name it takes (a command name may hold spaces and ')'),
// is another process's own, and is gone with the process.
TEST_F(ProcessInfoTest, ARunIDNamesOneRunOfAProcess) {
  GString own;
  ASSERT_TRUE(mInfo.GetProcessRunID(getpid(), own));
  EXPECT_FALSE(own.IsEmpty());
  GString again;
  EXPECT_TRUE(mInfo.GetProcessRunID(getpid(), again));
  EXPECT_EQ(own, again);

  HelperProcess child(PrinterProcessorHelperPath());
  ASSERT_TRUE(child.Ready());
  GString before;
  ASSERT_TRUE(mInfo.GetProcessRunID(child.Pid(), before));
  EXPECT_NE(own, before);
  const pid_t pid = child.Pid();
  child.Stop();
  GString gone;
  EXPECT_FALSE(mInfo.GetProcessRunID(pid, gone)) << "a reaped child";
  EXPECT_TRUE(gone.IsEmpty());
  EXPECT_FALSE(mInfo.GetProcessRunID(0, gone));

  // This runs in a forked child, so the rename does not touch the test process. Return code 1
  // means no id was given at all, and 2 means the id changed after the rename.
  testsupport::ChildProcess odd([this] {
    GString first;
    if (!mInfo.GetProcessRunID(getpid(), first))
      return 1;
    prctl(PR_SET_NAME, "a) b ) c", 0, 0, 0);
    GString second;
    return mInfo.GetProcessRunID(getpid(), second) && second == first ? 0 : 2;
  });
  EXPECT_EQ(odd.Wait(), 0);
}

// GetProcessNames gives whole executable names, past the 16 characters that FindProcessIDs
// compares on. The helper is a child of this process and has no children of its own.
TEST_F(ProcessInfoTest, NamesAndChildren) {
  HelperProcess helper(LongNameHelperPath());
  ASSERT_TRUE(helper.Ready());
  GArray<GString> names;
  mInfo.GetProcessNames(names, true);
  bool found = false;
  for (i32 i = 0; i < names.mCount; ++i)
    found = found || names[i] == GString("SendricHelperLongNam");
  EXPECT_TRUE(found) << "the whole name of the executable, not its first 16 characters";
  GArray<i32> children = mInfo.GetChildProcessIDs(getpid());
  EXPECT_TRUE(Contains(children, helper.Pid()));
  EXPECT_EQ(0, mInfo.GetChildProcessIDs(helper.Pid()).mCount);
}

// There is one shared instance with no real session: the id is -1, GetSessionIDs replaces the
// array's contents with that single -1, and the name is empty.
TEST(PUNIXSessionInfo, KnowsOneSession) {
  GSessionInfo* info = GSessionInfo::GetInstance();
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(info, GSessionInfo::GetInstance());
  EXPECT_EQ(-1, info->GetSessionID());
  GArray<i32> ids;
  ids.Append(5);
  info->GetSessionIDs(ids);
  ASSERT_EQ(1, ids.mCount);
  EXPECT_EQ(-1, ids[0]);
  EXPECT_TRUE(info->GetSessionName().IsEmpty());
}

}  // namespace
