// Tests of the process table read from /proc.
#include "standin/ProcessTable.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "testing/ChildProcess.h"
#include "testing/HelperProcess.h"
#include "testing/ParkedThread.h"
#include "testing/RowName.h"

namespace {

using testsupport::HelperProcess;
using testsupport::LongNameHelperPath;
using testsupport::PrinterProcessorHelperPath;

using standin::ProcessRecord;

// Linear search for inPid. It returns a pointer into inTable, which is valid while that vector is
// unchanged, or null when the pid is absent.
const ProcessRecord* FindPid(const std::vector<ProcessRecord>& inTable, pid_t inPid) {
  auto found = std::find_if(inTable.begin(), inTable.end(), [&](const ProcessRecord& r) { return r.pid == inPid; });
  return found == inTable.end() ? nullptr : &*found;
}

// One row of ShortCommandName cases. name labels the row, comm is the process's kernel name, argv0
// is its first argument, and expected is the result.
struct ShortNameCase {
  const char* name;
  const char* comm;
  const char* argv0;
  const char* expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ShortNameCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class ShortCommandNameTest : public testing::TestWithParam<ShortNameCase> {};

// ShortCommandName(comm, argv0) must give the expected name for each row below.
TEST_P(ShortCommandNameTest, FollowsTheSixteenCharacterRule) {
  EXPECT_EQ(GetParam().expected, standin::ShortCommandName(GetParam().comm, GetParam().argv0));
}

// The rows trace the rule. A 15-character comm that begins argv0's last component is replaced by
// that component cut to 16: "/opt/pp/PrinterProcessor" gives 16 characters, and a 20-character
// argv0 gives its first 16. When argv0 does not start that way, when comm is shorter than 15 as
// with "bash", or when argv0 is empty, comm stays as it is.
const ShortNameCase kShortNameCases[] = {
    {"SixteenCharactersFromArgv", "PrinterProcesso", "/opt/pp/PrinterProcessor", "PrinterProcessor"},
    {"LongNameCutToSixteen", "SendricHelperLo", "SendricHelperLongNam", "SendricHelperLon"},
    {"ArgvNotStartingWithComm", "PrinterProcesso", "/usr/bin/other-name", "PrinterProcesso"},
    {"ShortCommKeptAsIs", "bash", "bash-wrapper", "bash"},
    {"EmptyArgv", "kworker/0:0-eve", "", "kworker/0:0-eve"},
    {"FifteenExactly", "abcdefghijklmno", "/x/abcdefghijklmno", "abcdefghijklmno"},
};

// The fourth argument is gtest's name generator, so each row is named by testsupport::RowName.
INSTANTIATE_TEST_SUITE_P(Rows, ShortCommandNameTest, testing::ValuesIn(kShortNameCases), testsupport::RowName());

// The helpers are children of this process, so their parentPid must be getpid(), and their
// commands show the 16-character rule on live processes.
TEST(ProcessTable, HelpersShowTheirShortCommandNames) {
  HelperProcess sixteen(PrinterProcessorHelperPath());
  HelperProcess twenty(LongNameHelperPath());
  ASSERT_TRUE(sixteen.Ready() && twenty.Ready());
  std::vector<ProcessRecord> table;
  ASSERT_TRUE(standin::ReadProcessTable(false, table));
  const ProcessRecord* first = FindPid(table, sixteen.Pid());
  const ProcessRecord* second = FindPid(table, twenty.Pid());
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("PrinterProcessor", first->command);
  EXPECT_EQ("SendricHelperLon", second->command);
  EXPECT_EQ(getpid(), first->parentPid);
}

// The table read for names alone (from `comm`) names every process as the full one (from `stat`) does.
TEST(ProcessTable, NamesOnlyTableGivesTheFullTablesNames) {
  HelperProcess sixteen(PrinterProcessorHelperPath());
  HelperProcess twenty(LongNameHelperPath());
  ASSERT_TRUE(sixteen.Ready() && twenty.Ready());
  // The check is run for both the all-users table and the own-user table.
  for (const bool ownUserOnly : {false, true}) {
    std::vector<ProcessRecord> before, names, after;
    // The full table is read before and after the names-only read, whose third argument is false,
    // so the names-only read is bracketed in time.
    ASSERT_TRUE(standin::ReadProcessTable(ownUserOnly, before));
    ASSERT_TRUE(standin::ReadProcessTable(ownUserOnly, names, false));
    ASSERT_TRUE(standin::ReadProcessTable(ownUserOnly, after));
    size_t compared = 0;
    for (const ProcessRecord& record : names) {
      // The names-only table leaves parentPid at 0.
      EXPECT_EQ(0, record.parentPid);
      // Processes of the machine come, go and run other programs meanwhile: only those that kept their name
      // across the names read are compared.
      const ProcessRecord* first = FindPid(before, record.pid);
      const ProcessRecord* last = FindPid(after, record.pid);
      if (first != nullptr && last != nullptr && first->command == last->command) {
        EXPECT_EQ(first->command, record.command) << record.pid;
        ++compared;
      }
    }
    // The two helpers and this test process keep their names, so at least three compared processes
    // are expected.
    EXPECT_GE(compared, 3u);
    ASSERT_NE(nullptr, FindPid(names, sixteen.Pid()));
    EXPECT_EQ("PrinterProcessor", FindPid(names, sixteen.Pid())->command);
    ASSERT_NE(nullptr, FindPid(names, twenty.Pid()));
    EXPECT_EQ("SendricHelperLon", FindPid(names, twenty.Pid())->command);
  }
}

// A name holding a line end of its own, or filling comm's 15 characters, reads whole from comm as from stat.
TEST(ProcessTable, NamesOnlyTableReadsNamesWithLineEnds) {
  // Each name has a newline inside it, alone, or at the end; the last fills the 15-character limit
  // (7 + 1 + 7). A reader that stopped at the first line end would cut every one.
  for (const char* name : {"two\nlines", "\n", "end\n", "fifteen\nchars!!"}) {
    int ready[2];
    // The pipe lets the parent wait until the child has set its name before reading the tables.
    ASSERT_EQ(0, pipe(ready));
    testsupport::ChildProcess child([&] {
      // PR_SET_NAME sets the calling thread's name, which in this single-threaded child is the
      // process's comm.
      prctl(PR_SET_NAME, name);
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1)
        return 1;
      for (;;)
        pause();
    });
    // With its own write end closed, the parent's read gets the child's byte, or 0 if the child
    // exits first, which fails the assertion.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    close(ready[0]);
    std::vector<ProcessRecord> full, names;
    ASSERT_TRUE(standin::ReadProcessTable(false, full));
    ASSERT_TRUE(standin::ReadProcessTable(false, names, false));
    ASSERT_NE(nullptr, FindPid(full, child.GetPid()));
    ASSERT_NE(nullptr, FindPid(names, child.GetPid()));
    EXPECT_EQ(name, FindPid(full, child.GetPid())->command);
    EXPECT_EQ(name, FindPid(names, child.GetPid())->command);
  }
}

// A process of another user is needed. As root, a helper is started under uid 65534. Otherwise pid
// 1 serves if its owner differs, and the test is skipped when neither is possible.
TEST(ProcessTable, OwnUserTableLeavesOutOtherUsers) {
  HelperProcess own(PrinterProcessorHelperPath());
  ASSERT_TRUE(own.Ready());
  pid_t otherPid = 1;
  std::optional<HelperProcess> other;
  if (geteuid() == 0) {
    other.emplace(PrinterProcessorHelperPath(), uid_t{65534});
    ASSERT_TRUE(other->Ready()) << "a helper run as uid 65534 must start";
    otherPid = other->Pid();
  } else {
    // The owner of /proc/1 is that of pid 1, compared with the real uid of this process.
    struct stat first {};
    if (stat("/proc/1", &first) != 0 || first.st_uid == getuid())
      GTEST_SKIP() << "needs root, or a pid 1 of another user";
  }
  std::vector<ProcessRecord> mine, all;
  ASSERT_TRUE(standin::ReadProcessTable(true, mine));
  ASSERT_TRUE(standin::ReadProcessTable(false, all));
  EXPECT_NE(nullptr, FindPid(mine, own.Pid()));
  // otherPid must be missing from the own-user table, yet present in the full one.
  EXPECT_EQ(nullptr, FindPid(mine, otherPid));
  EXPECT_NE(nullptr, FindPid(all, otherPid));
}

// 0 and negative values are never listed, while pid 1 and this process are.
TEST(ProcessTable, IsProcessListedAnswersForProcessesNotThreads) {
  EXPECT_FALSE(standin::IsProcessListed(0));
  EXPECT_FALSE(standin::IsProcessListed(-5));
  EXPECT_TRUE(standin::IsProcessListed(1));
  EXPECT_TRUE(standin::IsProcessListed(getpid()));

  {
    // A second thread of this process has its own thread id, which is expected not to count as a
    // process.
    const testsupport::ParkedThread worker;
    ASSERT_NE(worker.GetThreadID(), 0);
    EXPECT_FALSE(standin::IsProcessListed(worker.GetThreadID()))
        << "a thread that is not its process's first is no process";
  }

  HelperProcess child(PrinterProcessorHelperPath());
  ASSERT_TRUE(child.Ready());
  pid_t pid = child.Pid();
  EXPECT_TRUE(standin::IsProcessListed(pid));
  // After Stop the child has been reaped, so its pid is expected no longer to be listed.
  child.Stop();
  EXPECT_FALSE(standin::IsProcessListed(pid)) << "a reaped child is gone";
}

// The executable path read for a live helper must equal the path it was started from.
TEST(ProcessTable, ExecutablePathNamesTheHelper) {
  HelperProcess helper(LongNameHelperPath());
  ASSERT_TRUE(helper.Ready());
  std::string path;
  ASSERT_TRUE(standin::ReadProcessExecutablePath(helper.Pid(), path));
  EXPECT_EQ(LongNameHelperPath(), path);
}

}  // namespace
