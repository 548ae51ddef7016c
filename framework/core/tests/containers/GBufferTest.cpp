// Tests of the byte buffer: storage and growth, copy rules, views, editing, searching, hashing and numbers.
#include "core/GBuffer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "core/GException.h"
#include "testing/RowName.h"
#include "testing/ThrowsCode.h"

namespace {

// Copies exactly mLength bytes, so embedded NULs count and bytes past the length do not; an empty
// buffer gives an empty string without reading mData, which may then be null.
std::string Text(const GBuffer& inBuffer) {
  if (inBuffer.IsEmpty())
    return std::string();
  return std::string(reinterpret_cast<const char*>(inBuffer.mData), static_cast<size_t>(inBuffer.mLength));
}

// Keeps only the bits of mCapacity under kSizeMask, so the growth rows compare the block size
// alone.
u32 BlockSize(const GBuffer& inBuffer) { return inBuffer.mCapacity & GBuffer::kSizeMask; }

}  // namespace

// ---- Growth: the block sizes that storing, appending and reserving leave behind.

struct GrowthRow {
  const char* mName;
  std::function<void(GBuffer&)> mAct;
  const char* mText;
  u32 mBlockSize;
};

class GBufferGrowth : public testing::TestWithParam<GrowthRow> {};

// Each row starts from a default buffer and runs its action, then checks the text, that the buffer
// owns its block, and that block's size.
TEST_P(GBufferGrowth, LeavesTheBlockSize) {
  GBuffer buffer;
  GetParam().mAct(buffer);
  EXPECT_EQ(Text(buffer), GetParam().mText);
  EXPECT_TRUE(buffer.IsOwned());
  EXPECT_EQ(BlockSize(buffer), GetParam().mBlockSize);
}

// A row's "need" is the length plus two bytes, the room of the doubly terminated owned view. Set
// and Reserve take exactly the need: ten bytes get 12, Reserve(20) gets 22. An append or replace
// that outgrows the block gets the need plus a third of it, so a need of 9 gets 9 + 3 = 12. A
// smaller later Set or Reserve keeps the larger block.
const GrowthRow kGrowthRows[] = {
    {"AppendOneByteToEmpty", [](GBuffer& b) { b.Append("x", 1); }, "x", 8},
    {"AppendToSixInEight",
     [](GBuffer& b) {
       b.Append("a", 1);      // need 3: a block of 8
       b.Append("bcdef", 5);  // need 8: fits
       b.Append("g", 1);      // need 9: 9 + 3
     },
     "abcdefg", 12},
    {"AssignTakesExactly", [](GBuffer& b) { b.Set("0123456789", 10); }, "0123456789", 12},
    {"AssignReusesALargerBlock",
     [](GBuffer& b) {
       b.Set("0123456789", 10);
       b.Set("ab", 2);
     },
     "ab", 12},
    {"AssignGrowsExactly",
     [](GBuffer& b) {
       b.Set("ab", 2);
       b.Set("0123456789", 10);
     },
     "0123456789", 12},
    {"ReserveTakesExactly", [](GBuffer& b) { b.Reserve(20); }, "", 22},
    {"ReserveNeverShrinks",
     [](GBuffer& b) {
       b.Reserve(20);
       b.Reserve(3);
     },
     "", 22},
    {"AppendByteToEmpty", [](GBuffer& b) { b.AppendByte('a'); }, "a", 10},
    {"AppendByteGrowsByAThird",
     [](GBuffer& b) {
       // The first byte gets a block of 10, which holds up to eight bytes (8 + 2). The ninth byte
       // needs 11, so the block grows to 11 + 11 / 3 = 14.
       for (char c : std::string("abcdefghi"))
         b.AppendByte(static_cast<u8>(c));
     },
     "abcdefghi", 14},
    {"AppendUnitToEmpty", [](GBuffer& b) { b.AppendUnit(0x4141); }, "AA", 10},
    {"ReplaceInPlace",
     [](GBuffer& b) {
       b.Set("abcdef", 6);
       b.Replace(1, 2, "XY", 2);
     },
     "aXYdef", 8},
    {"ReplaceThatGrows",
     [](GBuffer& b) {
       b.Set("abcdef", 6);
       b.Replace(1, 1, "XYZ", 3);  // need 10: 10 + 3
     },
     "aXYZcdef", 13},
    {"AssignedEmptyKeepsTheBlock",
     [](GBuffer& b) {
       b.Set("abcdef", 6);
       b = GBuffer();
     },
     "", 8},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBufferGrowth, testing::ValuesIn(kGrowthRows), testsupport::RowName());

// An empty C string allocates nothing and GetCString returns the same pointer a default buffer
// gives. An owned buffer emptied by Remove still compares equal, so empty buffers are equal
// however they are stored.
TEST(GBuffer, EmptyCStringGivesNoData) {
  const GBuffer empty("");
  EXPECT_EQ(empty.mData, nullptr);
  EXPECT_EQ(empty.GetCString(), GBuffer().GetCString());
  EXPECT_EQ(*empty.GetCString(), 0);
  EXPECT_EQ(empty.Hash(), 0u);
  EXPECT_EQ(empty, GBuffer::kEmpty);
  GBuffer owned("abc");
  owned.Remove(0, 3);
  EXPECT_EQ(empty, owned);
  EXPECT_EQ(GBuffer(static_cast<const char*>(nullptr)).mData, nullptr);
}

// A copy of an owned buffer gets its own block, so writing through the copy's mData leaves the
// source as it was. Assigning over a longer owned text also ends with a block apart from the
// source.
TEST(GBuffer, OwnedCopyIsDeep) {
  const GBuffer source("abc");
  GBuffer copy(source);
  EXPECT_NE(copy.mData, source.mData);
  EXPECT_TRUE(copy.IsOwned());
  copy.mData[0] = 'X';
  EXPECT_EQ(Text(source), "abc");
  GBuffer assigned("a much longer text than abc");
  assigned = source;
  EXPECT_EQ(Text(assigned), "abc");
  EXPECT_NE(assigned.mData, source.mData);
}

// SetReference borrows the caller's bytes without owning them, with mCapacity 4 for "abc": the
// three characters and the array's NUL. Copies and assignments of a borrowed buffer point at the
// same bytes, even over a buffer that owned a block. The first write, here Append, moves that one
// copy into its own block, while the lender and the other buffers still read kText.
TEST(GBuffer, BorrowedCopySharesUntilWritten) {
  static const char kText[] = "abc";
  GBuffer borrowed;
  borrowed.SetReference(kText);
  EXPECT_FALSE(borrowed.IsOwned());
  EXPECT_EQ(borrowed.mCapacity, 4u);
  GBuffer copy(borrowed);
  EXPECT_EQ(copy.mData, reinterpret_cast<const u8*>(kText));
  GBuffer assigned("owned before");
  assigned = borrowed;
  EXPECT_EQ(assigned.mData, reinterpret_cast<const u8*>(kText));
  EXPECT_FALSE(assigned.IsOwned());

  copy.Append("d", 1);
  EXPECT_TRUE(copy.IsOwned());
  EXPECT_EQ(Text(copy), "abcd");
  EXPECT_STREQ(kText, "abc");
  EXPECT_EQ(borrowed.mData, reinterpret_cast<const u8*>(kText));
}

// Each of these edits, including a plain write through GetWritableData, first takes the borrowed
// bytes into an owned block. So the writable lender still reads "banana" after every one of them.
TEST(GBuffer, EditsNeverWriteBorrowedBytes) {
  char lender[] = "banana";
  const std::function<void(GBuffer&)> edits[] = {
      [](GBuffer& b) { b.AppendByte('!'); },
      [](GBuffer& b) { b.AppendUnit(0x2121); },
      [](GBuffer& b) { b.Replace(0, 1, "B", 1); },
      [](GBuffer& b) { b.Remove(0, 1); },
      [](GBuffer& b) { b.ReplaceAll(0, GBuffer("a"), GBuffer("o")); },
      [](GBuffer& b) { b.ReplaceByte(0, 'a', 'o'); },
      [](GBuffer& b) { b.GetWritableData()[0] = 'B'; },
  };
  // Each edit gets a fresh borrowed buffer, so it starts from borrowed storage and not from the
  // owned block an earlier edit left.
  for (const auto& edit : edits) {
    GBuffer buffer;
    buffer.SetReference(lender);
    edit(buffer);
    EXPECT_TRUE(buffer.IsOwned());
    EXPECT_STREQ(lender, "banana");
  }
}

// Self-assignment leaves the text as it was. Assigning kEmpty or a null C string only sets the
// length to 0 and keeps the owned block for later use.
TEST(GBuffer, EmptyAssignmentKeepsTheBlockAndSelfAssignmentNothing) {
  GBuffer buffer("abcdef");
  const u8* block = buffer.mData;
  buffer = buffer;
  EXPECT_EQ(Text(buffer), "abcdef");
  buffer = GBuffer::kEmpty;
  EXPECT_EQ(buffer.mLength, 0);
  EXPECT_EQ(buffer.mData, block);
  buffer = static_cast<const char*>(nullptr);
  EXPECT_EQ(buffer.mData, block);
}

// An empty string given to SetReference is not borrowed: the owned block and its ownership stay,
// and only the length drops to 0.
TEST(GBuffer, SetReferenceOfEmptyOnlyClearsTheLength) {
  GBuffer buffer("abc");
  const u8* block = buffer.mData;
  buffer.SetReference("");
  EXPECT_EQ(buffer.mLength, 0);
  EXPECT_EQ(buffer.mData, block);
  EXPECT_TRUE(buffer.IsOwned());
}

// Swap moves each buffer's storage together with its ownership, so the former borrower now owns
// "mine" and the former owner borrows kText.
TEST(GBuffer, SwapExchangesOwnership) {
  static const char kText[] = "lent";
  GBuffer owned("mine");
  GBuffer borrowed;
  borrowed.SetReference(kText);
  owned.Swap(borrowed);
  EXPECT_FALSE(owned.IsOwned());
  EXPECT_EQ(Text(owned), "lent");
  EXPECT_TRUE(borrowed.IsOwned());
  EXPECT_EQ(Text(borrowed), "mine");
}

// The borrowed capacity 4 is one more than the length 3, so the NUL after the content lies inside
// the view. GetCString hands back the lender's own pointer without copying.
TEST(GBuffer, GetCStringKeepsATerminatedBorrowedString) {
  static const char kText[] = "abc";
  GBuffer buffer;
  buffer.SetReference(kText);
  EXPECT_EQ(buffer.GetCString(), kText);
  EXPECT_FALSE(buffer.IsOwned());
}

// The fields are set by hand to borrow a view of length 3 with capacity 3, so the 'X' after the
// content lies outside the view and must not become a NUL. GetCString copies instead, into an
// owned block with zero bytes at index 3 and 4, and the lender keeps its 'X'.
TEST(GBuffer, GetCStringCopiesBytesBorrowedWithoutRoomForANul) {
  char lender[] = {'a', 'b', 'c', 'X'};
  GBuffer buffer;
  buffer.mData = reinterpret_cast<u8*>(lender);
  buffer.mLength = 3;
  buffer.mCapacity = 3;
  const char* view = buffer.GetCString();
  EXPECT_NE(view, lender);
  EXPECT_TRUE(buffer.IsOwned());
  EXPECT_STREQ(view, "abc");
  EXPECT_EQ(view[4], 0);
  EXPECT_EQ(lender[3], 'X');
}

// Assigning kEmpty keeps the borrowed pointer at length 0. GetCString and GetWritableData must
// still give a zero byte without writing it into the lender's first byte.
TEST(GBuffer, GetCStringOfABorrowedEmptyViewWritesNothing) {
  char lender[] = "abc";
  GBuffer buffer;
  buffer.SetReference(lender);
  buffer = GBuffer::kEmpty;  // length 0, still borrowing
  EXPECT_EQ(*buffer.GetCString(), 0);
  EXPECT_EQ(*buffer.GetWritableData(), 0);
  EXPECT_STREQ(lender, "abc");
}

// Two units fill bytes 0..3, so the zeros at 4 and 5 end the view both as a C string and as a
// string of 16-bit units. The units are stored in host order, which the memcpy compare reads back.
TEST(GBuffer, OwnedViewsAreDoublyTerminated) {
  GBuffer buffer;
  buffer.AppendUnit(0x0041).AppendUnit(0x0042);
  const char* view = buffer.GetCString();
  EXPECT_EQ(view[4], 0);
  EXPECT_EQ(view[5], 0);
  u16 unit;
  std::memcpy(&unit, view, 2);
  EXPECT_EQ(unit, 0x0041);
}

// Reserve(0x7FFFFFFF) throws GMemoryException. So does growing a view of length 0x7FFFFFF0 by 16
// bytes, since 0x7FFFFFF0 + 16 = 0x80000000 is past the largest i32. Both throws leave length and
// data untouched.
TEST(GBuffer, SizesBeyondThirtyOneBitsThrow) {
  GBuffer buffer;
  EXPECT_THROW(buffer.Reserve(0x7FFFFFFF), GMemoryException);
  static u8 kByte = 'x';
  buffer.mData = &kByte;  // a borrowed view claiming nearly the largest length
  buffer.mLength = 0x7FFFFFF0;
  buffer.mCapacity = 0;
  EXPECT_THROW(buffer.Append("0123456789abcdef", 16), GMemoryException);
  EXPECT_THROW(buffer.Replace(0, 0, "0123456789abcdef", 16), GMemoryException);
  EXPECT_EQ(buffer.mLength, 0x7FFFFFF0);
  EXPECT_EQ(buffer.mData, &kByte);
  // The buffer is emptied again before it goes out of scope, so destruction finds no hand-made
  // view of the static byte.
  buffer.mData = nullptr;
  buffer.mLength = 0;
}

// ---- Editing.

struct EditRow {
  const char* mName;
  const char* mStart;
  std::function<bool(GBuffer&)> mAct;
  const char* mText;
  bool mResult;
};

class GBufferEdit : public testing::TestWithParam<EditRow> {};

// Each row builds the buffer from mStart, checks the bool the action returns, then the text.
TEST_P(GBufferEdit, GivesTheText) {
  GBuffer buffer(GetParam().mStart);
  EXPECT_EQ(GetParam().mAct(buffer), GetParam().mResult);
  EXPECT_EQ(Text(buffer), GetParam().mText);
}

// ReplaceAll resumes after each inserted replacement, so "aXa" with "a" to "aa" stops at "aaXaa"
// instead of looping. Matches run left to right without overlap, so "aaa" with "aa" to "b" gives
// "ba". An empty find or no match returns false and changes nothing. When the find argument is the
// buffer itself, the whole text is one match. ReplaceByte of a byte by itself still returns true
// and ends.
const EditRow kEditRows[] = {
    {"ReplaceAllThatGrowsIsNotRescanned", "aXa",
     [](GBuffer& b) { return b.ReplaceAll(0, GBuffer("a"), GBuffer("aa")); }, "aaXaa", true},
    {"ReplaceAllThatShrinks", "abcabc", [](GBuffer& b) { return b.ReplaceAll(0, GBuffer("bc"), GBuffer("")); }, "aa",
     true},
    {"ReplaceAllFromAPosition", "aaaa", [](GBuffer& b) { return b.ReplaceAll(2, GBuffer("a"), GBuffer("b")); }, "aabb",
     true},
    {"ReplaceAllOverlappingMatches", "aaa", [](GBuffer& b) { return b.ReplaceAll(0, GBuffer("aa"), GBuffer("b")); },
     "ba", true},
    {"ReplaceAllNotFound", "abc", [](GBuffer& b) { return b.ReplaceAll(0, GBuffer("x"), GBuffer("y")); }, "abc", false},
    {"ReplaceAllOfEmptyFind", "abc", [](GBuffer& b) { return b.ReplaceAll(0, GBuffer(""), GBuffer("y")); }, "abc",
     false},
    {"ReplaceAllOfItself", "ab", [](GBuffer& b) { return b.ReplaceAll(0, b, GBuffer("<ab>")); }, "<ab>", true},
    {"ReplaceByteSameByteEnds", "xx", [](GBuffer& b) { return b.ReplaceByte(0, 'x', 'x'); }, "xx", true},
    {"ReplaceByteFromAPosition", "xaxa", [](GBuffer& b) { return b.ReplaceByte(1, 'x', 'y'); }, "xaya", true},
    {"ReplaceBytePastTheEnd", "xx", [](GBuffer& b) { return b.ReplaceByte(2, 'x', 'y'); }, "xx", false},
    {"ReplaceByteNotFound", "abc", [](GBuffer& b) { return b.ReplaceByte(0, 'x', 'y'); }, "abc", false},
    {"ReplaceWithItsOwnBytes", "abcdefgh",
     [](GBuffer& b) {
       // The source points into the buffer's own bytes "efgh" while the edit may have to grow the
       // block. The expected "efghcdefgh" shows the bytes are read as they were before the edit.
       b.Replace(0, 2, b.mData + 4, 4);
       return true;
     },
     "efghcdefgh", true},
    {"ReplaceInPlaceWithItsOwnBytes", "abcdefgh",
     [](GBuffer& b) {
       b.Reserve(40);
       // With 40 bytes reserved the edit happens in place: the tail "cdefgh" moves from offset 2
       // to 4, over where "efgh" sat. The same result shows the source is read before it is
       // overwritten.
       b.Replace(0, 2, b.mData + 4, 4);
       return true;
     },
     "efghcdefgh", true},
    {"AppendItself", "abc",
     [](GBuffer& b) {
       // Appending the buffer to itself must read its three bytes before extending them, so "abc"
       // becomes "abcabc".
       b += b;
       return true;
     },
     "abcabc", true},
    {"RemoveAMiddle", "abcdef",
     [](GBuffer& b) {
       b.Remove(1, 3);
       return true;
     },
     "aef", true},
    {"SetLengthCuts", "abcdef",
     [](GBuffer& b) {
       b.SetLength(2);
       return true;
     },
     "ab", true},
    {"MidIntoItself", "abcdef",
     [](GBuffer& b) {
       // Mid writes into its first argument, here the source itself, and still takes "cde" from
       // position 2 with count 3.
       b.Mid(b, 2, 3);
       return true;
     },
     "cde", true},
    {"PlusAppendsTheRight", "ab",
     [](GBuffer& b) {
       b = b + GBuffer("cd");
       return true;
     },
     "abcd", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBufferEdit, testing::ValuesIn(kEditRows), testsupport::RowName());

// ---- Searching.

struct FindRow {
  const char* mName;
  std::function<i32(const GBuffer&)> mFind;
  i32 mIndex;
};

class GBufferFind : public testing::TestWithParam<FindRow> {};

TEST_P(GBufferFind, GivesTheIndex) {
  // Bytes: "abcabc" then the units 'x' 'y' in host order at bytes 6..9.
  GBuffer buffer("abcabc");
  buffer.AppendUnit('x').AppendUnit('y');
  EXPECT_EQ(GetParam().mFind(buffer), GetParam().mIndex);
}

// The set searches take the set, its count and a start. kSetAB with count 2 from byte 2 finds the
// 'a' at 3. A count of 0 matches no byte, so FindFirstOf fails and FindFirstNotOf returns the
// start itself. FindFirstUnitOf with count 1 looks only for 'y' and from unit 1 finds unit 4.
const u8 kSetAB[] = {'a', 'b'};
const u16 kUnitSet[] = {'y', 0x6261};

// Byte searches give byte offsets, while FindUnit, ReverseFindUnit, the unit-set searches and Find
// with third argument true give unit indexes. "bc" lies at bytes 1 and 4; unit mode skips the odd
// offset, so byte 4 gives unit 2. The 10 bytes hold 5 units, so a unit search from 5 fails. An
// empty needle matches at 0 from any start. GBuffer("y", 2) takes 'y' and the literal's NUL, which
// match at byte 8, the last place a two-byte needle fits. ReverseFindByte treats a limit of 100
// like the last byte and so finds the 'a' at 3.
const FindRow kFindRows[] = {
    {"EmptyNeedleFromFarAway", [](const GBuffer& b) { return b.Find(GBuffer(""), 100); }, 0},
    {"NeedleLongerThanBuffer", [](const GBuffer& b) { return b.Find(GBuffer("abcabcxxxxx")); }, -1},
    {"FirstMatch", [](const GBuffer& b) { return b.Find(GBuffer("bc")); }, 1},
    {"FromAfterTheFirst", [](const GBuffer& b) { return b.Find(GBuffer("bc"), 2); }, 4},
    {"MatchAtTheLastCandidate", [](const GBuffer& b) { return b.Find(GBuffer("y", 2)); }, 8},
    {"FromPastTheLastCandidate", [](const GBuffer& b) { return b.Find(GBuffer("abc"), 4); }, -1},
    {"BytesAtAnOddOffset", [](const GBuffer& b) { return b.Find(GBuffer("bca")); }, 1},
    {"UnitsSkipOddOffsets", [](const GBuffer& b) { return b.Find(GBuffer("bca"), 0, true); }, -1},
    {"UnitsAtEvenOffsets", [](const GBuffer& b) { return b.Find(GBuffer("bc"), 0, true); }, 2},
    {"UnitsNeedleLongerThanBuffer", [](const GBuffer& b) { return b.Find(GBuffer("abcabcxxyyz"), 0, true); }, -1},
    {"FindByte", [](const GBuffer& b) { return b.FindByte('c', 3); }, 5},
    {"FindBytePastTheEnd", [](const GBuffer& b) { return b.FindByte('a', 10); }, -1},
    {"FindUnit", [](const GBuffer& b) { return b.FindUnit('y'); }, 4},
    {"FindUnitPastTheEnd", [](const GBuffer& b) { return b.FindUnit('y', 5); }, -1},
    {"FindFirstOf", [](const GBuffer& b) { return b.FindFirstOf(kSetAB, 2, 2); }, 3},
    {"FindFirstOfEmptySet", [](const GBuffer& b) { return b.FindFirstOf(kSetAB, 0, 0); }, -1},
    {"FindFirstNotOf", [](const GBuffer& b) { return b.FindFirstNotOf(kSetAB, 2, 0); }, 2},
    {"FindFirstNotOfEmptySet", [](const GBuffer& b) { return b.FindFirstNotOf(kSetAB, 0, 3); }, 3},
    {"FindFirstNotOfPastTheEnd", [](const GBuffer& b) { return b.FindFirstNotOf(kSetAB, 2, 10); }, -1},
    {"FindFirstUnitOf", [](const GBuffer& b) { return b.FindFirstUnitOf(kUnitSet, 2, 0); }, 0},
    {"FindFirstUnitOfFromOne", [](const GBuffer& b) { return b.FindFirstUnitOf(kUnitSet, 1, 1); }, 4},
    {"FindFirstUnitNotOf", [](const GBuffer& b) { return b.FindFirstUnitNotOf(kUnitSet, 2, 0); }, 1},
    {"FindFirstUnitNotOfEmptySet", [](const GBuffer& b) { return b.FindFirstUnitNotOf(kUnitSet, 0, 2); }, 2},
    {"ReverseFindByte", [](const GBuffer& b) { return b.ReverseFindByte('a', 100); }, 3},
    {"ReverseFindByteBelowALimit", [](const GBuffer& b) { return b.ReverseFindByte('a', 2); }, 0},
    {"ReverseFindByteNegativeLimit", [](const GBuffer& b) { return b.ReverseFindByte('a', -1); }, -1},
    {"ReverseFindUnit", [](const GBuffer& b) { return b.ReverseFindUnit('x', 4); }, 3},
    {"ReverseFindUnitNotFound", [](const GBuffer& b) { return b.ReverseFindUnit('y', 3); }, -1},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBufferFind, testing::ValuesIn(kFindRows), testsupport::RowName());

// An empty buffer finds no byte and no non-empty needle, but the empty needle still matches at 0.
TEST(GBuffer, FindInEmptyBufferFails) {
  EXPECT_EQ(GBuffer().Find(GBuffer("a")), -1);
  EXPECT_EQ(GBuffer().Find(GBuffer("")), 0);
  EXPECT_EQ(GBuffer().FindByte('a'), -1);
  EXPECT_EQ(GBuffer().ReverseFindByte('a', 5), -1);
}

struct MidRow {
  const char* mName;
  i32 mPos;
  i32 mCount;
  const char* mPart;
};

class GBufferMid : public testing::TestWithParam<MidRow> {};

// Every non-empty part is an owned copy, not a view into buffer.
TEST_P(GBufferMid, GivesThePart) {
  const GBuffer buffer("abcdef");
  const GBuffer part = buffer.Mid(GetParam().mPos, GetParam().mCount);
  EXPECT_EQ(Text(part), GetParam().mPart);
  EXPECT_TRUE(part.IsEmpty() || part.IsOwned());
}

// A count of -1 takes the rest, and a count past the end is cut there. Any other negative count, a
// start at or past the end, or a count of 0 gives an empty part.
const MidRow kMidRows[] = {
    {"RestByMinusOne", 3, -1, "def"}, {"CountPastTheEnd", 3, 10, "def"},
    {"PosPastTheEnd", 7, 1, ""},      {"OtherNegativeCount", 2, -2, ""},
    {"PosAtTheEnd", 6, 1, ""},        {"ZeroCount", 0, 0, ""},
    {"Inside", 1, 2, "bc"},           {"Whole", 0, 6, "abcdef"},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBufferMid, testing::ValuesIn(kMidRows), testsupport::RowName());

// ---- Hashing: 32-bit MurmurHash2, seed 0, little-endian words.

struct HashRow {
  const char* mName;
  std::string mBytes;
  u32 mHash;
};

class GBufferHash : public testing::TestWithParam<HashRow> {};

TEST_P(GBufferHash, IsMurmurHash2) {
  // The explicit size keeps the NUL inside HighBytesAndNul, which a C-string constructor would
  // stop at.
  const GBuffer buffer(GetParam().mBytes.data(), static_cast<i32>(GetParam().mBytes.size()));
  EXPECT_EQ(buffer.Hash(), GetParam().mHash);
}

// The lengths 4 to 7 give word tails of 0 to 3 bytes, so each tail case of the word loop is hit,
// along with lengths below one word.
const HashRow kHashRows[] = {
    {"Empty", "", 0},
    {"OneByte", "a", 0x92685F5E},
    {"ThreeBytes", "abc", 0x13577C9B},
    {"OneWord", "abcd", 0x26873021},
    {"WordAndOne", "hello", 0xE56129CB},
    {"WordAndTwo", "abcdef", 0x4BC8E979},
    {"WordAndThree", "abcdefg", 0xF9A1CEF3},
    {"Sentence", "The quick brown fox jumps over the lazy dog", 0x212729D0},
    {"HighBytesAndNul", std::string("\xff\x00\x80", 3), 0x8C745435},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBufferHash, testing::ValuesIn(kHashRows), testsupport::RowName());

// Equality and Hash depend on the bytes only: a borrowed and an owned "same" match. A shorter
// text, or one differing in a single letter's case, does not match.
TEST(GBuffer, HashAndEqualityIgnoreOwnership) {
  GBuffer borrowed;
  borrowed.SetReference("same");
  const GBuffer owned("same");
  EXPECT_EQ(borrowed, owned);
  EXPECT_EQ(borrowed.Hash(), owned.Hash());
  EXPECT_NE(owned, GBuffer("sam"));
  EXPECT_NE(owned, GBuffer("samE"));
}

// ---- Number texts, also under a process locale whose decimal separator is a comma.

// Runs each test once in the "C" locale and once with LC_NUMERIC set to German (decimal comma), which the
// number texts must ignore. The German locale comes from the system or from the one the build compiles.
class GBufferNumbers : public testing::TestWithParam<bool> {
protected:
  // The false run leaves the "C" locale in place. If the system lacks de_DE.UTF-8, LOCPATH is
  // pointed at the build's compiled locales when GBUFFER_TEST_LOCPATH is defined, and setlocale is
  // tried again.
  void SetUp() override {
    if (!GetParam())
      return;
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
#ifdef GBUFFER_TEST_LOCPATH
      setenv("LOCPATH", GBUFFER_TEST_LOCPATH, 1);
#endif
      if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale on this machine (localedef de_DE.UTF-8 failed)";
    }
    // Confirms the active locale really uses a comma, so a passing German run shows the number
    // code ignored it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  // Resets LC_NUMERIC after every run, skipped ones included, so later tests in the process see
  // the "C" locale.
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

struct FormatRow {
  const char* mFormat;
  double mValue;
  const char* mText;
};

TEST_P(GBufferNumbers, FormatDouble) {
  const std::string largest(309, '0');
  GBuffer maxDigits;
  maxDigits.FormatDouble(GBuffer("%.0f"), DBL_MAX);
  const FormatRow rows[] = {
      {"%f", 2.5, "2.5"},      {"%f", 3, "3"},
      {"%f", 100, "100"},      {"%02.f", 7, "07"},
      {"%04.f", 12.6, "0013"}, {"%f", -0.25, "-0.25"},
      {"%f", 0, "0"},          {"%.2f", 1.005, "1"},
      {"", 2.5, ""},           {"%f pt", 1.5, "1.500000 pt"},
      {"%%%f", 1.5, "%1.5"},   {"%.1021f", 0.5, "0.5"},
  };
  for (const FormatRow& row : rows) {
    GBuffer text;
    text.FormatDouble(GBuffer(row.mFormat), row.mValue);
    EXPECT_EQ(Text(text), row.mText) << row.mFormat << " of " << row.mValue;
  }
  // Width 1023 gives 1015 spaces and "0.500000", 1023 characters in all; trimming the zeros leaves
  // 1015 spaces and "0.5".
  GBuffer widest(GBuffer("%1023f"), 0.5);
  EXPECT_EQ(Text(widest), std::string(1015, ' ') + "0.5") << "the widest field that fits";
  GBuffer infinite(GBuffer("%f"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(infinite.mLength, 309);
  EXPECT_EQ(Text(infinite), Text(maxDigits));
  EXPECT_EQ(Text(infinite).substr(0, 17), "17976931348623157");
  GBuffer negative(GBuffer("%f"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Text(negative), "-" + Text(maxDigits));
}

TEST_P(GBufferNumbers, FormatDoubleRefusesFormatsThatAreNotOneFixedConversion) {
  // The last ones ask for more than the 1023 characters of the result: a width, a precision or a whole text
  // that cannot fit (the first of them once took seconds and gigabytes inside the C library).
  const std::string tooLong = std::string(1020, 'x') + "%f";
  for (const char* format :
       {"%s", "%d", "%f%f", "%n", "%e", "%g", "text", "%", "%*f", "%lf", "%1$f", "%.500000000f", "%.1022f", "%1024f",
        "%99999999999999999999f", "%.99999999999999999999f", "%.1021f", tooLong.c_str()}) {
    // Each refused format throws the coded exception and leaves the earlier text. "%.1021f" fits
    // for 0.5 but not for 10.5, since "10." and 1021 digits make 1024 characters.
    GBuffer text("before");
    EXPECT_THROWS_CODE(text.FormatDouble(GBuffer(format), 10.5), 40017u) << format;
    EXPECT_EQ(Text(text), "before") << format;
  }
}

struct SetDoubleRow {
  double mValue;
  u32 mPrecision;
  const char* mText;
};

// SetDouble gives at most mPrecision fraction digits, rounds halves away from zero and drops
// trailing zeros. So 2.5 at 0 gives "3", the exact 0.125 at 2 gives "0.13", -2.25 at 1 gives
// "-2.3", and 9.999 at 2 carries to "10". A result that rounds to zero has no sign, so -0.001 and
// -0.0 both give "0", while NaN keeps its sign as "-nan".
TEST_P(GBufferNumbers, SetDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  const SetDoubleRow rows[] = {
      {2.5, 0, "3"},
      {0.125, 2, "0.13"},
      {3.75, 1, "3.8"},
      {1.0, 3, "1"},
      {-0.001, 2, "0"},
      {-0.0, 3, "0"},
      {-2.25, 1, "-2.3"},
      {0.96, 1, "1"},
      {9.999, 2, "10"},
      {100, 4, "100"},
      {1.5, 0, "2"},
      {0.1, 40, "0.1"},
      {0.0001, 3, "0"},
      {123456.789, 3, "123456.789"},
      {std::nan(""), 2, "nan"},
      {-std::nan(""), 2, "-nan"},
  };
  for (const SetDoubleRow& row : rows) {
    GBuffer text("before");
    text.SetDouble(row.mValue, row.mPrecision);
    EXPECT_EQ(Text(text), row.mText) << row.mValue << " with precision " << row.mPrecision;
  }
  GBuffer largest;
  largest.SetDouble(inf, 2);
  EXPECT_EQ(largest.mLength, 309);
  EXPECT_EQ(Text(largest).substr(0, 17), "17976931348623157");
  // With the ten digits as the set and start 0, this fails only if every byte of the result is a
  // digit, so no dot or sign appears.
  EXPECT_EQ(largest.FindFirstNotOf("0123456789", 10, 0), -1);
  GBuffer smallest;
  smallest.SetDouble(-inf, 16);
  EXPECT_EQ(Text(smallest), "-" + Text(largest));
}

// The fraction keeps its leading zeros to the full precision, 16 included. Fractions whose digits are just under
// a power of ten: 0.0..09..9 (z zeros, then nines up to the precision) stays as it is; a value one step under
// 10^-e rounds up to 10^-e at every precision of at least e, and to 0 below it.
TEST_P(GBufferNumbers, SetDoubleKeepsTheFractionsLeadingZerosAtEveryPrecision) {
  for (u32 precision = 1; precision <= 16; ++precision) {
    for (u32 zeros = 1; zeros < precision; ++zeros) {
      // For precision 3 and one zero, digits is "0.099" and value is (10^2 - 1) / 10^3 = 0.099.
      // The integer-part check then expects "1.099".
      const std::string digits = "0." + std::string(zeros, '0') + std::string(precision - zeros, '9');
      const double value = (std::pow(10.0, precision - zeros) - 1) / std::pow(10.0, precision);
      GBuffer text;
      text.SetDouble(value, precision);
      EXPECT_EQ(Text(text), digits) << "precision " << precision;
      if (precision > 15)
        continue;  // with an integer part the 16th digit shows the binary value's error
      text.SetDouble(1 + value, precision);
      EXPECT_EQ(Text(text), "1" + digits.substr(1)) << "precision " << precision;
    }
    for (int e = 1; e <= 17; ++e) {
      // For e = 2 this is the double just under 0.01, which gives "0" at precision 1 and "0.01"
      // from precision 2 on.
      const double justUnder = std::nextafter(std::pow(10.0, -e), 0.0);
      GBuffer text;
      text.SetDouble(justUnder, precision);
      EXPECT_EQ(Text(text), static_cast<u32>(e) <= precision ? "0." + std::string(e - 1, '0') + "1" : "0")
          << "10^-" << e << " less one step, precision " << precision;
    }
  }
  // 0.099999999999999895 cut at 16 digits is 0.0999999999999998 followed by 95, so it rounds up to
  // 0.0999999999999999. The leading zero counts among the 16 digits.
  GBuffer text;
  text.SetDouble(1.0999999999999999, 16);
  EXPECT_EQ(Text(text), "1.0999999999999999");
  text.SetDouble(0.099999999999999895, 16);
  EXPECT_EQ(Text(text), "0.0999999999999999");
}

struct ParseRow {
  const char* mText;
  double mDouble;
  i64 mInt64;
  i64 mLong;
};

TEST_P(GBufferNumbers, Parsing) {
  const double inf = std::numeric_limits<double>::infinity();
  const ParseRow rows[] = {
      {"1.5abc", 1.5, 1, 1},
      {"1e3", 1000, 1, 1},
      {" 2", 0, 2, 2},
      {"INF", inf, 0, 0},
      {"-infinity", -inf, 0, 0},
      {"+.5", 0.5, 0, 0},
      {"1,5", 1, 1, 1},
      {"  -42x", 0, -42, -42},
      {"+7", 7, 7, 7},
      {"\f5", 0, 0, 5},
      {"\b\t\n\v\r 9", 0, 9, 0},
      {"", 0, 0, 0},
      {"-", 0, 0, 0},
      {"9223372036854775807", 9223372036854775807.0, std::numeric_limits<i64>::max(), std::numeric_limits<i64>::max()},
      {"18446744073709551617", 18446744073709551617.0, 1, std::numeric_limits<i64>::max()},
      {"-9223372036854775808", -9223372036854775808.0, std::numeric_limits<i64>::min(),
       std::numeric_limits<i64>::min()},
  };
  for (const ParseRow& row : rows) {
    const GBuffer text(row.mText);
    EXPECT_EQ(text.ToDouble(), row.mDouble) << '"' << row.mText << '"';
    EXPECT_EQ(text.ToInt64(), row.mInt64) << '"' << row.mText << '"';
    EXPECT_EQ(text.ToLong(), row.mLong) << '"' << row.mText << '"';
  }
  EXPECT_TRUE(std::isnan(GBuffer("nAn").ToDouble()));
  // The content ends where its length says, NUL or not.
  EXPECT_EQ(GBuffer("12345", 2).ToDouble(), 12);
  EXPECT_EQ(GBuffer("12345", 2).ToInt64(), 12);
  EXPECT_EQ(GBuffer(std::string("7\0"
                                "8",
                                3)
                        .data(),
                    3)
                .ToInt64(),
            7);
}

// The integer constructors and SetInt write plain decimal, and SetInt replaces the whole of a
// longer earlier text.
TEST_P(GBufferNumbers, IntegerTexts) {
  EXPECT_EQ(Text(GBuffer(-5)), "-5");
  EXPECT_EQ(Text(GBuffer(std::numeric_limits<long long>::min())), "-9223372036854775808");
  GBuffer text("something long");
  text.SetInt(std::numeric_limits<int>::max());
  EXPECT_EQ(Text(text), "2147483647");
}

// Names the two runs, so a failure shows which locale was active.
INSTANTIATE_TEST_SUITE_P(Locales, GBufferNumbers, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& inInfo) {
                           return std::string(inInfo.param ? "GermanNumeric" : "CLocale");
                         });
