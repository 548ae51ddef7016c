// Tests of GBin2TextStream: byte-order marks and detection, tokens, lines, quoted strings and put-back.
#include "core/GBin2TextStream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "TextStreamTest.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GMacRomanEncoding.h"
#include "core/GMemoryInStream.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "testing/RowName.h"

namespace {

enum class Declared { kNone, kUnicode, kUTF8, kMacRoman };
enum class Unit { kToken, kLine };

// kNone gives no encoding, which leaves the stream to choose one from a leading mark or fall back
// to the system encoding, as the rows show.
GEncoding* DeclaredEncoding(Declared inDeclared) {
  switch (inDeclared) {
    case Declared::kUnicode:
      return GUnicodeEncoding::GetInstance();
    case Declared::kUTF8:
      return GUTF8Encoding::GetInstance();
    case Declared::kMacRoman:
      return GMacRomanEncoding::GetInstance();
    case Declared::kNone:
      break;
  }
  return nullptr;
}

// The bytes read through a decorator of 1024-byte blocks, as the framework's files are.
struct Reader {
  // Members are built in declaration order and each wraps the one before by pointer, so mBytes,
  // mMemory, mBuffered and mText must keep this order; the stream reads through a 1024-byte
  // buffered decorator.
  Reader(const std::string& inBytes, GEncoding* inEncoding)
      : mBytes(BytesBuffer(inBytes)), mMemory(&mBytes), mBuffered(&mMemory, 1024), mText(&mBuffered, inEncoding) {}
  GBuffer mBytes;
  GMemoryInStream mMemory;
  GBufferedInStreamDecorator mBuffered;
  GBin2TextStream mText;
};

struct ReadRow {
  const char* name;
  Declared declared;
  std::string bytes;
  Unit unit;
  std::vector<std::u16string> texts;  // read in order; the read after them reports false
  const char* encoding;               // the stream encoding's name
};

void PrintTo(const ReadRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using GBin2TextStreamRead = GTextStreamTable<ReadRow>;

// Each expected text must be read in turn, and one more read must then fail; for a row with no
// texts, such as NoBytes, the very first read fails.
TEST_P(GBin2TextStreamRead, ReadsTheTexts) {
  const ReadRow& row = GetParam();
  Reader reader(row.bytes, DeclaredEncoding(row.declared));
  // The encoding is already settled at construction, before the first read, so any detection has
  // happened by then.
  EXPECT_EQ(EncodingName(reader.mText.GetEncoding()), row.encoding);
  GString text;
  for (const std::u16string& expected : row.texts) {
    const bool read = row.unit == Unit::kToken ? reader.mText.ReadToken(text) : reader.mText.ReadLine(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(TextUnits(text), expected);
  }
  EXPECT_FALSE(row.unit == Unit::kToken ? reader.mText.ReadToken(text) : reader.mText.ReadLine(text));
}

// The name the stream reports for the system encoding, chosen when no mark is found and none is
// declared.
const char kSystem[] = "MacPlatformEncoding_TextEncoding0";

// Rows worth tracing: CRLF is one line end but LF then CR is two, so "a\n\rb" reads "a", "", "b";
// a 700-character token and 45 UTF-16 spaces, 90 bytes, check reads that span more than one read;
// a broken UTF-8 mark is put back and its token decodes to empty.
const ReadRow kReadRows[] = {
    {"DetectedLittleEndianMark",
     Declared::kNone,
     Raw("\xFF\xFE"
         "A\0\r\0"),
     Unit::kLine,
     {u"A"},
     "UnicodeEncoding"},
    {"DetectedBigEndianMark",
     Declared::kNone,
     "\xFE\xFF" + BigUTF16(u"A\rB"),
     Unit::kLine,
     {u"A", u"B"},
     "UnicodeEncoding"},
    {"DetectedUTF8Mark",
     Declared::kNone,
     "\xEF\xBB\xBF"
     "A",
     Unit::kToken,
     {u"A"},
     "UTF-8Encoding"},
    {"NoMarkIsTheSystemEncoding", Declared::kNone, "AB", Unit::kToken, {u"AB"}, kSystem},
    {"SystemEncodingDecodesItsOwnBytes", Declared::kNone, "caf\x8E", Unit::kToken, {u"caf\u00E9"}, kSystem},
    {"OneByteIsTheSystemEncoding", Declared::kNone, "\xFF", Unit::kToken, {u"\u02C7"}, kSystem},
    {"NoBytes", Declared::kNone, "", Unit::kToken, {}, kSystem},
    {"UnicodeWithoutMarkInHostOrder", Declared::kUnicode, LittleUTF16(u"AB"), Unit::kToken, {u"AB"}, "UnicodeEncoding"},
    {"UnicodeWithBigEndianMarkSwaps",
     Declared::kUnicode,
     Raw("\xFE\xFF"
         "\0A"),
     Unit::kToken,
     {u"A"},
     "UnicodeEncoding"},
    {"UnicodeWithLittleEndianMark",
     Declared::kUnicode,
     "\xFF\xFE" + LittleUTF16(u"x y"),
     Unit::kToken,
     {u"x", u"y"},
     "UnicodeEncoding"},
    {"UTF8MarkConsumed",
     Declared::kUTF8,
     "\xEF\xBB\xBF"
     "x y",
     Unit::kToken,
     {u"x", u"y"},
     "UTF-8Encoding"},
    {"UTF8BrokenMarkPutBackAndUndecodable",
     Declared::kUTF8,
     "\xEF\xBB"
     "A",
     Unit::kToken,
     {u""},
     "UTF-8Encoding"},
    {"UndecodableTokenReadsEmpty", Declared::kUTF8, "\xC3\x28 ok", Unit::kToken, {u"", u"ok"}, "UTF-8Encoding"},
    {"LinesEndInCRLFOrCRLF", Declared::kNone, "a\r\nb\nc\rd", Unit::kLine, {u"a", u"b", u"c", u"d"}, kSystem},
    {"LFThenCRIsTwoLineEnds", Declared::kNone, "a\n\rb", Unit::kLine, {u"a", u"", u"b"}, kSystem},
    {"LastLineEndsAtTheEnd", Declared::kNone, "a\r", Unit::kLine, {u"a"}, kSystem},
    {"LinesInSwappedUTF16",
     Declared::kNone,
     "\xFE\xFF" + BigUTF16(u"\u00E9t\u00E9\r\nhiver\n"),
     Unit::kLine,
     {u"\u00E9t\u00E9", u"hiver"},
     "UnicodeEncoding"},
    {"TokensAfterWhitespaceAndLineEnds",
     Declared::kNone,
     "  \t\r\n key value",
     Unit::kToken,
     {u"key", u"value"},
     kSystem},
    {"TokenLongerThanOneRead",
     Declared::kNone,
     std::string(700, 'x') + " y",
     Unit::kToken,
     {std::u16string(700, u'x'), u"y"},
     kSystem},
    {"WhitespaceLongerThanOneRead",
     Declared::kUnicode,
     LittleUTF16(std::u16string(45, u' ') + u"k"),
     Unit::kToken,
     {u"k"},
     "UnicodeEncoding"},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBin2TextStreamRead, ::testing::ValuesIn(kReadRows), RowName());

// The start of a text: which byte sequences are taken as a mark, and the encoding they give; what follows is left
// for the reader as it is.
struct StartRow {
  const char* name;
  Declared declared;
  std::string bytes;
  const char* encoding;  // the stream encoding's name
  std::string rest;      // the bytes after the start
};

void PrintTo(const StartRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using GBin2TextStreamStart = GTextStreamTable<StartRow>;

// Reads up to 100 bytes right after construction, so rest is exactly what the start left
// unconsumed.
TEST_P(GBin2TextStreamStart, TakesOnlyAMarkOfTheEncodingItGives) {
  const StartRow& row = GetParam();
  Reader reader(row.bytes, DeclaredEncoding(row.declared));
  EXPECT_EQ(EncodingName(reader.mText.GetEncoding()), row.encoding);
  GBuffer rest;
  reader.mText.Read(rest, 100);
  EXPECT_EQ(Hex(rest), Hex(BytesBuffer(row.rest)));
}

// In these rows a mark is taken only when whole, at byte 0, and matching the declared encoding or
// with none declared: half a mark, a UTF-8 mark with a wrong last byte, or a mark after text stays
// as text under the system encoding, and a declared encoding keeps another encoding's mark as
// data.
const StartRow kStartRows[] = {
    {"LittleEndianMark", Declared::kNone, Raw("\xFF\xFEZ\0"), "UnicodeEncoding", Raw("Z\0")},
    {"BigEndianMark", Declared::kNone, Raw("\xFE\xFF\0Z"), "UnicodeEncoding", Raw("\0Z")},
    {"UTF8Mark", Declared::kNone, "\xEF\xBB\xBFZ", "UTF-8Encoding", "Z"},
    {"MarkAlone", Declared::kNone, "\xFF\xFE", "UnicodeEncoding", ""},
    {"UTF8MarkAlone", Declared::kNone, "\xEF\xBB\xBF", "UTF-8Encoding", ""},
    {"HalfAUTF8Mark", Declared::kNone, "\xEF\xBB", kSystem, "\xEF\xBB"},
    {"UTF8MarkWithAWrongLastByte", Declared::kNone, "\xEF\xBB\xBE", kSystem, "\xEF\xBB\xBE"},
    {"HalfAUTF16Mark", Declared::kNone, "\xFE", kSystem, "\xFE"},
    {"MarkLaterIsText", Declared::kNone, "Z\xFF\xFE", kSystem, "Z\xFF\xFE"},
    {"NoBytes", Declared::kNone, "", kSystem, ""},
    {"DeclaredUnicodeTakesItsMark", Declared::kUnicode, Raw("\xFE\xFF\0Z"), "UnicodeEncoding", Raw("\0Z")},
    {"DeclaredUnicodeKeepsAUTF8Mark", Declared::kUnicode, "\xEF\xBB\xBFZ", "UnicodeEncoding", "\xEF\xBB\xBFZ"},
    {"DeclaredUnicodeKeepsAnOddByte", Declared::kUnicode, "\xFF", "UnicodeEncoding", "\xFF"},
    {"DeclaredUTF8KeepsAUTF16Mark", Declared::kUTF8, "\xFF\xFEZ", "UTF-8Encoding", "\xFF\xFEZ"},
    {"DeclaredUTF8KeepsHalfItsMark", Declared::kUTF8, "\xEF\xBB", "UTF-8Encoding", "\xEF\xBB"},
    {"DeclaredMacRomanKeepsAUTF8Mark", Declared::kMacRoman, "\xEF\xBB\xBFZ", "MacRomanEncoding", "\xEF\xBB\xBFZ"},
    {"DeclaredMacRomanKeepsAUTF16Mark", Declared::kMacRoman, "\xFF\xFEZ", "MacRomanEncoding", "\xFF\xFEZ"},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBin2TextStreamStart, ::testing::ValuesIn(kStartRows), RowName());

struct QuotedRow {
  const char* name;
  Declared declared;
  std::string bytes;
  std::u16string text;
  bool result;
  std::u16string rest;  // the line read after the string
};

void PrintTo(const QuotedRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using GBin2TextStreamQuoted = GTextStreamTable<QuotedRow>;

TEST_P(GBin2TextStreamQuoted, ReadsTheString) {
  const QuotedRow& row = GetParam();
  Reader reader(row.bytes, DeclaredEncoding(row.declared));
  // Starts non-empty so the rows show that the call replaces the text even when it returns false,
  // as NotQuotedConsumesNothing ends with an empty one.
  GString text("stale");
  EXPECT_EQ(reader.mText.ReadQuotedString(text), row.result);
  EXPECT_EQ(TextUnits(text), row.text);
  GString rest;
  // The line read afterwards shows where the string read stopped: right after the closing quote,
  // or at the end when the string is unterminated.
  reader.mText.ReadLine(rest);
  EXPECT_EQ(TextUnits(rest), row.rest);
}

const QuotedRow kQuotedRows[] = {
    {"EscapesAndUnknownEscapeKept", Declared::kNone, R"("a\tb\nc\x")", u"a\tb\rc\\x", true, u""},
    {"QuoteEscapes", Declared::kNone, R"("\"\'\\")", u"\"'\\", true, u""},
    {"RestAfterTheClosingQuoteStays", Declared::kNone, R"("a" b)", u"a", true, u" b"},
    {"EmptyString", Declared::kNone, R"(""x)", u"", true, u"x"},
    {"NotQuotedConsumesNothing", Declared::kNone, "abc", u"", false, u"abc"},
    {"Unterminated", Declared::kNone, "\"abc", u"abc", false, u""},
    {"BackslashAtTheEndStays", Declared::kNone, "\"a\\", u"a\\", false, u""},
    {"NoBytes", Declared::kNone, "", u"", false, u""},
    {"UTF16Escapes", Declared::kNone, "\xFF\xFE" + LittleUTF16(u"\"\u00E9\\\"\\n\" z"), u"\u00E9\"\r", true, u" z"},
    {"SwappedUTF16", Declared::kNone, "\xFE\xFF" + BigUTF16(u"\"\u4E2D\\t\""), u"\u4E2D\t", true, u""},
    {"UTF8MultiByteText", Declared::kUTF8, "\"\xC3\xA9t\xC3\xA9\"", u"\u00E9t\u00E9", true, u""},
    {"EscapeAcrossReadBlocks", Declared::kNone, "\"" + std::string(255, 'a') + "\\tb\"",
     std::u16string(255, u'a') + u"\tb", true, u""},
};

INSTANTIATE_TEST_SUITE_P(Rows, GBin2TextStreamQuoted, ::testing::ValuesIn(kQuotedRows), RowName());

using GBin2TextStreamTest = GTextStreamTest;

// One string read into again and again: the reader hands its bytes over and works on in the string's old block,
// so nothing of a longer text before may show in a shorter one after, in either width.
TEST_F(GBin2TextStreamTest, OneStringReadIntoAgainAndAgainHoldsEachTextAlone) {
  // In this raw literal "c\\td" holds two backslashes, which the reader turns into one, so the
  // expected text is c, backslash, t, d.
  const std::u16string texts =
      uR"("a longer first text" "ab" "" "c\\td" "a longer first text, longer still" "e" token)";
  const std::vector<std::u16string> expected = {
      u"a longer first text", u"ab", u"", u"c\\td", u"a longer first text, longer still", u"e"};
  // Each unit is cut to one byte, which keeps these all-ASCII texts intact in the narrow copy.
  std::string narrow;
  for (char16_t unit : texts)
    narrow += static_cast<char>(unit);
  // The same texts are read once as bytes in the system encoding and once as little-endian UTF-16
  // behind its mark; no encoding is declared, so each Reader detects its own.
  for (const auto& [bytes, width] : {std::pair{narrow, 1}, std::pair{"\xFF\xFE" + LittleUTF16(texts), 2}}) {
    Reader reader(bytes, nullptr);
    GString text;
    for (const std::u16string& each : expected) {
      // Skips the spaces between strings without crossing a line end; the texts have none.
      reader.mText.SkipWhitespace(false);
      ASSERT_TRUE(reader.mText.ReadQuotedString(text));
      EXPECT_EQ(TextUnits(text), each) << "width " << width;
    }
    ASSERT_TRUE(reader.mText.ReadToken(text));
    EXPECT_EQ(TextUnits(text), u"token");
    // "token" is 5 units, so its bytes are 5 long in the narrow pass and 10 in the UTF-16 pass;
    // any other length would show bytes left over from an earlier read.
    EXPECT_EQ(reader.mText.GetTextBytes().mLength, 5 * width) << "a token after quoted strings shows its own bytes";
  }
}

TEST_F(GBin2TextStreamTest, SetEncodingSwitchesAtTheCurrentPlace) {
  // A header read in the detected encoding, then the rest in the encoding it declares.
  Reader reader("UTF8 \xEF\xBB\xBF\xC3\xA9", nullptr);
  GString text;
  ASSERT_TRUE(reader.mText.ReadToken(text));
  EXPECT_EQ(TextUnits(text), u"UTF8");
  reader.mText.SkipWhitespace(false);
  reader.mText.SetEncoding(GUTF8Encoding::GetInstance());
  EXPECT_EQ(EncodingName(reader.mText.GetEncoding()), "UTF-8Encoding");
  ASSERT_TRUE(reader.mText.ReadToken(text));
  EXPECT_EQ(TextUnits(text), u"\u00E9") << "the mark at the switch was consumed";
}

TEST_F(GBin2TextStreamTest, SkipWhitespaceCountsAndStopsAtLineEndsWhenAsked) {
  Reader reader(" \t \r\n x", nullptr);
  // With false the count stops at the CR after space, tab and space, 3 units; with true it goes
  // over CR, LF and the last space, 3 more, and then stands at x with nothing to skip.
  EXPECT_EQ(reader.mText.SkipWhitespace(false), 3);
  EXPECT_EQ(reader.mText.SkipWhitespace(true), 3);
  EXPECT_EQ(reader.mText.SkipWhitespace(true), 0);
  GString text;
  ASSERT_TRUE(reader.mText.ReadToken(text));
  EXPECT_EQ(TextUnits(text), u"x");
  EXPECT_EQ(reader.mText.SkipWhitespace(true), 0) << "at the end";
}

TEST_F(GBin2TextStreamTest, ReadUntilStopsBeforeTheDelimiter) {
  Reader reader("key=value", nullptr);
  GString text;
  ASSERT_TRUE(reader.mText.ReadUntil(BytesBuffer("="), text));
  EXPECT_EQ(TextUnits(text), u"key");
  EXPECT_EQ(ReadText(reader.mText, 10), "=value") << "the delimiter and the rest are still there";
}

TEST_F(GBin2TextStreamTest, ForwardsPutBackAndMarkToItsSource) {
  Reader reader("abcdef", nullptr);
  // The stream is expected to give no clone.
  EXPECT_EQ(reader.mText.Clone(), nullptr);
  reader.mText.Mark();
  EXPECT_EQ(ReadText(reader.mText, 2), "ab");
  EXPECT_EQ(reader.mText.Unread(1), 1);
  // After two reads and one unread the stream stands 1 past the mark, and ResetToMark returns 1;
  // the token read next is the whole "abcdef", so the position is back at the start.
  EXPECT_EQ(reader.mText.ResetToMark(), 1);
  GString text;
  ASSERT_TRUE(reader.mText.ReadToken(text));
  EXPECT_EQ(TextUnits(text), u"abcdef");
}

}  // namespace
