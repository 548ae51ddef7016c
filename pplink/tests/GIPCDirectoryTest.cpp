// Tests of the mailbox directory: its block and header, the searches, the pending flags, removing a process's
// records, records written by another process, corrupt end offsets and the directories of sessions. The
// directory's names are fixed and system-wide, so these tests run one at a time with every other test that
// uses them.
#include "pplink/GIPCDirectory.h"

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "pplink/GIPSharedMemory.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/Notice.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/RowName.h"
#include "testing/ThrowsCode.h"
#include "testing/WaitUntil.h"

namespace {

using namespace ipctest;
using namespace testsupport;

constexpr u32 kUserArea = 4108;
constexpr i32 kTestVariant = 1;

struct Record {
  u32 pid;
  u32 mailbox;
  u32 pending;
  bool operator==(const Record& inOther) const {
    return pid == inOther.pid && mailbox == inOther.mailbox && pending == inOther.pending;
  }
};

void PrintTo(const Record& inRecord, std::ostream* outStream) {
  *outStream << "{" << inRecord.pid << ", " << inRecord.mailbox << ", " << inRecord.pending << "}";
}

std::vector<i32> Values(const GArray<i32>& inArray) {
  return std::vector<i32>(inArray.mData, inArray.mData + inArray.mCount);
}

// The test variant's directory ("GIPCTest_PP"), removed before and after each test.
class GIPCDirectoryTest : public IPCTest {
protected:
  void SetUp() override {
    IPCTest::SetUp();
    mBlock = "GIPCTest_PP";
    RemoveObjects();
  }

  std::vector<u8> Area() const {
    const std::vector<u8> object = ReadObject(DataName());
    return object.size() < kUserArea ? std::vector<u8>() : std::vector<u8>(object.begin() + kUserArea, object.end());
  }
  u32 Word(u32 inOffset) const { return ReadObjectWord(DataName(), kUserArea + inOffset); }
  u32 End() const { return Word(GIPCDirectory::kEndOffset); }
  void SetEnd(u32 inEnd) const { WriteObjectWord(DataName(), kUserArea + GIPCDirectory::kEndOffset, inEnd); }

  // Lists the records as a receiving process would, packed from offset 12.
  void SetRecords(const std::vector<Record>& inRecords) const {
    u32 offset = GIPCDirectory::kFirstRecord;
    for (const Record& record : inRecords) {
      WriteObjectWord(DataName(), kUserArea + offset, record.pid);
      WriteObjectWord(DataName(), kUserArea + offset + 4, record.mailbox);
      WriteObjectWord(DataName(), kUserArea + offset + 8, record.pending);
      offset += GIPCDirectory::kRecordSize;
    }
    SetEnd(offset);
  }
  std::vector<Record> Records() const {
    std::vector<Record> records;
    const std::vector<u8> area = Area();
    const u32 end = End();
    for (u32 offset = GIPCDirectory::kFirstRecord; offset + 12 <= end && offset + 12 <= area.size(); offset += 12) {
      Record record;
      std::memcpy(&record, area.data() + offset, 12);
      records.push_back(record);
    }
    return records;
  }
};

// A new directory: 4108 bytes of segment header and 3084 of user area, which starts empty with format 1 and
// end 12; the last user removes it.
TEST_F(GIPCDirectoryTest, NewDirectoryHasItsHeader) {
  {
    GIPCDirectory directory(false, kTestVariant);
    EXPECT_FALSE(directory.IsGlobal());
    EXPECT_EQ(directory.GetSession(), -1);
    EXPECT_EQ(ReadObject(DataName()).size(), 7192u);
    EXPECT_EQ(Word(GIPCDirectory::kFormatOffset), 1u);
    EXPECT_EQ(End(), 12u);
    EXPECT_EQ(ReadObjectWord(LockName(), 12), 0u) << "the hold kept for the header is given up";
  }
  EXPECT_FALSE(ObjectExists(DataName()));
  EXPECT_FALSE(ObjectExists(LockName()));
}

// The link's own directory is the block "GIPC_PP". Other programs may have it open, so nothing is removed and
// only its fixed shape is looked at.
TEST_F(GIPCDirectoryTest, LinkDirectoryIsGIPC_PP) {
  GIPCDirectory directory(false, 0);
  const std::vector<u8> object = ReadObject("/VorShDGIPC_PP");
  ASSERT_EQ(object.size(), 7192u);
  u32 format = 0;
  std::memcpy(&format, object.data() + kUserArea, 4);
  EXPECT_EQ(format, 1u);
}

TEST_F(GIPCDirectoryTest, ExistingDirectoryKeepsItsRecords) {
  GIPCDirectory first(false, kTestVariant);
  SetRecords({{4242, 0, 0}});
  const u32 clock = Word(GIPCDirectory::kClockOffset);
  GIPCDirectory second(true, kTestVariant);
  EXPECT_TRUE(second.HasProcess(4242));
  EXPECT_EQ(Word(GIPCDirectory::kClockOffset), clock);
  EXPECT_EQ(End(), 24u);
}

TEST_F(GIPCDirectoryTest, AnotherFormatIsRefused) {
  GIPCDirectory first(false, kTestVariant);
  WriteObjectWord(DataName(), kUserArea + GIPCDirectory::kFormatOffset, 2);
  EXPECT_THROWS_CODE(GIPCDirectory second(false, kTestVariant), 40154u);
  EXPECT_FALSE(first.HasProcess(1));
  EXPECT_EQ(ReadObjectWord(DataName(), 8), 4u);
}

TEST_F(GIPCDirectoryTest, EmptyDirectoryListsNothing) {
  GIPCDirectory directory(false, kTestVariant);
  EXPECT_FALSE(directory.HasProcess(4242));
  i32 session = 99;
  GArray<i32> queues;
  queues.Append(5);
  directory.FindQueues(4242, session, queues);
  EXPECT_EQ(queues.mCount, 0);
  EXPECT_EQ(session, 99);
  EXPECT_FALSE(directory.IsPending(4242, 0));
}

TEST_F(GIPCDirectoryTest, FindQueuesGivesTheMailboxesInRecordOrder) {
  GIPCDirectory directory(false, kTestVariant);
  SetRecords({{4242, 1, 0}, {77, 3, 0}, {4242, 0, 0}});
  EXPECT_TRUE(directory.HasProcess(4242));
  EXPECT_TRUE(directory.HasProcess(77));
  EXPECT_FALSE(directory.HasProcess(78));
  i32 session = 99;
  GArray<i32> queues;
  directory.FindQueues(4242, session, queues);
  EXPECT_EQ(Values(queues), (std::vector<i32>{1, 0}));
  EXPECT_EQ(session, -1);
}

TEST_F(GIPCDirectoryTest, PendingFlagOfOneMailbox) {
  GIPCDirectory directory(false, kTestVariant);
  SetRecords({{4242, 0, 0}, {4242, 1, 0}, {77, 1, 0}});
  directory.SetPending(4242, 1, true);
  EXPECT_EQ(Records(), (std::vector<Record>{{4242, 0, 0}, {4242, 1, 1}, {77, 1, 0}}));
  EXPECT_TRUE(directory.IsPending(4242, 1));
  EXPECT_FALSE(directory.IsPending(4242, 0));
  EXPECT_FALSE(directory.IsPending(77, 1));

  const std::vector<u8> before = Area();
  directory.SetPending(4242, 7, true);
  directory.SetPending(78, 1, true);
  EXPECT_EQ(Area(), before);
  EXPECT_FALSE(directory.IsPending(4242, 7));

  directory.SetPending(4242, 1, false);
  EXPECT_FALSE(directory.IsPending(4242, 1));
  EXPECT_EQ(Records()[1], (Record{4242, 1, 0}));
}

struct RemoveRow {
  const char* name;
  std::vector<Record> records;
  std::vector<Record> left;
};

void PrintTo(const RemoveRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GIPCDirectoryRemove : public GIPCDirectoryTest, public ::testing::WithParamInterface<RemoveRow> {};

// Each removed record takes the last record into its place, and that slot is looked at again.
TEST_P(GIPCDirectoryRemove, RecordsOfTheProcessGoAndTheRestStayPacked) {
  const RemoveRow& row = GetParam();
  GIPCDirectory directory(false, kTestVariant);
  SetRecords(row.records);
  directory.RemoveProcess(4242);
  EXPECT_EQ(Records(), row.left);
  EXPECT_EQ(End(), 12 + 12 * row.left.size());
  EXPECT_FALSE(directory.HasProcess(4242));
}

const Record kA0{4242, 0, 1};
const Record kA1{4242, 1, 0};
const Record kA2{4242, 2, 0};
const Record kX{10, 0, 0};
const Record kY{11, 5, 1};
const Record kZ{12, 2, 0};

const RemoveRow kRemoveRows[] = {
    {"FirstThirdAndLast", {kA0, kX, kA1, kY, kZ, kA2}, {kZ, kX, kY}},
    {"TheOnlyRecord", {kA0}, {}},
    {"EveryRecord", {kA0, kA1, kA2}, {}},
    {"LastMovesOverASecondMatch", {kA0, kX, kA1}, {kX}},
    {"NoneOfTheProcess", {kX, kY}, {kX, kY}},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPCDirectoryRemove, ::testing::ValuesIn(kRemoveRows), testsupport::RowName());

// A receiving process lists its mailbox in its own directory object; another process sees the record, raises
// its pending flag for the receiver to see, and removes it once the receiver has gone.
TEST_F(GIPCDirectoryTest, RecordsCrossProcesses) {
  GIPCDirectory directory(false, kTestVariant);
  Notice listed;
  Notice pendingSeen;
  Notice finish;
  ChildProcess receiver([&] {
    GIPCDirectory theirs(false, kTestVariant);
    {
      GIPSharedMemory block(GBuffer(), GIPCDirectory::MakeName(kTestVariant));
      block.Lock();
      u32 end = 0;
      block.SetCursor(GIPCDirectory::kEndOffset);
      block.ReadUInt32(end);
      block.SetCursor(end);
      block.WriteUInt32(static_cast<u32>(getpid()));
      block.WriteUInt32(0);
      block.WriteUInt32(0);
      block.SetCursor(GIPCDirectory::kEndOffset);
      block.WriteUInt32(end + GIPCDirectory::kRecordSize);
      block.Unlock();
    }
    listed.Send();
    if (!WaitUntil([&] { return theirs.IsPending(getpid(), 0); }))
      return 1;
    pendingSeen.Send();
    return finish.WaitFor() ? 0 : 2;
  });
  const i32 pid = receiver.GetPid();
  ASSERT_TRUE(listed.WaitFor());
  EXPECT_TRUE(directory.HasProcess(pid));
  i32 session = 0;
  GArray<i32> queues;
  directory.FindQueues(pid, session, queues);
  EXPECT_EQ(Values(queues), std::vector<i32>{0});

  directory.SetPending(pid, 0, true);
  EXPECT_TRUE(pendingSeen.WaitFor());
  finish.Send();
  EXPECT_EQ(receiver.Wait(), 0);

  directory.RemoveProcess(pid);
  EXPECT_FALSE(directory.HasProcess(pid));
  EXPECT_EQ(End(), 12u);
}

class GIPCDirectoryCorrupt : public GIPCDirectoryTest, public ::testing::WithParamInterface<u32> {};

// An end offset that no directory can have: the directory reads as listing nothing and no byte of it is
// written, so the records another program keeps there are all still in place.
TEST_P(GIPCDirectoryCorrupt, ImpossibleEndListsNothingAndChangesNothing) {
  GIPCDirectory directory(false, kTestVariant);
  SetRecords({{4242, 0, 0}, {4242, 1, 1}});
  SetEnd(GetParam());
  const std::vector<u8> before = Area();

  EXPECT_FALSE(directory.HasProcess(4242));
  EXPECT_FALSE(directory.IsPending(4242, 1));
  i32 session = 99;
  GArray<i32> queues;
  directory.FindQueues(4242, session, queues);
  EXPECT_EQ(queues.mCount, 0);
  directory.SetPending(4242, 0, true);
  directory.RemoveProcess(4242);
  EXPECT_EQ(Area(), before);
}

INSTANTIATE_TEST_SUITE_P(Ends, GIPCDirectoryCorrupt, ::testing::Values(0u, 8u, 13u, 35u, 3096u, 0xFFFFFFF4u));

TEST_F(GIPCDirectoryTest, ExistsLooksUnderTheBlocksLockAndLeavesNothing) {
  const GBuffer name("GIPCTest_PP");
  EXPECT_FALSE(GIPCDirectory::Exists(GBuffer(), name));
  EXPECT_FALSE(ObjectExists(DataName()));
  EXPECT_FALSE(ObjectExists(LockName()));
  {
    GIPCDirectory directory(false, kTestVariant);
    EXPECT_TRUE(GIPCDirectory::Exists(GBuffer(), name));
    EXPECT_EQ(ReadObjectWord(DataName(), 8), 4u);
  }
  EXPECT_FALSE(GIPCDirectory::Exists(GBuffer(), name));
}

TEST_F(GIPCDirectoryTest, OwnSessionBorrowsTheOwnBlockOtherSessionsOpenTheirs) {
  GIPCDirectory directory(false, kTestVariant);
  GIPCDirectory::BlockRef ref;
  ASSERT_TRUE(directory.OpenSessionDirectory(-1, ref));
  EXPECT_FALSE(ref.IsOwned());
  ASSERT_NE(ref.Get(), nullptr);
  EXPECT_EQ(ref.Get()->GetUserSize(), 3084);

  // Another session's directory lives under the same name on this platform and is opened as an existing block.
  ASSERT_TRUE(directory.OpenSessionDirectory(5, ref));
  EXPECT_TRUE(ref.IsOwned());
  EXPECT_EQ(ReadObjectWord(DataName(), 8), 8u);
  ref.Reset();
  EXPECT_EQ(ReadObjectWord(DataName(), 8), 4u);
}

}  // namespace
