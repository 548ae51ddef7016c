// Tests of GStringUtilities: whitespace, splitting and joining, quoting, case-blind comparison.
#include "core/GStringUtilities.h"

#include <vector>

#include "TextTest.h"
#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GMacRomanEncoding.h"
#include "core/GString.h"
#include "core/GUnicodeEncoding.h"

namespace {

class GStringUtilitiesTest : public GTextTest {};

TEST_F(GStringUtilitiesTest, WhitespaceIsTheFrameworkSet) {
  for (int code = 0; code < 256; ++code) {
    // Only backspace, tab, line feed, vertical tab, carriage return and space count as whitespace;
    // form feed (12) does not. The loop checks all 256 byte values.
    const bool expected = code == 8 || code == 9 || code == 10 || code == 11 || code == 13 || code == 32;
    EXPECT_EQ(GStringUtilities::IsWhitespace(static_cast<u8>(code)), expected) << "code " << code;
  }
}

struct SplitRow {
  const char* name;
  const char* text;
  const char* separator;
  bool keepEmpty;
  std::vector<std::u16string> parts;
};

void PrintTo(const SplitRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// keepEmpty decides whether empty parts at the start, middle or end are returned. Empty text gives
// one empty part when kept and none when dropped. "::" matches only as a whole, so "a::b:c" keeps
// the lone ':' in "b:c". An empty separator returns the text as one part.
const SplitRow kSplitRows[] = {
    {"TrailingSeparatorDropped", "a,b,", ",", false, {u"a", u"b"}},
    {"TrailingSeparatorKept", "a,b,", ",", true, {u"a", u"b", u""}},
    {"EmptyTextDropped", "", ",", false, {}},
    {"EmptyTextKept", "", ",", true, {u""}},
    {"InnerEmptyDropped", "a,,b", ",", false, {u"a", u"b"}},
    {"InnerEmptyKept", "a,,b", ",", true, {u"a", u"", u"b"}},
    {"LeadingSeparatorKept", ",a", ",", true, {u"", u"a"}},
    {"OnlySeparatorsDropped", ",,", ",", false, {}},
    {"LongSeparator", "a::b:c", "::", false, {u"a", u"b:c"}},
    {"NoSeparatorInText", "abc", ",", false, {u"abc"}},
    {"EmptySeparator", "a,b", "", false, {u"a,b"}},
};

class GStringUtilitiesSplit : public GTextTableTest<SplitRow> {};

TEST_P(GStringUtilitiesSplit, SplitsIntoUnicodeParts) {
  const SplitRow& row = GetParam();
  GArray<GString> parts;
  // The array starts with a stray element, so the expected counts show that Split replaces the
  // array's contents rather than adding to them.
  parts.Insert(0, GString("left over"));
  GStringUtilities::Split(GString(row.text), GString(row.separator), parts, row.keepEmpty);
  ASSERT_EQ(parts.mCount, static_cast<i32>(row.parts.size()));
  for (i32 i = 0; i < parts.mCount; ++i) {
    // Every part comes out in the Unicode encoding, whatever encoding the input text had.
    EXPECT_EQ(parts[i].GetEncoding(), Unicode()) << "part " << i;
    EXPECT_EQ(BufferUnits(parts[i].GetBuffer()), row.parts[i]) << "part " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringUtilitiesSplit, ::testing::ValuesIn(kSplitRows), RowName());

TEST_F(GStringUtilitiesTest, SplitMeetsAcrossEncodings) {
  GArray<GString> parts;
  // The MacRoman byte 0x8E is é; the text and the separator are in different encodings but still
  // split, giving "café".
  GStringUtilities::Split(BytesText("caf\x8E;e", GMacRomanEncoding::GetInstance()), UnicodeText(u";"), parts, false);
  ASSERT_EQ(parts.mCount, 2);
  EXPECT_EQ(BufferUnits(parts[0].GetBuffer()), u"caf\u00E9");
}

TEST_F(GStringUtilitiesTest, SplitNormalisesTheParts) {
  // The case is skipped unless NFC is in place; Split is expected to turn e followed by a
  // combining acute into the single unit é.
  ASSERT_NFC_AVAILABLE();
  GArray<GString> parts;
  GStringUtilities::Split(UnicodeText(u"e\u0301,x"), GString(","), parts, false);
  ASSERT_EQ(parts.mCount, 2);
  EXPECT_EQ(BufferUnits(parts[0].GetBuffer()), u"\u00E9");
}

TEST_F(GStringUtilitiesTest, JoinPutsTheSeparatorBetweenParts) {
  GArray<GString> parts;
  GString text("left over");
  // An empty array clears the target to empty text with no encoding and drops the "left over"
  // text.
  GStringUtilities::Join(parts, GString(", "), text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetEncoding(), nullptr);

  parts.Insert(0, GString("a"));
  GStringUtilities::Join(parts, GString(", "), text);
  // A single part keeps its own ASCII encoding.
  EXPECT_EQ(text.GetEncoding(), GASCIIEncoding::GetInstance());
  EXPECT_EQ(TextUnits(text), u"a");

  parts.Insert(1, BytesText("\x8E", GMacRomanEncoding::GetInstance()));
  parts.Insert(2, GString("c"));
  GStringUtilities::Join(parts, GString(", "), text);
  // ASCII and MacRoman parts are joined into one text that reads "a, é, c".
  EXPECT_EQ(TextUnits(text), u"a, \u00E9, c");
}

struct QuoteRow {
  const char* name;
  std::u16string text;
  std::u16string escaped;
};

void PrintTo(const QuoteRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// \r\n, a lone \r and a lone \n each become one \n escape, so a CRLF pair counts as a single line
// end. Non-ASCII text passes unchanged.
const QuoteRow kQuoteRows[] = {
    {"DoubleQuote", u"a\"b", u"a\\\"b"},
    {"Backslash", u"a\\b", u"a\\\\b"},
    {"Tab", u"a\tb", u"a\\tb"},
    {"LineEnds", u"a\r\nb\rc\nd", u"a\\nb\\nc\\nd"},
    {"PlainText", u"\u00E9t\u00E9", u"\u00E9t\u00E9"},
    {"Empty", u"", u""},
};

class GStringUtilitiesQuote : public GTextTableTest<QuoteRow> {};

TEST_P(GStringUtilitiesQuote, EscapesAndQuotes) {
  const QuoteRow& row = GetParam();
  GString escaped = UnicodeText(row.text);
  GStringUtilities::Escape(escaped);
  EXPECT_EQ(escaped.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(escaped.GetBuffer()), row.escaped);
  GString quoted = UnicodeText(row.text);
  // Quote gives the escaped form wrapped in double quotes; like Escape, it works in place and
  // leaves the text in the Unicode encoding.
  GStringUtilities::Quote(quoted);
  EXPECT_EQ(quoted.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(quoted.GetBuffer()), u"\"" + row.escaped + u"\"");
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringUtilitiesQuote, ::testing::ValuesIn(kQuoteRows), RowName());

TEST_F(GStringUtilitiesTest, QuoteOfAsciiTextIsUnicode) {
  GString text("say \"hi\"");
  GStringUtilities::Quote(text);
  // The buffer is read as UTF-16 units, so ASCII input is expected to come back in Unicode.
  EXPECT_EQ(BufferUnits(text.GetBuffer()), u"\"say \\\"hi\\\"\"");
}

TEST_F(GStringUtilitiesTest, EqualsNoCaseComparesLowerCaseForms) {
  const GString upper("HeLLo");
  EXPECT_TRUE(GStringUtilities::EqualsNoCase(upper, UnicodeText(u"hello")));
  EXPECT_FALSE(GStringUtilities::EqualsNoCase(upper, GString("hellp")));
  // A default-constructed string equals "".
  EXPECT_TRUE(GStringUtilities::EqualsNoCase(GString(), GString("")));
  // The arguments themselves are left as they were.
  EXPECT_EQ(upper.GetEncoding(), GASCIIEncoding::GetInstance());
  EXPECT_EQ(BufferBytes(upper.GetBuffer()), "HeLLo");
}

TEST_F(GStringUtilitiesTest, GetBytesConvertsIntoTheEncoding) {
  // é converts to the MacRoman byte 0x8E; an empty string gives a zero-length buffer.
  EXPECT_EQ(BufferBytes(GStringUtilities::GetBytes(UnicodeText(u"\u00E9"), GMacRomanEncoding::GetInstance())), "\x8E");
  EXPECT_EQ(GStringUtilities::GetBytes(GString(), Unicode()).mLength, 0);
}

}  // namespace
