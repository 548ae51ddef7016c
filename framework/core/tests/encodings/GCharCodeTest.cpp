// Tests of the character code: byte layouts, pooled storage of long codes and the buffer form.
#include "core/GCharCode.h"

#include <gtest/gtest.h>

#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

// Runs GetBytes into a fresh buffer so each assertion gets the stored bytes as a value it can pass
// to Hex or BufferBytes.
GBuffer StoredBytes(const GCharCode& inCode) {
  GBuffer bytes;
  inCode.GetBytes(bytes);
  return bytes;
}

// One row of the layout table: a code built in some way, the bytes it is expected to store in
// order, and the number ToUInt32 is expected to give.
struct LayoutCase {
  const char* name;
  GCharCode code;
  GBuffer bytes;
  // Expected ToUInt32 result; it is 0 both for the empty code and for the five-byte code, which
  // has more bytes than a u32 holds.
  u32 value;
};

// Lets gtest print a row by its name alone in failure messages and test names, so the codes and
// buffers never need a printer of their own.
void PrintTo(const LayoutCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

// Codes that need calls after construction are built before the list. For example, SetValue with a
// count of 5 is expected to leave the one-byte code 0x41 unchanged, and a count of 0 is expected
// to empty it.
std::vector<LayoutCase> LayoutCases() {
  GCharCode fromUTF16;
  fromUTF16.SetUTF16(Units({0xD83D, 0xDE00}));
  GCharCode unchanged(0x41, 1);
  unchanged.SetValue(0x12345678, 5);
  GCharCode emptied(0x41, 1);
  emptied.SetValue(0x41, 0);
  // In the LowBytesOnly row, 0x123456 with a count of 2 keeps only the low two bytes 0x34 0x56, so
  // ToUInt32 gives 0x3456 and not the value that went in.
  return {
      {"Empty", GCharCode(), GBuffer(), 0},
      {"Byte", GCharCode(static_cast<u8>(0x8A)), Bytes({0x8A}), 0x8A},
      {"UnitBigEndian", GCharCode(static_cast<u16>(0x20AC)), Bytes({0x20, 0xAC}), 0x20AC},
      {"ThreeBytesOfValue", GCharCode(0xABCD, 3), Bytes({0x00, 0xAB, 0xCD}), 0xABCD},
      {"FourBytesOfValue", GCharCode(0x01020304, 4), Bytes({1, 2, 3, 4}), 0x01020304},
      {"LowBytesOnly", GCharCode(0x123456, 2), Bytes({0x34, 0x56}), 0x3456},
      {"CountFiveLeavesCode", unchanged, Bytes({0x41}), 0x41},
      {"CountZeroEmpties", emptied, GBuffer(), 0},
      {"UTF16UnitsBigEndian", fromUTF16, Bytes({0xD8, 0x3D, 0xDE, 0x00}), 0xD83DDE00},
      {"FiveBytesHaveNoValue",
       [] {
         GCharCode c;
         c.SetBytes("ABCDE", 5);
         return c;
       }(),
       Bytes({'A', 'B', 'C', 'D', 'E'}), 0},
  };
}

class GCharCodeLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GCharCodeLayout, StoresBytesMostSignificantFirst) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(Hex(StoredBytes(c.code)), Hex(c.bytes));
  // The length must equal the number of stored bytes. mLength is signed, so it is cast to match
  // the u32 from GetLength.
  EXPECT_EQ(c.code.GetLength(), static_cast<u32>(c.bytes.mLength));
  EXPECT_EQ(c.code.ToUInt32(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Codes, GCharCodeLayout, ::testing::ValuesIn(LayoutCases()), testsupport::RowName());

// Units builds host-order units, SetUTF16 stores them most significant byte first (00 41 00 E9 FB
// 03), and GetUTF16 must give the same host-order buffer back.
TEST(GCharCode, UTF16RoundTripsThroughHostOrder) {
  const GBuffer units = Units({0x0041, 0x00E9, 0xFB03});
  GCharCode code;
  code.SetUTF16(units);
  EXPECT_EQ(Hex(StoredBytes(code)), "00 41 00 E9 FB 03");
  GBuffer back;
  code.GetUTF16(back);
  EXPECT_EQ(back, units);
}

TEST(GCharCode, LongCodeLivesInPoolAndCopiesDeeply) {
  const char twenty[] = "0123456789abcdefghij";
  GCharCode code;
  code.SetBytes(twenty, 20);
  ASSERT_EQ(code.GetLength(), 20u);
  EXPECT_EQ(BufferBytes(StoredBytes(code)), twenty);

  GCharCode copy(code);
  EXPECT_EQ(copy, code);
  // Equal codes with different byte pointers show that the copy owns its own storage and does not
  // share the original's pooled block.
  EXPECT_NE(copy.GetBytes(), code.GetBytes());

  GCharCode other;
  other.SetBytes("0123456789abcdefghiX", 20);
  // Same length, and only the last byte differs, so the comparison must look at every byte.
  EXPECT_NE(other, code);

  // Shrinking to an inline code, growing again from the code's own bytes and self-assignment keep the
  // content; the sanitizer build checks that every block goes back with its size.
  copy.SetBytes(copy.GetBytes() + 5, 12);
  // The source lies inside the copy's own storage: twelve bytes from offset 5 give "56789abcdefg".
  EXPECT_EQ(BufferBytes(StoredBytes(copy)), "56789abcdefg");
  // From the twelve-byte content, offset 1 with length 3 gives "678", again read from the code's
  // own bytes.
  copy.SetBytes(copy.GetBytes() + 1, 3);
  EXPECT_EQ(BufferBytes(StoredBytes(copy)), "678");
  code = *&code;
  EXPECT_EQ(BufferBytes(StoredBytes(code)), twenty);
  // Assigning a one-byte code over a pooled twenty-byte one must replace the content entirely.
  code = GCharCode(static_cast<u8>('x'));
  EXPECT_EQ(BufferBytes(StoredBytes(code)), "x");
}

// The code starts with one byte, so IsEmpty shows that the 256-byte set cleared it rather than
// leaving the old byte. 255 is the longest length the test expects to be kept.
TEST(GCharCode, CodeTooLongToHoldIsEmpty) {
  std::string bytes(256, 'z');
  GCharCode code(static_cast<u8>(1));
  code.SetBytes(bytes.data(), 256);
  EXPECT_TRUE(code.IsEmpty());
  code.SetBytes(bytes.data(), 255);
  EXPECT_EQ(code.GetLength(), 255u);
}

TEST(GCharCode, EqualityNeedsEqualLengthAndBytes) {
  EXPECT_EQ(GCharCode(), GCharCode());
  // One byte 0x41 and the two bytes 00 41 differ in length, so they are unequal. The two-byte
  // forms on the next line match in both length and bytes.
  EXPECT_NE(GCharCode(static_cast<u8>(0x41)), GCharCode(static_cast<u16>(0x0041)));
  EXPECT_EQ(GCharCode(static_cast<u16>(0x0041)), GCharCode(0x41, 2));
  EXPECT_EQ(GCharCode(0xABCD, 3).Hash(), GCharCode(0xABCD, 3).Hash());
}

TEST(GCharCode, BufferAppendsStoredOrder) {
  GBuffer buffer = Bytes({'<'});
  // AppendCharacter returns the buffer, so the calls chain. The empty code appends nothing, so
  // only 3C from '<' and then 20 AC remain.
  buffer.AppendCharacter(GCharCode(static_cast<u16>(0x20AC))).AppendCharacter(GCharCode());
  EXPECT_EQ(Hex(buffer), "3C 20 AC");
}

}  // namespace
