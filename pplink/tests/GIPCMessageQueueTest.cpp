// Tests of mailboxes: the bytes of the header and the records, room and fit, posting only when absent, reading
// everything out, corrupt mailboxes and messages from another process.
#include "pplink/GIPCMessageQueue.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/Notice.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/RowName.h"
#include "testing/ThrowsCode.h"

namespace {

using namespace ipctest;
using namespace testsupport;

constexpr u32 kUserArea = 4108;
constexpr u32 kJobKind = 145;

u32 OwnPid() { return static_cast<u32>(getpid()); }

GBuffer Payload(size_t inLength, char inFill = 'x') {
  const std::string text(inLength, inFill);
  return GBuffer(text.data(), static_cast<i32>(text.size()));
}

std::vector<u8> BytesOf(const std::string& inText) { return std::vector<u8>(inText.begin(), inText.end()); }

// A mailbox of this test process with a queue number of its own, removed before and after the test.
class GIPCMessageQueueTest : public IPCTest {
protected:
  void SetUp() override {
    IPCTest::SetUp();
    static std::atomic<i32> counter{0};
    mQueue = counter++;
    mBlock = "P" + std::to_string(getpid()) + "MQ" + std::to_string(mQueue);
    RemoveObjects();
  }

  std::unique_ptr<GIPCMessageQueue> Create(bool* outCreated = nullptr) const {
    bool created = false;
    auto queue = std::make_unique<GIPCMessageQueue>(-1, getpid(), mQueue, created);
    if (outCreated != nullptr)
      *outCreated = created;
    return queue;
  }

  // The user area as another process sees it.
  std::vector<u8> Area() const {
    const std::vector<u8> object = ReadObject(DataName());
    if (object.size() < kUserArea)
      return {};
    return std::vector<u8>(object.begin() + kUserArea, object.end());
  }
  std::vector<u8> Used() const {
    std::vector<u8> area = Area();
    u32 end = 0;
    std::memcpy(&end, area.data() + GIPCMessageQueue::kEndOffset, 4);
    area.resize(end);
    return area;
  }
  u32 End() const { return ReadObjectWord(DataName(), kUserArea + GIPCMessageQueue::kEndOffset); }
  void SetEnd(u32 inEnd) const { WriteObjectWord(DataName(), kUserArea + GIPCMessageQueue::kEndOffset, inEnd); }
  // Writes words into the user area at inOffset.
  void Put(u32 inOffset, const std::vector<u32>& inWords) const {
    for (size_t i = 0; i < inWords.size(); ++i)
      WriteObjectWord(DataName(), kUserArea + inOffset + static_cast<u32>(4 * i), inWords[i]);
  }

  i32 mQueue = 0;
};

TEST_F(GIPCMessageQueueTest, RecordsAreLaidOutByteForByte) {
  bool created = false;
  auto queue = Create(&created);
  EXPECT_TRUE(created);
  EXPECT_EQ(ReadObjectWord(LockName(), 12), 0u) << "the hold kept for the header is given up";
  EXPECT_EQ(ReadObject(DataName()).size(), kUserArea + 32768u);
  EXPECT_EQ(Used(), Join({Bytes(1), Bytes(8)}));

  ASSERT_TRUE(queue->Post(kJobKind, GBuffer("abc")));
  ASSERT_TRUE(queue->PostFrom(4242, 7, GBuffer()));
  EXPECT_EQ(Used(), Join({Bytes(1), Bytes(51),  // header
                          Bytes(1), Bytes(15), Bytes(OwnPid()), Bytes(kJobKind), Bytes(3), BytesOf("abc"), Bytes(1),
                          Bytes(12), Bytes(4242), Bytes(7), Bytes(0)}));
}

TEST_F(GIPCMessageQueueTest, EachRecordTakesTwentyBytesAndItsPayload) {
  auto queue = Create();
  ASSERT_TRUE(queue->Post(1, Payload(100)));
  ASSERT_TRUE(queue->Post(2, Payload(200)));
  EXPECT_EQ(End(), 8u + 120u + 220u);
}

TEST_F(GIPCMessageQueueTest, AnExistingMailboxIsOpenedWithItsContents) {
  auto first = Create();
  ASSERT_TRUE(first->Post(3, GBuffer("kept")));
  bool created = true;
  GIPCMessageQueue again(-1, getpid(), mQueue, created);
  EXPECT_FALSE(created);
  GIPCMessageQueue existing(-1, getpid(), mQueue);
  EXPECT_TRUE(existing.Contains(3, GBuffer("kept")));
  EXPECT_EQ(End(), 8u + 24u);
}

TEST_F(GIPCMessageQueueTest, OpeningNoMailboxFails) {
  EXPECT_THROWS_CODE(GIPCMessageQueue queue(-1, getpid(), mQueue), 40165u);
  EXPECT_FALSE(ObjectExists(DataName()));
}

// Another program left format 2: both opens fail and the mailbox is released again (no attach stays).
TEST_F(GIPCMessageQueueTest, AnotherFormatIsRefusedAndReleased) {
  auto owner = Create();
  Put(GIPCMessageQueue::kFormatOffset, {2});
  const u32 attached = ReadObjectWord(DataName(), 8);
  EXPECT_THROWS_CODE(GIPCMessageQueue queue(-1, getpid(), mQueue), 40154u);
  bool created = false;
  EXPECT_THROWS_CODE(GIPCMessageQueue queue(-1, getpid(), mQueue, created), 40154u);
  EXPECT_EQ(ReadObjectWord(DataName(), 8), attached);
  EXPECT_TRUE(owner->Post(1, GBuffer("the lock is free")));
}

struct FitRow {
  const char* name;
  size_t before;   // payload of a message posted first (none when 0)
  size_t payload;  // payload of the post under test
  bool posted;
};

void PrintTo(const FitRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GIPCMessageQueueFit : public GIPCMessageQueueTest, public ::testing::WithParamInterface<FitRow> {};

// A post needs the record's 20 bytes and its payload between the end offset and the end of the 32768 bytes;
// a post that does not fit changes nothing.
TEST_P(GIPCMessageQueueFit, PostNeedsRoomForTheWholeRecord) {
  const FitRow& row = GetParam();
  auto queue = Create();
  if (row.before != 0) {
    ASSERT_TRUE(queue->Post(1, Payload(row.before, 'a')));
  }
  const std::vector<u8> before = Area();
  const u32 end = End();
  EXPECT_EQ(queue->Post(2, Payload(row.payload)), row.posted);
  if (row.posted) {
    EXPECT_EQ(End(), end + 20 + row.payload);
  } else {
    EXPECT_EQ(Area(), before);
  }
}

const FitRow kFitRows[] = {
    {"LargestPayloadFillsAnEmptyMailbox", 0, 32740, true},
    {"OneByteMoreNeverFits", 0, 32741, false},
    {"ExactlyTheRoomLeft", 100, 32620, true},
    {"OneByteMoreThanTheRoomLeft", 100, 32621, false},
    {"EmptyPayload", 0, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPCMessageQueueFit, ::testing::ValuesIn(kFitRows), testsupport::RowName());

TEST(GIPCMessageQueueFits, OnlyAgainstAnEmptyMailbox) {
  EXPECT_TRUE(GIPCMessageQueue::Fits(GBuffer()));
  EXPECT_TRUE(GIPCMessageQueue::Fits(Payload(32740)));
  EXPECT_FALSE(GIPCMessageQueue::Fits(Payload(32741)));
}

TEST_F(GIPCMessageQueueTest, ContainsMatchesKindAndExactPayloadFromAnySender) {
  auto queue = Create();
  ASSERT_TRUE(queue->PostFrom(4242, kJobKind, GBuffer("job")));
  EXPECT_TRUE(queue->Contains(kJobKind, GBuffer("job")));
  EXPECT_FALSE(queue->Contains(kJobKind + 1, GBuffer("job")));
  EXPECT_FALSE(queue->Contains(kJobKind, GBuffer("jo")));
  EXPECT_FALSE(queue->Contains(kJobKind, GBuffer("jobs")));
  EXPECT_FALSE(queue->Contains(kJobKind, GBuffer("jox")));
}

TEST_F(GIPCMessageQueueTest, PostIfAbsentAppendsOnlyWhatIsMissing) {
  auto queue = Create();
  ASSERT_TRUE(queue->PostFrom(4242, kJobKind, GBuffer("job")));
  const std::vector<u8> before = Area();
  EXPECT_TRUE(queue->PostIfAbsent(kJobKind, GBuffer("job")));
  EXPECT_EQ(Area(), before);

  EXPECT_TRUE(queue->PostIfAbsentFrom(77, kJobKind, GBuffer("other")));
  EXPECT_EQ(End(), 8u + 23u + 25u);
  EXPECT_TRUE(queue->Contains(kJobKind, GBuffer("other")));
}

// Only the first record of that sender, kind and payload goes; the records after it move down in order, with
// a record of another type among them, and the end offset goes down by its size.
TEST_F(GIPCMessageQueueTest, RemoveOneTakesOutOneRecordAndKeepsTheRestInOrder) {
  auto queue = Create();
  ASSERT_TRUE(queue->PostFrom(11, kJobKind, GBuffer("job")));
  ASSERT_TRUE(queue->PostFrom(22, kJobKind, GBuffer("job")));
  const u32 other = End();
  Put(other, {7, 4, 0xDEADBEEF});
  SetEnd(other + 12);
  ASSERT_TRUE(queue->PostFrom(11, kJobKind, GBuffer("job")));
  ASSERT_TRUE(queue->PostFrom(33, 9, GBuffer("last")));
  const std::vector<u8> before = Area();

  for (const auto& [sender, kind, payload] : {std::tuple<u32, u32, const char*>{44, kJobKind, "job"},
                                              {11, kJobKind + 1, "job"},
                                              {11, kJobKind, "jo"},
                                              {11, kJobKind, "jobs"}})
    EXPECT_FALSE(queue->RemoveOne(sender, kind, GBuffer(payload))) << sender << " " << kind << " " << payload;
  EXPECT_EQ(Area(), before) << "nothing of that sender, kind and payload: nothing changes";

  ASSERT_TRUE(queue->RemoveOne(11, kJobKind, GBuffer("job")));
  const std::vector<u8> used = Used();
  EXPECT_EQ(End(), other + 12u + 23u + 24u - 23u);
  EXPECT_EQ(used,
            Join({Bytes(1), Bytes(End()), std::vector<u8>(before.begin() + 8 + 23, before.begin() + End() + 23)}));
  GIPCMessageArray messages;
  queue->ReadAll(messages);
  ASSERT_EQ(messages.mCount, 3);
  EXPECT_EQ(messages[0]->GetSender(), 22u);
  EXPECT_EQ(messages[1]->GetSender(), 11u);
  EXPECT_EQ(messages[2]->GetPayload(), GBuffer("last"));
}

TEST_F(GIPCMessageQueueTest, PostIfAbsentTellsWhetherItAppended) {
  auto queue = Create();
  bool appended = false;
  EXPECT_TRUE(queue->PostIfAbsent(kJobKind, GBuffer("job"), &appended));
  EXPECT_TRUE(appended);
  EXPECT_TRUE(queue->PostIfAbsent(kJobKind, GBuffer("job"), &appended));
  EXPECT_FALSE(appended) << "an equal message was there";
  EXPECT_FALSE(queue->PostIfAbsent(1, Payload(32740), &appended)) << "no room";
  EXPECT_FALSE(appended);
}

TEST_F(GIPCMessageQueueTest, PostIfAbsentIntoAFullMailboxFails) {
  auto queue = Create();
  ASSERT_TRUE(queue->Post(1, Payload(32700)));
  EXPECT_FALSE(queue->PostIfAbsent(2, Payload(100)));
  EXPECT_TRUE(queue->PostIfAbsent(1, Payload(32700)));
}

TEST_F(GIPCMessageQueueTest, ReadAllTakesEverythingOutInOrder) {
  auto queue = Create();
  ASSERT_TRUE(queue->PostFrom(11, kJobKind, GBuffer("first")));
  ASSERT_TRUE(queue->PostFrom(22, 9, GBuffer()));
  ASSERT_TRUE(queue->PostFrom(33, kJobKind, GBuffer("third")));

  GIPCMessageArray messages;
  messages.Append(std::make_shared<GIPCMessage>());
  queue->ReadAll(messages);
  ASSERT_EQ(messages.mCount, 3);
  EXPECT_EQ(messages[0]->GetSender(), 11u);
  EXPECT_EQ(messages[0]->GetKind(), kJobKind);
  EXPECT_EQ(messages[0]->GetPayload(), GBuffer("first"));
  EXPECT_EQ(messages[1]->GetSender(), 22u);
  EXPECT_EQ(messages[1]->GetKind(), 9u);
  EXPECT_TRUE(messages[1]->GetPayload().IsEmpty());
  EXPECT_EQ(messages[2]->GetPayload(), GBuffer("third"));
  EXPECT_EQ(End(), 8u);
  EXPECT_FALSE(queue->Contains(kJobKind, GBuffer("first")));

  queue->ReadAll(messages);
  EXPECT_EQ(messages.mCount, 0);
  EXPECT_EQ(End(), 8u);
}

// A record of another type between two messages: the searches skip it and reading removes it with the rest.
TEST_F(GIPCMessageQueueTest, RecordsOfOtherTypesAreSkippedAndRemoved) {
  auto queue = Create();
  ASSERT_TRUE(queue->PostFrom(11, 1, GBuffer("a")));
  const u32 other = End();
  Put(other, {7, 4, 0xDEADBEEF});
  SetEnd(other + 12);
  ASSERT_TRUE(queue->PostFrom(22, 2, GBuffer("b")));
  EXPECT_TRUE(queue->Contains(2, GBuffer("b")));

  GIPCMessageArray messages;
  queue->ReadAll(messages);
  ASSERT_EQ(messages.mCount, 2);
  EXPECT_EQ(messages[0]->GetPayload(), GBuffer("a"));
  EXPECT_EQ(messages[1]->GetPayload(), GBuffer("b"));
  EXPECT_EQ(End(), 8u);
}

// A message from another process carries that process's pid.
TEST_F(GIPCMessageQueueTest, MessagesCrossProcesses) {
  auto queue = Create();
  const i32 pid = getpid();
  const i32 number = mQueue;
  ChildProcess child([&] {
    GIPCMessageQueue theirs(-1, pid, number);
    return theirs.Post(kJobKind, GBuffer("from the child")) ? 0 : 1;
  });
  const pid_t sender = child.GetPid();
  ASSERT_EQ(child.Wait(), 0);

  GIPCMessageArray messages;
  queue->ReadAll(messages);
  ASSERT_EQ(messages.mCount, 1);
  EXPECT_EQ(messages[0]->GetSender(), static_cast<u32>(sender));
  EXPECT_EQ(messages[0]->GetPayload(), GBuffer("from the child"));
}

// A creating open that keeps its lock holds the lock word until the caller gives its hold up.
TEST_F(GIPCMessageQueueTest, CreatingOpenCanKeepItsLock) {
  bool created = false;
  GIPSharedMemory block(GBuffer(), GBuffer(mBlock.c_str()), 64, created, true);
  EXPECT_TRUE(created);
  EXPECT_EQ(ReadObjectWord(LockName(), 12), OwnPid());
  block.Unlock();
  EXPECT_EQ(ReadObjectWord(LockName(), 12), 0u);
}

struct CorruptRow {
  const char* name;
  // Words written at the end offset, after one sound message, and the end offset set afterwards (0: just
  // after those words).
  std::vector<u32> words;
  u32 end;
};

void PrintTo(const CorruptRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GIPCMessageQueueCorrupt : public GIPCMessageQueueTest, public ::testing::WithParamInterface<CorruptRow> {};

// A mailbox whose end offset or record lengths cannot be right: the searches and the read stop with 40167,
// nothing is taken out and no byte of the mailbox changes, so the peer's messages are all still there. A search
// that finds the sound message before the damage answers, but the message is not taken out.
TEST_P(GIPCMessageQueueCorrupt, WalksStopWithAnErrorAndChangeNothing) {
  const CorruptRow& row = GetParam();
  auto queue = Create();
  ASSERT_TRUE(queue->PostFrom(11, 1, GBuffer("sound")));
  const u32 at = End();
  Put(at, row.words);
  SetEnd(row.end != 0 ? row.end : at + static_cast<u32>(4 * row.words.size()));
  const std::vector<u8> before = Area();

  EXPECT_THROWS_CODE(queue->Contains(2, GBuffer("absent")), 40167u);
  EXPECT_THROWS_CODE(queue->PostIfAbsent(2, GBuffer("absent")), 40167u);
  EXPECT_THROWS_CODE(queue->RemoveOne(11, 2, GBuffer("absent")), 40167u);
  if (row.end == 0) {  // the end offset is sound: the walk meets the sound message before the damage
    EXPECT_TRUE(queue->Contains(1, GBuffer("sound")));
    EXPECT_THROWS_CODE(queue->RemoveOne(11, 1, GBuffer("sound")), 40167u);
  }
  EXPECT_FALSE(queue->Post(2, GBuffer("lost?")));
  GIPCMessageArray messages;
  EXPECT_THROWS_CODE(queue->ReadAll(messages), 40167u);
  EXPECT_EQ(messages.mCount, 0);
  EXPECT_EQ(Area(), before);
}

const CorruptRow kCorruptRows[] = {
    {"EndBeforeTheFirstRecord", {}, 4},
    {"EndPastTheMailbox", {}, 32772},
    {"LengthWrapsAround", {1, 0xFFFFFFF8, 0, 0, 0}, 0},
    {"LengthRunsPastTheEnd", {1, 40, 0, 2, 4, 0}, 0},
    {"MessageShorterThanItsHeader", {1, 8, 0, 2}, 0},
    {"PayloadLongerThanItsRecord", {1, 16, 0, 2, 5, 0}, 0},
    {"OtherTypeRunsPastTheEnd", {7, 100}, 0},
    {"TailTooShortForARecord", {1}, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPCMessageQueueCorrupt, ::testing::ValuesIn(kCorruptRows), testsupport::RowName());

// A post into a mailbox whose end offset is impossible fails and writes nothing.
TEST_F(GIPCMessageQueueTest, PostIntoACorruptEndChangesNothing) {
  auto queue = Create();
  for (u32 end : {0u, 7u, 32769u, 0xFFFFFFF0u}) {
    SetEnd(end);
    const std::vector<u8> before = Area();
    EXPECT_FALSE(queue->Post(1, GBuffer("lost?"))) << end;
    EXPECT_EQ(Area(), before) << end;
  }
}

// A mailbox that a careless peer left with end 16 and one record at 8 whose length (12) runs past that end: a post
// from another process appended behind it would never be found (every walk stops at the damage), so both posts
// fail and the mailbox stays as it was, still refused by the searches and the read.
TEST_F(GIPCMessageQueueTest, PostIntoADamagedMailboxFailsAndChangesNothing) {
  auto queue = Create();
  Put(GIPCMessageQueue::kFirstRecord, {1, 12});
  SetEnd(16);
  const std::vector<u8> before = Area();
  const i32 pid = getpid();
  const i32 number = mQueue;
  ChildProcess child([&] {
    GIPCMessageQueue theirs(-1, pid, number);
    const bool posted = theirs.Post(kJobKind, GBuffer("job"));
    const bool postedFrom = theirs.PostFrom(4242, kJobKind, GBuffer("job"));
    return (posted ? 1 : 0) | (postedFrom ? 2 : 0);
  });
  EXPECT_EQ(child.Wait(std::chrono::seconds(10)), 0) << "1: Post, 2: PostFrom reported the job posted";
  EXPECT_EQ(Area(), before);
  EXPECT_THROWS_CODE(queue->Contains(kJobKind, GBuffer("job")), 40167u);
  GIPCMessageArray messages;
  EXPECT_THROWS_CODE(queue->ReadAll(messages), 40167u);
}

struct CutDownRow {
  const char* name;
  bool lockObject;  // the lock object is cut down, else the data object
};

void PrintTo(const CutDownRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GIPCMessageQueueCutDown : public GIPCMessageQueueTest, public ::testing::WithParamInterface<CutDownRow> {};

// Another process cuts the mailbox's data object or lock object down to nothing while a child has the mailbox
// mapped. Touching it would end the child with a bus error; instead its read fails with 40167 taking nothing,
// a post fails quietly, and closing the mailbox touches nothing. The child exits 0 when it saw all that.
TEST_P(GIPCMessageQueueCutDown, NextAccessFailsInsteadOfFaulting) {
  const CutDownRow& row = GetParam();
  const i32 owner = getpid();
  const i32 number = mQueue;
  Notice opened;
  Notice cut;
  ChildProcess child([&] {
    bool created = false;
    GIPCMessageQueue queue(-1, owner, number, created);
    if (!queue.Post(kJobKind, GBuffer("before")))
      return 1;
    opened.Send();
    if (!cut.WaitFor())
      return 2;
    GIPCMessageArray messages;
    if (!ThrowsCode([&] { queue.ReadAll(messages); }, 40167u) || messages.mCount != 0)
      return 3;
    if (!ThrowsCode([&] { queue.Contains(kJobKind, GBuffer("before")); }, 40167u))
      return 4;
    return queue.Post(kJobKind, GBuffer("after")) ? 5 : 0;
  });
  ASSERT_TRUE(opened.WaitFor());
  ResizeObject(row.lockObject ? LockName() : DataName(), 0);
  cut.Send();
  EXPECT_EQ(child.Wait(), 0) << "-1: the child died of a signal";
}

const CutDownRow kCutDownRows[] = {
    {"DataObject", false},
    {"LockObject", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPCMessageQueueCutDown, ::testing::ValuesIn(kCutDownRows), testsupport::RowName());

struct UnfinishedRow {
  const char* name;
  bool lockObject;  // the lock object is left unfinished, else the data object
  bool ownerRuns;   // the mailbox's owner still runs
};

void PrintTo(const UnfinishedRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GIPCMessageQueueUnfinished : public GIPCMessageQueueTest, public ::testing::WithParamInterface<UnfinishedRow> {};

// A mailbox object that stays unfinished (a data object shorter than its header, a lock object without its
// magic) is made anew after the wait only when it was left by a creator that died: while the owner of the
// mailbox runs, its object is left exactly as it is and the open fails with 40167, so no message goes into a
// mailbox that the owner never reads.
TEST_P(GIPCMessageQueueUnfinished, IsMadeAnewOnlyWhenItsOwnerIsGone) {
  const UnfinishedRow& row = GetParam();
  Notice end;
  ChildProcess owner([&] { return end.WaitFor() ? 0 : 1; });
  const i32 pid = row.ownerRuns ? owner.GetPid() : MakeDeadPid();
  mBlock = "P" + std::to_string(pid) + "MQ0";
  RemoveObjects();
  const std::string name = row.lockObject ? LockName() : DataName();
  const std::vector<u8> damaged(row.lockObject ? 80 : 100, 0);
  WriteObject(name, damaged);
  const u64 inode = ObjectInode(name);

  bool created = false;
  EXPECT_THROWS_CODE(GIPCMessageQueue queue(-1, pid, 0, created), row.ownerRuns ? 40167u : 0u);
  if (row.ownerRuns) {
    EXPECT_EQ(ObjectInode(name), inode);
    EXPECT_EQ(ReadObject(name), damaged);
  } else {
    EXPECT_TRUE(created);
    EXPECT_NE(ObjectInode(name), inode);
  }
  RemoveObjects();
  end.Send();
  EXPECT_EQ(owner.Wait(), 0);
}

const UnfinishedRow kUnfinishedRows[] = {
    {"DataObjectOfARunningOwner", false, true},
    {"LockObjectOfARunningOwner", true, true},
    {"DataObjectOfAnOwnerThatDied", false, false},
    {"LockObjectOfAnOwnerThatDied", true, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPCMessageQueueUnfinished, ::testing::ValuesIn(kUnfinishedRows),
                         testsupport::RowName());

}  // namespace
