// Tests of GText2BinStream: the byte-order mark, converted texts, line ends and quoted strings, and reading
// back what it wrote.
#include "core/GText2BinStream.h"

#include <gtest/gtest.h>

#include <ostream>

#include "TextStreamTest.h"
#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GMacRomanEncoding.h"
#include "core/GMemoryInStream.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "testing/RowName.h"

namespace {

// Each row pairs an encoding with the exact bytes the fixed sequence of writes in WritesTheBytes
// should produce under it.
struct WriteRow {
  const char* name;
  // The encoding is obtained through this function only inside the test, after the suite has
  // started the encodings, and never while the static table is built.
  GEncoding* (*encoding)();
  std::string bytes;  // of a writer that writes "A\u00E9", a newline and the quoted text a LF "
};

void PrintTo(const WriteRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using GText2BinStreamWrite = GTextStreamTable<WriteRow>;

// The writer lives in an inner block, so the bytes are checked only after it has been destroyed.
TEST_P(GText2BinStreamWrite, WritesTheBytes) {
  const WriteRow& row = GetParam();
  MemoryOutStream target;
  {
    GText2BinStream writer(target, row.encoding());
    writer.WriteText(UnicodeText(u"A\u00E9"));
    writer.WriteNewline();
    writer.WriteQuoted(UnicodeText(u"a\n\""));
  }
  EXPECT_EQ(BufferBytes(target.mBytes), row.bytes);
}

// In every row the newline is a single CR, and the quoted text becomes quote, a, backslash n,
// backslash quote, quote. The letter é comes out as C3 A9 in UTF-8, as 8E in MacRoman, and as unit
// 00E9 after the FF FE mark in UTF-16.
const WriteRow kWriteRows[] = {
    {"UnicodeGetsTheLittleEndianMark", &GUnicodeEncoding::GetInstance,
     "\xFF\xFE" + LittleUTF16(u"A\u00E9\r\"a\\n\\\"\"")},
    {"UTF8GetsNoMark", &GUTF8Encoding::GetInstance, "A\xC3\xA9\r\"a\\n\\\"\""},
    {"MacRomanGetsNoMark", &GMacRomanEncoding::GetInstance, "A\x8E\r\"a\\n\\\"\""},
};

INSTANTIATE_TEST_SUITE_P(Rows, GText2BinStreamWrite, ::testing::ValuesIn(kWriteRows), RowName());

using GText2BinStreamTest = GTextStreamTest;

// After switching to Unicode without a mark, "b" and the CR come out as b 00 and CR 00; asking for
// the mark afterwards writes FF FE at once, in the middle of the output.
TEST_F(GText2BinStreamTest, SetEncodingWritesTheMarkOnlyWhenAsked) {
  MemoryOutStream target;
  GText2BinStream writer(target, GUTF8Encoding::GetInstance());
  writer.WriteText(GString("a"));
  writer.SetEncoding(GUnicodeEncoding::GetInstance(), false);
  writer.WriteText(GString("b"));
  writer.WriteNewline();
  writer.SetEncoding(GUnicodeEncoding::GetInstance(), true);
  EXPECT_EQ(BufferBytes(target.mBytes), Raw("ab\0\r\0\xFF\xFE"));
}

// A target passed by pointer is deleted with the writer, while one passed by reference is left
// alone; the deletion counter shared by both targets tells the two cases apart.
TEST_F(GText2BinStreamTest, OwnedTargetIsDeletedAndFlushesReachTheTarget) {
  int deletions = 0;
  auto* target = new MemoryOutStream(&deletions);
  {
    GText2BinStream writer(target, GUTF8Encoding::GetInstance());
    writer.Write(BytesBuffer("raw"));
    writer.Flush();
    EXPECT_EQ(target->mFlushes, 1);
    EXPECT_EQ(BufferBytes(target->mBytes), "raw");
  }
  EXPECT_EQ(deletions, 1);
  MemoryOutStream borrowed(&deletions);
  { GText2BinStream writer(borrowed, GUTF8Encoding::GetInstance()); }
  EXPECT_EQ(deletions, 1) << "a borrowed target stays";
}

// Both CR LF and LF CR are expected to come back as one CR, while tab, backslash and both quote
// kinds survive unchanged through a 1024-byte buffered reader.
TEST_F(GText2BinStreamTest, QuotedTextReadsBackWithLineEndsAsCR) {
  MemoryOutStream target;
  {
    GText2BinStream writer(target, GUTF8Encoding::GetInstance());
    writer.WriteQuoted(UnicodeText(u"a\r\nb\n\rc\td\\e\"f'g"));
    writer.WriteNewline();
  }
  GMemoryInStream memory(&target.mBytes);
  GBufferedInStreamDecorator buffered(&memory, 1024);
  GBin2TextStream reader(&buffered, GUTF8Encoding::GetInstance());
  GString text;
  ASSERT_TRUE(reader.ReadQuotedString(text));
  EXPECT_EQ(TextUnits(text), u"a\rb\rc\td\\e\"f'g");
}

// A value of about 2 MB in UTF-16 with every escaped character, quoted by the writer and read back through the
// 1024-byte blocks of the preferences readers: every closing quote and escape puts back across block
// boundaries, and nothing may be lost or doubled.
TEST_F(GText2BinStreamTest, LargeUTF16QuotedValueRoundTripsThroughSmallBlocks) {
  // The index (i * 7 + i / 3) % 7 reduces to (i / 3) % 7, so each piece is added three times in a
  // row: i = 0 to 2 take piece 0, i = 3 to 5 take piece 1, and so on until at least 1024 * 1024
  // units are built.
  std::u16string value;
  const std::u16string pieces[] = {u"plain text ", u"\u00E9\u4E2D\u0416", u"\"", u"\\", u"\t", u"\r", u"'"};
  for (size_t i = 0; value.size() < 1024 * 1024; ++i)
    value += pieces[(i * 7 + i / 3) % 7];
  MemoryOutStream target;
  {
    GText2BinStream writer(target, GUnicodeEncoding::GetInstance());
    writer.WriteQuoted(UnicodeText(value));
    writer.WriteText(GString(" next"));
    writer.WriteNewline();
  }
  // Each UTF-16 unit takes two bytes and the escapes add more, so the output must pass 2 MB; a
  // smaller result means the value was cut short.
  ASSERT_GT(target.mBytes.mLength, 2 * 1024 * 1024);
  GMemoryInStream memory(&target.mBytes);
  GBufferedInStreamDecorator buffered(&memory, 1024);
  // No encoding is given, so the reader has to detect UTF-16 from the FF FE mark the writer put
  // first.
  GBin2TextStream reader(&buffered, nullptr);
  EXPECT_EQ(EncodingName(reader.GetEncoding()), "UnicodeEncoding");
  GString text;
  ASSERT_TRUE(reader.ReadQuotedString(text));
  EXPECT_TRUE(TextUnits(text) == value) << "the value read back differs";
  // After the closing quote, " next" must read as the single token "next", and nothing but the
  // newline may follow it.
  ASSERT_TRUE(reader.ReadToken(text));
  EXPECT_EQ(TextUnits(text), u"next");
  EXPECT_FALSE(reader.ReadToken(text));
}

}  // namespace
