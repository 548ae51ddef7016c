// Tests of shared blocks: the data segment's bytes, the attach list and its sweep, size and list checks,
// corrupt headers, the cursor with its typed reads and writes, the objects' modes and objects of another user.
#include "pplink/GIPSharedMemory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/PUNIXIPSharedMemoryImp.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/LockHolder.h"
#include "pplink/testing/Notice.h"
#include "pplink/testing/OtherUser.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"

namespace {

using namespace ipctest;
using namespace testsupport;

constexpr u32 kHeaderSize = 4108;
constexpr u32 kListLengthOffset = 8;
constexpr u32 kLockCountOffset = 8;
constexpr u32 kLockWordOffset = 12;

u32 OwnPid() { return static_cast<u32>(getpid()); }

// A data segment: the header fields, the pids of the list and a zero user area of inUserSize bytes.
std::vector<u8> DataSegment(u32 inUserSize, std::vector<u32> inPids, u32 inTotal = 0, u32 inVersion = 1) {
  std::vector<u8> bytes = Join({Bytes(inTotal != 0 ? inTotal : kHeaderSize + inUserSize), Bytes(inVersion),
                                Bytes(static_cast<u32>(inPids.size() * 4))});
  for (u32 pid : inPids)
    bytes = Join({bytes, Bytes(pid)});
  bytes.resize(kHeaderSize + inUserSize, 0);
  return bytes;
}

std::vector<u32> AttachList(const std::vector<u8>& inSegment) {
  std::vector<u32> pids;
  if (inSegment.size() < kHeaderSize)
    return pids;
  u32 length = 0;
  std::memcpy(&length, inSegment.data() + kListLengthOffset, 4);
  for (u32 offset = 12; offset < 12 + length && offset < kHeaderSize; offset += 4) {
    u32 pid = 0;
    std::memcpy(&pid, inSegment.data() + offset, 4);
    pids.push_back(pid);
  }
  return pids;
}

class GIPSharedMemoryTest : public IPCTest {
protected:
  GBuffer Block() const { return GBuffer(mBlock.c_str()); }
  std::vector<u32> List() const { return AttachList(ReadObject(DataName())); }

  std::unique_ptr<GIPSharedMemory> Create(u32 inUserSize, bool* outCreated = nullptr) const {
    bool created = false;
    auto block = std::make_unique<GIPSharedMemory>(GBuffer(), Block(), inUserSize, created);
    if (outCreated != nullptr)
      *outCreated = created;
    return block;
  }
};

TEST_F(GIPSharedMemoryTest, HeaderIsByteExactAndTheListFollowsEveryOpenAndClose) {
  bool created = false;
  {
    auto block = Create(3084, &created);
    EXPECT_TRUE(created);
    const std::vector<u8> header = {0x18, 0x1C, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0};
    std::vector<u8> expected = Join({header, Bytes(OwnPid())});
    expected.resize(7192, 0);
    EXPECT_EQ(ReadObject(DataName()), expected) << "the header, our pid and a zero user area";

    Notice opened;
    Notice release;
    ChildProcess child([&] {
      GIPSharedMemory other(GBuffer(), Block());
      opened.Send();
      return release.WaitFor() ? 0 : 1;
    });
    ASSERT_TRUE(opened.WaitFor());
    EXPECT_EQ(List(), (std::vector<u32>{OwnPid(), static_cast<u32>(child.GetPid())}));
    EXPECT_EQ(ReadObjectWord(LockName(), kLockCountOffset), 2u);
    release.Send();
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(List(), std::vector<u32>{OwnPid()});
    EXPECT_EQ(ReadObjectWord(LockName(), kLockCountOffset), 1u);
    EXPECT_TRUE(PUNIXIPSharedMemoryImp::Exists(GBuffer(), GIPCIdentifier(("VorShD" + mBlock).c_str())));
  }
  EXPECT_FALSE(ObjectExists(DataName()));
  EXPECT_FALSE(ObjectExists(LockName()));
  EXPECT_FALSE(PUNIXIPSharedMemoryImp::Exists(GBuffer(), GIPCIdentifier(("VorShD" + mBlock).c_str())));
}

TEST_F(GIPSharedMemoryTest, ValuesWrittenInOneProcessAreReadInAnother) {
  auto block = Create(64);
  block->WriteUInt32(0xDEADBEEF);
  block->WriteSizedBytes(GBuffer("hello"));
  ChildProcess reader([&] {
    GIPSharedMemory other(GBuffer(), Block());
    u32 value = 0;
    GBuffer text;
    other.ReadUInt32(value);
    other.ReadSizedBytes(text);
    return value == 0xDEADBEEF && text == GBuffer("hello") && other.GetCursor() == 13 ? 0 : 1;
  });
  EXPECT_EQ(reader.Wait(), 0);
}

TEST_F(GIPSharedMemoryTest, SegmentWhoseOnlyProcessDiedIsSweptAway) {
  ChildProcess owner([&]() -> int {
    bool created = false;
    GIPSharedMemory block(GBuffer(), Block(), 16, created);
    _exit(created ? 0 : 1);
  });
  ASSERT_EQ(owner.Wait(), 0);
  ASSERT_TRUE(ObjectExists(DataName()));

  EXPECT_THROWS_CODE(GIPSharedMemory block(GBuffer(), Block()), 40165u);
  EXPECT_FALSE(ObjectExists(DataName()));
  bool created = false;
  auto block = Create(16, &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(List(), std::vector<u32>{OwnPid()});
}

TEST_F(GIPSharedMemoryTest, DeadProcessesAreSweptFromTheListOnOpen) {
  auto first = Create(16);
  const u32 dead1 = static_cast<u32>(MakeDeadPid());
  const u32 dead2 = static_cast<u32>(MakeDeadPid());
  std::vector<u8> segment = DataSegment(16, {dead1, OwnPid(), dead2});
  WriteObject(DataName(), segment);

  GIPSharedMemory second(GBuffer(), Block());
  // dead1 is replaced by the last entry (dead2), which is examined again and dropped too.
  EXPECT_EQ(List(), (std::vector<u32>{OwnPid(), OwnPid()}));
}

// A process closes the block while another holds its lock past the limit: without the lock it changes nothing
// of the segment (its attach-list entry stays, the lock word still names the holder); the entry goes with the
// first sweep after it has ended, once the lock is free again.
TEST_F(GIPSharedMemoryTest, ACloseWithoutTheLockChangesNothingAndIsSweptLater) {
  auto keeper = Create(16);
  LockHolder holder(mBlock);
  ASSERT_TRUE(holder.WaitAttached());
  Notice opened;
  Notice close;
  ChildProcess closer([&] {
    auto block = std::make_unique<GIPSharedMemory>(GBuffer(), Block());
    opened.Send();
    if (!close.WaitFor())
      return 1;
    block.reset();
    return 0;
  });
  ASSERT_TRUE(opened.WaitFor());
  const u32 closerPid = static_cast<u32>(closer.GetPid());
  ASSERT_EQ(List(), (std::vector<u32>{OwnPid(), closerPid}));
  ASSERT_TRUE(holder.Take());

  close.Send();
  EXPECT_EQ(closer.Wait(), 0);
  EXPECT_EQ(List(), (std::vector<u32>{OwnPid(), closerPid})) << "the attach list was changed without the lock";
  EXPECT_EQ(ReadObjectWord(LockName(), kLockWordOffset), static_cast<u32>(holder.GetPid()));

  ASSERT_TRUE(holder.Free());
  GIPSharedMemory next(GBuffer(), Block());
  EXPECT_EQ(List(), (std::vector<u32>{OwnPid(), OwnPid()})) << "the ended closer's entry is swept on the next open";
}

TEST_F(GIPSharedMemoryTest, OtherUserSizeFailsAndLeavesTheSegment) {
  auto first = Create(200);
  EXPECT_THROWS_CODE(Create(100), 40168u);
  EXPECT_EQ(List(), std::vector<u32>{OwnPid()});
  EXPECT_EQ(ReadObjectWord(LockName(), kLockCountOffset), 1u);
  EXPECT_EQ(first->GetUserSize(), 200);
}

TEST_F(GIPSharedMemoryTest, ListHoldsExactly1024Entries) {
  auto first = Create(8);
  WriteObject(DataName(), DataSegment(8, std::vector<u32>(1023, OwnPid())));
  auto last = std::make_unique<GIPSharedMemory>(GBuffer(), Block());
  EXPECT_EQ(List().size(), 1024u);

  EXPECT_THROWS_CODE(GIPSharedMemory extra(GBuffer(), Block()), 40171u);
  EXPECT_EQ(List().size(), 1024u) << "the refused open added nothing";
  EXPECT_EQ(ReadObjectWord(LockName(), kLockCountOffset), 2u) << "the refused open left its mutex";
  last.reset();
  EXPECT_EQ(List().size(), 1023u);
}

struct NameLengthRow {
  const char* name;
  size_t length;
  u32 code;
};

class GIPSharedMemoryNameLength : public GIPSharedMemoryTest, public ::testing::WithParamInterface<NameLengthRow> {};

TEST_P(GIPSharedMemoryNameLength, DataNameMustStayBelowThirtyCharacters) {
  std::string name = mBlock;
  name.resize(GetParam().length, 'x');
  bool created = false;
  const auto open = [&] {
    GIPSharedMemory block(GBuffer(), GBuffer(name.c_str()), 8, created);
    EXPECT_TRUE(ObjectExists("/VorShD" + name));
  };
  EXPECT_THROWS_CODE(open(), GetParam().code);
  EXPECT_FALSE(ObjectExists("/VorShD" + name));
  EXPECT_FALSE(ObjectExists("/VorShL" + name)) << "a failed open leaves no lock segment";
}

const NameLengthRow kNameLengthRows[] = {
    {"TwentyTwoCharacters", 22, 0},
    {"TwentyThreeCharacters", 23, 40162},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPSharedMemoryNameLength, ::testing::ValuesIn(kNameLengthRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Headers that another program got wrong: the open fails with its id and never reads past the object.
struct CorruptHeaderRow {
  const char* name;
  std::vector<u8> (*make)();
  u32 code;
  bool removed;
};

class GIPSharedMemoryCorruptHeader : public GIPSharedMemoryTest,
                                     public ::testing::WithParamInterface<CorruptHeaderRow> {};

TEST_P(GIPSharedMemoryCorruptHeader, OpenFailsWithoutHarm) {
  const CorruptHeaderRow& row = GetParam();
  const std::vector<u8> segment = row.make();
  WriteObject(DataName(), segment);
  EXPECT_THROWS_CODE(GIPSharedMemory block(GBuffer(), Block()), row.code);
  if (row.removed)
    EXPECT_FALSE(ObjectExists(DataName()));
  else
    EXPECT_EQ(ReadObject(DataName()), segment) << "the segment is left as it was";
  EXPECT_FALSE(ObjectExists(LockName()));
}

std::vector<u8> WithListLength(u32 inLength) {
  std::vector<u8> segment = DataSegment(8, {OwnPid()});
  std::memcpy(segment.data() + kListLengthOffset, &inLength, 4);
  return segment;
}

const CorruptHeaderRow kCorruptHeaderRows[] = {
    {"TotalSizeBelowHeader", [] { return DataSegment(8, {OwnPid()}, 100); }, 40167, false},
    {"TotalSizePastObject", [] { return DataSegment(8, {OwnPid()}, 1 << 20); }, 40167, false},
    {"ListLongerThanItsPlace", [] { return WithListLength(4100); }, 40167, false},
    {"ListLengthNotWholeEntries", [] { return WithListLength(6); }, 40167, false},
    {"UnknownVersion", [] { return DataSegment(8, {OwnPid()}, 0, 2); }, 40154, false},
    {"ShorterThanHeader", [] { return std::vector<u8>(100, 0); }, 40165, true},
    {"VersionNeverWritten", [] { return DataSegment(8, {OwnPid()}, 0, 0); }, 40165, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPSharedMemoryCorruptHeader, ::testing::ValuesIn(kCorruptHeaderRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every object the link creates is owner-only, whatever the umask: no other user reads a job out of a mailbox
// or writes into it, and the owner keeps reading and writing.
struct UmaskRow {
  const char* name;
  mode_t umask;
};

class GIPSharedMemoryUmask : public GIPSharedMemoryTest, public ::testing::WithParamInterface<UmaskRow> {};

TEST_P(GIPSharedMemoryUmask, ObjectsAreCreatedOwnerOnly) {
  const mode_t was = umask(GetParam().umask);
  bool created = false;
  auto block = Create(16, &created);
  umask(was);
  ASSERT_TRUE(created);
  EXPECT_EQ(ObjectMode(DataName()), 0600u) << "mode " << std::oct << ObjectMode(DataName());
  EXPECT_EQ(ObjectMode(LockName()), 0600u) << "mode " << std::oct << ObjectMode(LockName());
}

const UmaskRow kUmaskRows[] = {
    {"UsualUmask", 022},
    {"NoUmask", 0},
    {"UmaskTakingOwnerWrite", 0277},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPSharedMemoryUmask, ::testing::ValuesIn(kUmaskRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An object of the block's name that another user owns, or that this user may not open, is refused at once with
// 40173 naming it, and left exactly as it was: nothing of it is read, waited for, changed or removed. Root plays
// this user or the other one, "nobody" the other side.
struct OtherUserRow {
  const char* name;
  bool lockObject;    // the lock object is there (else only the data object)
  bool lockFinished;  // the lock object has its magic and version
  uid_t owner;        // who owns the objects that are there: root or the other user
  u32 mode;
  bool refusedIsLock;  // the error names the lock object (else the data object)
};

class GIPSharedMemoryOtherUser : public GIPSharedMemoryTest, public ::testing::WithParamInterface<OtherUserRow> {};

TEST_P(GIPSharedMemoryOtherUser, ObjectIsRefusedAtOnceAndLeftAsItIs) {
  if (!CanActAsOtherUser())
    GTEST_SKIP() << kNeedsRoot;
  const OtherUserRow& row = GetParam();
  std::vector<u8> lock(80, 0);
  if (row.lockFinished)
    lock = Join({Bytes(0x4D555458), Bytes(1), Bytes(1), Bytes(0), Bytes(0)});
  lock.resize(80, 0);
  // The data object lists this (running) process, so that no sweep would take it away.
  const std::vector<u8> data = DataSegment(16, {OwnPid()});
  std::vector<std::string> objects{DataName()};
  WriteObject(DataName(), data);
  if (row.lockObject) {
    WriteObject(LockName(), lock);
    objects.push_back(LockName());
  }
  for (const std::string& object : objects)
    GiveObject(object, row.owner, row.mode);
  std::vector<u64> inodes;
  for (const std::string& object : objects)
    inodes.push_back(ObjectInode(object));

  const std::string refused = row.refusedIsLock ? LockName() : DataName();
  const auto open = [&] {
    try {
      GIPSharedMemory block(GBuffer(), Block());
      return 1;
    } catch (const GException& e) {
      if (e.GetCode() != 40173)
        return 2;
      return Utf8(e.GetMessageText()).find(refused) != std::string::npos ? 0 : 3;
    }
  };
  // The other user opens what root owns; root opens what the other user owns.
  const int result = row.owner == 0 ? RunAsOtherUser(open) : ChildProcess(open).Wait(std::chrono::milliseconds(20000));
  EXPECT_EQ(result, 0) << "1: opened; 2: another error; 3: the text does not name " << refused
                       << "; -1: still waiting after 20 s";

  EXPECT_EQ(ReadObject(DataName()), data);
  if (row.lockObject) {
    EXPECT_EQ(ReadObject(LockName()), lock);
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(ObjectInode(objects[i]), inodes[i]) << objects[i];
    EXPECT_EQ(ObjectOwner(objects[i]), row.owner) << objects[i];
  }
  if (!row.lockObject) {
    // The lock object that the opener made for itself went with it.
    EXPECT_FALSE(ObjectExists(LockName()));
  }
}

const OtherUserRow kOtherUserRows[] = {
    // Root may open anything: ownership alone refuses it.
    {"WholeBlockOfTheOtherUser", true, true, kOtherUser, 0600, true},
    {"DataObjectOfTheOtherUser", false, true, kOtherUser, 0600, false},
    // The other user may not open what root made owner-only.
    {"OwnerOnlyBlockOfRoot", true, true, 0, 0600, true},
    // Open to everyone but unfinished: once waited for, then removed (which the sticky /dev/shm refuses).
    {"UnfinishedLockOfRootOpenToAll", true, false, 0, 0666, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPSharedMemoryOtherUser, ::testing::ValuesIn(kOtherUserRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GIPSharedMemoryTest, NestedHoldsTakeTheMutexOnce) {
  auto block = Create(8);
  block->Lock();
  block->Lock();
  EXPECT_EQ(block->GetUserSize(), 8);
  block->Unlock();
  EXPECT_EQ(ReadObjectWord(LockName(), kLockWordOffset), OwnPid());
  block->Unlock();
  EXPECT_EQ(ReadObjectWord(LockName(), kLockWordOffset), 0u);
  block->Unlock();
  EXPECT_EQ(ReadObjectWord(LockName(), kLockWordOffset), 0u);

  block->Lock();
  block->Lock();
  block.reset();
  EXPECT_FALSE(ObjectExists(LockName())) << "destruction releases every hold and detaches";
  EXPECT_FALSE(ObjectExists(DataName()));
}

// Cursor operations on a user area of 8 bytes.
struct CursorRow {
  const char* name;
  u32 cursor;
  i32 (*run)(GIPSharedMemory&);
  u32 code;
  i32 result;
  u32 cursorAfter;
};

class GIPSharedMemoryCursor : public GIPSharedMemoryTest, public ::testing::WithParamInterface<CursorRow> {};

TEST_P(GIPSharedMemoryCursor, OperationMovesOrKeepsTheCursor) {
  const CursorRow& row = GetParam();
  auto block = Create(8);
  const u8 area[8] = {4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  block->WriteRaw(area, 8);
  const std::vector<u8> before = ReadObject(DataName());
  block->SetCursor(row.cursor);
  i32 result = 0;
  EXPECT_THROWS_CODE(result = row.run(*block), row.code);
  if (row.code == 0)
    EXPECT_EQ(result, row.result);
  else
    EXPECT_EQ(ReadObject(DataName()), before) << "a failed operation writes nothing";
  EXPECT_EQ(block->GetCursor(), row.cursorAfter);
}

i32 WriteWord(GIPSharedMemory& ioBlock) {
  ioBlock.WriteUInt32(7);
  return 0;
}

i32 ReadWord(GIPSharedMemory& ioBlock) {
  u32 value = 0;
  ioBlock.ReadUInt32(value);
  return static_cast<i32>(value);
}

i32 WriteThreeSized(GIPSharedMemory& ioBlock) {
  ioBlock.WriteSizedBytes(GBuffer("xyz"));
  return 0;
}

i32 ReadSized(GIPSharedMemory& ioBlock) {
  GBuffer bytes;
  ioBlock.ReadSizedBytes(bytes);
  return bytes == GBuffer("abcd") ? 1 : 0;
}

const CursorRow kCursorRows[] = {
    {"WriteUInt32WithFourLeft", 4, WriteWord, 0, 0, 8},
    {"WriteUInt32WithThreeLeft", 5, WriteWord, 40160, 0, 5},
    {"WriteUInt32PastTheEnd", 12, WriteWord, 40160, 0, 12},
    {"ReadUInt32WithFourLeft", 4, ReadWord, 0, 0x64636261, 8},
    {"ReadUInt32WithThreeLeft", 5, ReadWord, 40161, 0, 5},
    {"WriteRawAtTheEnd", 8, [](GIPSharedMemory& b) { return b.WriteRaw("wxyz", 4); }, 0, 0, 8},
    {"WriteRawNothing", 0, [](GIPSharedMemory& b) { return b.WriteRaw("wxyz", 0); }, 0, 0, 0},
    {"ReadRawClipped", 6,
     [](GIPSharedMemory& b) {
       char out[4];
       return b.ReadRaw(out, 4);
     },
     0, 2, 8},
    {"ReadBytesClipped", 5,
     [](GIPSharedMemory& b) {
       GBuffer out;
       b.ReadBytes(out, 10);
       return out == GBuffer("bcd") ? out.mLength : -1;
     },
     0, 3, 8},
    {"WriteSizedBytesExactlyFitting", 1, WriteThreeSized, 0, 0, 8},
    {"WriteSizedBytesNotFitting", 2, WriteThreeSized, 40160, 0, 2},
    {"ReadSizedBytes", 0, ReadSized, 0, 1, 8},
    {"ReadSizedBytesLongerThanLeft", 4, ReadSized, 40161, 0, 4},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPSharedMemoryCursor, ::testing::ValuesIn(kCursorRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
