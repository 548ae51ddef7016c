// Tests of GHexDecode: digit pairs with whitespace, the '>' end, bad characters, and what it takes from its source.
#include "core/GHexDecode.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "StreamTestSupport.h"
#include "core/GException.h"
#include "core/GMemoryInStream.h"
#include "testing/RowName.h"
#include "testing/ThrowsCode.h"

namespace {

// Each row names a text to decode, the size of every read, and either the bytes expected or the
// error code expected.
struct HexRow {
  const char* name;
  std::string text;
  i32 count;  // bytes asked for by each read
  std::string bytes;
  u32 error;  // 0, or the code the decoding throws
};

// GoogleTest uses this to print a row as its name in failure messages.
void PrintTo(const HexRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GHexDecodeTable : public ::testing::TestWithParam<HexRow> {};

// A row with error 0 expects no throw; only then are the decoded bytes compared, and one more read
// must still report the end.
TEST_P(GHexDecodeTable, Decodes) {
  const HexRow& row = GetParam();
  GBuffer text = BytesBuffer(row.text);
  GMemoryInStream source(&text);
  GHexDecode stream(&source);
  std::string read;
  EXPECT_THROWS_CODE(read = ReadAll(stream, row.count), row.error);
  if (row.error == 0) {
    EXPECT_EQ(read, row.bytes);
    GBuffer data;
    EXPECT_EQ(stream.Read(data, row.count), -1) << "the end stays";
  }
}

// In AllWhitespaceCodes the digits 1 to 7 pair as 12, 34, 56, and the lone trailing 7 with no '>'
// after it is expected to give no byte, whereas "4>" gives 0x40. The backspace, tab, line feed,
// vertical tab, carriage return and space codes all pass as separators, but form feed raises 2452.
const HexRow kHexRows[] = {
    {"PairsSplitByBlanks", "48 65 6C6C 6F>", 100, "Hello", 0},
    {"OneByteAtATime", "48 65 6C6C 6F>", 1, "Hello", 0},
    {"BothCases", "aB cD eF", 2, "\xAB\xCD\xEF", 0},
    {"AllWhitespaceCodes",
     "1\b2\t3\n4\x0B"
     "5\r6 7",
     3, "\x12\x34\x56", 0},
    {"PendingDigitBeforeEndIsHigherHalf", "4>", 10, "\x40", 0},
    {"PendingDigitBeforeEndOneByOne", "414>", 1, "\x41\x40", 0},
    {"PairSplitAcrossTwoSourceReads", "4 1", 1, "\x41", 0},
    {"TextAfterEndIgnored", "41>zz", 1, "\x41", 0},
    {"EmptyText", "", 4, "", 0},
    {"OnlyEnd", ">", 4, "", 0},
    {"BadCharacter", "4G", 10, "", 2452},
    {"FormFeedIsNotWhitespace", "4\f1", 10, "", 2452},
    {"BadCharacterAfterGoodPairs", "4142x", 10, "", 2452},
};

INSTANTIATE_TEST_SUITE_P(Rows, GHexDecodeTable, ::testing::ValuesIn(kHexRows), testsupport::RowName());

// After "A" and "BC" the source stands right after "43", so the decoder is expected to read the
// source no further than the digits it uses.
TEST(GHexDecode, TakesFromTheSourceOnlyWhatTheBytesNeed) {
  GBuffer text = BytesBuffer("41 42 43 rest");
  GMemoryInStream source(&text);
  GHexDecode stream(&source);
  EXPECT_EQ(ReadText(stream, 1), "A");
  EXPECT_EQ(ReadText(stream, 2), "BC");
  EXPECT_EQ(ReadText(source, 100), " rest") << "nothing after the last digit used was consumed";
}

// Rewind has to clear the end state left by '>', or the second pass would return -1 at once.
TEST(GHexDecode, RewindClearsTheEnd) {
  GBuffer text = BytesBuffer("41>");
  GMemoryInStream source(&text);
  GHexDecode stream(&source);
  EXPECT_EQ(ReadAll(stream, 5), "A");
  stream.Rewind();
  EXPECT_EQ(ReadAll(stream, 5), "A");
}

// The clone continues after "A" on its own source, and reading it does not move the original,
// which then reads "B".
TEST(GHexDecode, CloneDecodesOnOverItsOwnSource) {
  GBuffer text = BytesBuffer("414243>");
  GMemoryInStream source(&text);
  GHexDecode stream(&source);
  EXPECT_EQ(ReadText(stream, 1), "A");
  std::unique_ptr<GInStream> clone(stream.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(ReadAll(*clone, 5), "BC");
  EXPECT_EQ(ReadText(stream, 1), "B");
}

}  // namespace
