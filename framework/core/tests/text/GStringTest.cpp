// Tests of GString: equality and hashing across encodings, in-place conversion, character operations,
// concatenation, formatting, decoding checks and numbers.
#include "core/GString.h"

#include <clocale>
#include <vector>

#include "TextTest.h"
#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GMacRomanEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

namespace {

// Short accessors for the encoding instances, so that row tables and expectations stay on one
// line.
GEncoding* Ascii() { return GASCIIEncoding::GetInstance(); }
GEncoding* Unicode() { return GUnicodeEncoding::GetInstance(); }
GEncoding* MacRoman() { return GMacRomanEncoding::GetInstance(); }
GEncoding* Utf8() { return GUTF8Encoding::GetInstance(); }

using Maker = GString (*)();

// ---------------------------------------------------------------------------------------------------------
// Equality and hashing

struct EqualityRow {
  // left and right are functions, so each run builds its own GStrings. needsNfc marks rows whose
  // answer depends on normalisation.
  const char* name;
  Maker left;
  Maker right;
  bool equal;
  bool needsNfc;
};

void PrintTo(const EqualityRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// A cleared text, an empty ASCII text and an empty Unicode text all compare equal. MacRoman 0x8E
// equals "e" plus U+0301 when UnicodeText is given true, and not when given false. A prefix is
// never equal ("ab" against "abc").
const EqualityRow kEqualityRows[] = {
    {"AsciiAndUnicode", [] { return GString("abc"); }, [] { return UnicodeText(u"abc"); }, true, false},
    {"ClearedAndEmptyAscii", [] { return GString(); }, [] { return GString(""); }, true, false},
    {"ClearedAndEmptyUnicode", [] { return GString(); }, [] { return UnicodeText(u""); }, true, false},
    {"MacRomanAndDecomposedKept", [] { return BytesText("\x8E", MacRoman()); },
     [] { return UnicodeText(u"e\u0301", true); }, true, true},
    {"MacRomanAndDecomposedNotKept", [] { return BytesText("\x8E", MacRoman()); },
     [] { return UnicodeText(u"e\u0301", false); }, false, false},
    {"DecomposedUtf8AndPrecomposedUnicode", [] { return BytesText("e\xCC\x81", Utf8()); },
     [] { return UnicodeText(u"\u00E9"); }, true, true},
    {"MacRomanAndUtf8", [] { return BytesText("caf\x8E", MacRoman()); },
     [] { return BytesText("caf\xC3\xA9", Utf8()); }, true, false},
    {"AsciiAndOtherText", [] { return GString("abc"); }, [] { return UnicodeText(u"abd"); }, false, false},
    {"PrefixIsNotEqual", [] { return GString("ab"); }, [] { return UnicodeText(u"abc"); }, false, false},
    {"SameEncodingBytewise", [] { return GString("abc"); }, [] { return GString("abc"); }, true, false},
    {"ClearedAndText", [] { return GString(); }, [] { return GString("a"); }, false, false},
};

class GStringEquality : public GTextTableTest<EqualityRow> {};

// Equality is checked in both orders and through !=, and every equal pair must also hash alike.
TEST_P(GStringEquality, ComparesTextsAcrossEncodings) {
  const EqualityRow& row = GetParam();
  if (row.needsNfc) {
    ASSERT_NFC_AVAILABLE();
  }
  const GString left = row.left();
  const GString right = row.right();
  GEncoding* leftEncoding = left.GetEncoding();
  GEncoding* rightEncoding = right.GetEncoding();
  EXPECT_EQ(left == right, row.equal);
  EXPECT_EQ(right == left, row.equal);
  EXPECT_EQ(left != right, !row.equal);
  if (row.equal) {
    EXPECT_EQ(left.Hash(), right.Hash());
  }
  // Comparing and hashing read UTF-16 forms; neither side is converted.
  EXPECT_EQ(left.GetEncoding(), leftEncoding);
  EXPECT_EQ(right.GetEncoding(), rightEncoding);
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringEquality, ::testing::ValuesIn(kEqualityRows), RowName());

class GStringTest : public GTextTest {};

TEST_F(GStringTest, HashIsMurmurOfTheUtf16Form) {
  EXPECT_EQ(GString().Hash(), 0u);
  EXPECT_EQ(GString("abc").Hash(), UnitsBuffer(u"abc").Hash());
  EXPECT_EQ(BytesText("\x8E", MacRoman()).Hash(), UnitsBuffer(u"\u00E9").Hash());
}

// ---------------------------------------------------------------------------------------------------------
// Construction and conversion out

TEST_F(GStringTest, LiteralIsAscii) {
  // The literal constructor tags the bytes as ASCII without checking them, so 0x80 is stored as it
  // is.
  const GString text("ab\x80");
  EXPECT_EQ(text.GetEncoding(), Ascii());
  EXPECT_EQ(BufferBytes(text.GetBuffer()), "ab\x80");
}

// The last constructor argument decides the stored form. With false, the MacRoman byte 0x8E is
// stored as the unit U+00E9 in Unicode; with true, the MacRoman byte is kept.
TEST_F(GStringTest, NormalizeEncodingWithoutKeepingSwitchesToUnicode) {
  const GString fromMacRoman("\x8E", 1, MacRoman(), false);
  EXPECT_EQ(fromMacRoman.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(fromMacRoman.GetBuffer()), u"\u00E9");
  const GString kept("\x8E", 1, MacRoman(), true);
  EXPECT_EQ(kept.GetEncoding(), MacRoman());
  EXPECT_EQ(BufferBytes(kept.GetBuffer()), "\x8E");
}

// The pointer constructor finds the end through the encoding's terminator: in Unicode it stops at
// the first zero unit, so "ab\0cd" gives "ab". A null pointer gives an empty text that keeps its
// ASCII tag.
TEST_F(GStringTest, CStringLengthComesFromTheEncoding) {
  const char16_t units[] = u"ab\0cd";
  const GString text(static_cast<const void*>(units), Unicode(), false);
  EXPECT_EQ(BufferUnits(text.GetBuffer()), u"ab");
  const GString none(static_cast<const void*>(nullptr), Ascii(), true);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetEncoding(), Ascii());
}

// Number texts are ASCII: "%f" with 2.5 gives "2.5", not six decimals, and SetDouble(3.75, 1)
// rounds to "3.8".
TEST_F(GStringTest, NumberTextsAreAscii) {
  EXPECT_EQ(BufferBytes(GString(-12).GetBuffer()), "-12");
  EXPECT_EQ(BufferBytes(GString(1234567890123LL).GetBuffer()), "1234567890123");
  EXPECT_EQ(BufferBytes(GString(GBuffer("%f"), 2.5).GetBuffer()), "2.5");
  GString text;
  text.SetInt(7);
  EXPECT_EQ(text.GetEncoding(), Ascii());
  EXPECT_EQ(BufferBytes(text.GetBuffer()), "7");
  text.SetDouble(3.75, 1);
  EXPECT_EQ(BufferBytes(text.GetBuffer()), "3.8");
}

// Clear leaves the text with no encoding at all, yet it still equals kEmpty.
TEST_F(GStringTest, ClearKeepsNoEncoding) {
  GString text("abc");
  text.Clear();
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetEncoding(), nullptr);
  EXPECT_EQ(text, GString::kEmpty);
}

TEST_F(GStringTest, GetBytesReportsTheConversionResult) {
  GBuffer bytes("left over");
  // GetBytes returns 1 for an exact conversion. An empty source also returns 1 and empties a
  // buffer that held "left over".
  EXPECT_EQ(GString().GetBytes(bytes, Ascii()), 1u);
  EXPECT_EQ(bytes.mLength, 0);

  const GString accented = UnicodeText(u"a\u00E9b");
  EXPECT_EQ(accented.GetBytes(bytes, Ascii()), 2u);
  EXPECT_EQ(BufferBytes(bytes), "a@b");
  EXPECT_EQ(accented.GetBytes(bytes, Unicode()), 1u);
  EXPECT_EQ(BufferUnits(bytes), u"a\u00E9b");
  EXPECT_EQ(BytesText("\x8E", MacRoman()).ToStdString(Utf8()), "\xC3\xA9");
}

// A combining mark is found wherever it stands: in the first unit, on either side of a 16-unit block's edge, in
// a later block and in the units after the last whole block; a text of units below U+0300 stays as it is.
TEST_F(GStringTest, UnicodeTextIsNormalisedWhereverItsCombiningMarkStands) {
  ASSERT_NFC_AVAILABLE();
  // Each text is 49 units long, with "e" at unit `at` and the mark right after it. For example, at
  // 15 puts the mark at unit 16, across the first block edge. At 47 puts it at unit 48, after
  // three whole blocks.
  for (size_t at : {0u, 14u, 15u, 16u, 30u, 31u, 40u, 47u}) {
    const std::u16string before(at, u'a');
    const std::u16string after(47 - at, u'b');
    EXPECT_EQ(BufferUnits(UnicodeText(before + u"e\u0301" + after, true).GetBuffer()), before + u"\u00E9" + after)
        << "mark after " << at << " units";
  }
  // U+02FF is the unit just below U+0300, so the text must come back unchanged, the precomposed
  // U+00E9 included.
  const std::u16string below = std::u16string(40, u'a') + u"\u02FF\u00E9";
  EXPECT_EQ(BufferUnits(UnicodeText(below, true).GetBuffer()), below);
}

TEST_F(GStringTest, GetBytesIntoUnicodeNormalises) {
  ASSERT_NFC_AVAILABLE();
  GBuffer bytes;
  // Converting UTF-8 into Unicode composes as well: "e" plus CC 81 gives U+00E9, and the
  // conversion is still reported as exact (1).
  EXPECT_EQ(BytesText("e\xCC\x81", Utf8()).GetBytes(bytes, Unicode()), 1u);
  EXPECT_EQ(BufferUnits(bytes), u"\u00E9");
}

struct DecodeRow {
  const char* name;
  std::string bytes;
  // The encoding is a function called inside the test, so the static table holds no instance
  // pointer.
  GEncoding* (*encoding)();
  bool decodes;
};

void PrintTo(const DecodeRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// UTF-8 fails on a bad continuation byte and on an embedded NUL, and ASCII fails on 0x80. MacRoman
// 0xF0 is expected to fail while 0x8E decodes. UTF-16 units decode.
const DecodeRow kDecodeRows[] = {
    {"Utf8BadContinuation", "\xC3\x28", Utf8, false},
    {"Utf8WithNul", std::string("A\0", 2), Utf8, false},
    {"Utf8Valid", "\xC3\xA9", Utf8, true},
    {"AsciiHighByte", "a\x80", Ascii, false},
    {"AsciiPlain", "abc", Ascii, true},
    {"MacRomanUnmapped", "\xF0", MacRoman, false},
    {"MacRomanMapped", "\x8E", MacRoman, true},
    {"MacExpertWithoutTest", std::string("\x00\xFF", 2), TestEncodings::MacExpert, true},
    {"UnicodeUnits", std::string("a\0b\0", 4), Unicode, true},
};

class GStringCanDecode : public GTextTableTest<DecodeRow> {};

TEST_P(GStringCanDecode, TellsWhetherBytesDecodeExactly) {
  const DecodeRow& row = GetParam();
  const GBuffer bytes(row.bytes.data(), static_cast<i32>(row.bytes.size()));
  EXPECT_EQ(GString::CanDecode(bytes, row.encoding()), row.decodes);
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringCanDecode, ::testing::ValuesIn(kDecodeRows), RowName());

// ---------------------------------------------------------------------------------------------------------
// Character operations

TEST_F(GStringTest, FindConvertsInPlaceAndKeepsTheText) {
  // Find on a const ASCII text switches it to Unicode in place, yet the text still equals the
  // ASCII "abc".
  const GString text("abc");
  EXPECT_EQ(text.Find(u'b', 0), 1);
  EXPECT_EQ(text.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(text.GetBuffer()), u"abc");
  EXPECT_EQ(text, GString("abc"));
}

// Searching or cutting the shared empty text must leave it with no encoding.
TEST_F(GStringTest, ReadingTheEmptyStringLeavesItCleared) {
  EXPECT_EQ(GString::kEmpty.Find(u'a', 0), -1);
  EXPECT_EQ(GString::kEmpty.Find(GString("a"), 0), -1);
  EXPECT_TRUE(GString::kEmpty.Mid(0, -1).IsEmpty());
  EXPECT_EQ(GString::kEmpty.GetEncoding(), nullptr);
}

TEST_F(GStringTest, FindBoundaries) {
  const GString text = BytesText(
      "ab\x8E"
      "ab",
      MacRoman());
  // The MacRoman text is five units: a b é a b. Indexes count units, so "ab" searched from 1 is
  // found at 3, and "éa" at 2. An empty pattern is found at 0 even when the start is 100.
  // ReverseFind from 10 finds the "a" at 3, and from -1 finds nothing.
  EXPECT_EQ(text.Find(GString("ab"), 0), 0);
  EXPECT_EQ(text.Find(GString("ab"), 1), 3);
  EXPECT_EQ(text.Find(GString("ab"), 4), -1);
  EXPECT_EQ(text.Find(UnicodeText(u"\u00E9a"), 0), 2);
  EXPECT_EQ(text.Find(GString(""), 100), 0);
  EXPECT_EQ(text.Find(GString("abab"), 0), -1);
  EXPECT_EQ(text.Find(u'b', 2), 4);
  EXPECT_EQ(text.Find(u'b', 5), -1);
  EXPECT_EQ(text.ReverseFind(u'a', 10), 3);
  EXPECT_EQ(text.ReverseFind(u'a', 2), 0);
  EXPECT_EQ(text.ReverseFind(u'a', -1), -1);
}

TEST_F(GStringTest, FindMatchesWholeUnitsOnly) {
  // The bytes 42 42 occur across the unit boundary of U+4241 U+0042, but the unit U+4242 does not occur.
  const GString text = UnicodeText(u"\u4241\u0042");
  EXPECT_EQ(text.Find(UnicodeText(u"\u4242"), 0), -1);
  GString copy(text);
  // Without a whole-unit match, ReplaceAll reports false and leaves the copy's units unchanged.
  EXPECT_FALSE(copy.ReplaceAll(0, UnicodeText(u"\u4242"), GString("x")));
  EXPECT_EQ(TextUnits(copy), u"\u4241\u0042");
}

struct MidRow {
  const char* name;
  i32 pos;
  i32 count;
  std::u16string part;
};

void PrintTo(const MidRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// A count of -1 runs to the end, but any other negative count gives nothing. Counts past the end
// are clamped. A position at the end, past it, or negative gives an empty part.
const MidRow kMidRows[] = {
    {"ToTheEnd", 1, -1, u"bc"},        {"ZeroCount", 1, 0, u""}, {"PositionPastTheEnd", 5, 1, u""},
    {"CountPastTheEnd", 1, 10, u"bc"}, {"AtTheEnd", 3, 1, u""},  {"OtherNegativeCount", 0, -2, u""},
    {"Whole", 0, 3, u"abc"},           {"Inner", 1, 1, u"b"},    {"NegativePosition", -1, 2, u""},
};

class GStringMid : public GTextTableTest<MidRow> {};

TEST_P(GStringMid, CutsThePartInUnits) {
  const MidRow& row = GetParam();
  const GString text("abc");
  const GString part = text.Mid(row.pos, row.count);
  EXPECT_EQ(part.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(part.GetBuffer()), row.part);
  // The output text starts as "left over", so the check shows that Mid replaces it and makes it
  // Unicode.
  GString into("left over");
  text.Mid(into, row.pos, row.count);
  EXPECT_EQ(into.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(into.GetBuffer()), row.part);
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringMid, ::testing::ValuesIn(kMidRows), RowName());

TEST_F(GStringTest, MidNormalisesOnlyTheReturnedPart) {
  ASSERT_NFC_AVAILABLE();
  const GString text = UnicodeText(u"xe\u0301");
  // Only the returned Mid is normalised: "e" plus U+0301 becomes U+00E9. The form that fills an
  // argument keeps the two units.
  EXPECT_EQ(BufferUnits(text.Mid(1, -1).GetBuffer()), u"\u00E9");
  GString part;
  text.Mid(part, 1, -1);
  EXPECT_EQ(BufferUnits(part.GetBuffer()), u"e\u0301");
}

TEST_F(GStringTest, InsertAndRemoveWorkInUnits) {
  GString text("abc");
  // Inserting at 5, past the 3-unit end, does nothing; inserting at 3 appends.
  text.Insert(5, u'x');
  EXPECT_EQ(TextUnits(text), u"abc");
  text.Insert(3, u'd');
  EXPECT_EQ(TextUnits(text), u"abcd");
  text.Insert(0, BytesText("\x8E", MacRoman()));
  EXPECT_EQ(TextUnits(text), u"\u00E9abcd");
  // Inserting a text into itself uses its units from before the call: "éabcd" at 2 gives "éa" +
  // "éabcd" + "bcd".
  text.Insert(2, text);
  EXPECT_EQ(TextUnits(text), u"\u00E9a\u00E9abcdbcd");
  // Remove(1, 5) drops units 1 to 5 of "éaéabcdbcd", namely "aéabc", leaving "édbcd".
  text.Remove(1, 5);
  EXPECT_EQ(TextUnits(text), u"\u00E9dbcd");
  EXPECT_EQ(text.GetEncoding(), Unicode());
}

TEST_F(GStringTest, ReplaceAllOfTexts) {
  GString text("aXa");
  // Replacements are not searched again, so "a" to "aa" turns "aXa" into "aaXaa" and stops.
  EXPECT_TRUE(text.ReplaceAll(0, GString("a"), GString("aa")));
  EXPECT_EQ(TextUnits(text), u"aaXaa");
  // Starting at 3 spares the first two units: only the "a"s at 3 and 4 are removed.
  EXPECT_TRUE(text.ReplaceAll(3, GString("a"), GString()));
  EXPECT_EQ(TextUnits(text), u"aaX");
  // An empty pattern reports false. On the three-unit "aaX", a start of 3 finds nothing to
  // replace.
  EXPECT_FALSE(text.ReplaceAll(0, GString(), GString("y")));
  EXPECT_FALSE(text.ReplaceAll(3, GString("a"), GString("y")));
  EXPECT_TRUE(text.ReplaceAll(0, text, GString("z")));
  EXPECT_EQ(TextUnits(text), u"z");

  // The pattern and the replacement are converted in place too.
  const GString find = BytesText("\x8E", MacRoman());
  const GString replace("e");
  GString word = UnicodeText(u"caf\u00E9");
  EXPECT_TRUE(word.ReplaceAll(0, find, replace));
  EXPECT_EQ(TextUnits(word), u"cafe");
  EXPECT_EQ(find.GetEncoding(), Unicode());
  EXPECT_EQ(replace.GetEncoding(), Unicode());
}

TEST_F(GStringTest, ReplaceAllOfUnits) {
  GString text("abab");
  // Replacing a unit with itself still reports true. Starting at 1 spares the first "a", so "abab"
  // becomes "abxb".
  EXPECT_TRUE(text.ReplaceAll(0, u'a', u'a'));
  EXPECT_TRUE(text.ReplaceAll(1, u'a', u'x'));
  EXPECT_EQ(TextUnits(text), u"abxb");
  EXPECT_FALSE(text.ReplaceAll(0, u'q', u'x'));
  EXPECT_FALSE(text.ReplaceAll(4, u'b', u'x'));
}

TEST_F(GStringTest, CaseMappingIsUnitByUnit) {
  GString text("Mixed Case 12");
  text.ToLower();
  EXPECT_EQ(TextUnits(text), u"mixed case 12");
  text.ToUpper();
  EXPECT_EQ(TextUnits(text), u"MIXED CASE 12");
  GString cleared;
  // Case mapping of a cleared text leaves it without an encoding.
  cleared.ToUpper();
  EXPECT_EQ(cleared.GetEncoding(), nullptr);
}

TEST_F(GStringTest, CaseMappingFollowsTheLocale) {
  // The locale is saved and restored before the check, so a failure does not leave later tests in
  // C.UTF-8. The test is skipped where that locale is missing.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    GTEST_SKIP() << "the C.UTF-8 locale is not installed";
  }
  GString text = UnicodeText(u"\u00C9t\u00C9");
  text.ToLower();
  std::setlocale(LC_CTYPE, previous.c_str());
  EXPECT_EQ(TextUnits(text), u"\u00E9t\u00E9");
}

// ---------------------------------------------------------------------------------------------------------
// Concatenation

struct AppendRow {
  const char* name;
  Maker left;
  Maker right;
  std::u16string text;
  GEncoding* (*encoding)();
};

void PrintTo(const AppendRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// Two texts in the same encoding keep it; any mix becomes Unicode. A cleared or empty left side
// takes the right side's encoding, and a cleared right side changes nothing.
const AppendRow kAppendRows[] = {
    {"AsciiAndMacRoman", [] { return GString("x"); }, [] { return BytesText("y", MacRoman()); }, u"xy", Unicode},
    {"AsciiAndAscii", [] { return GString("x"); }, [] { return GString("y"); }, u"xy", Ascii},
    {"ClearedTakesTheRightSide", [] { return GString(); }, [] { return BytesText("\x8E", MacRoman()); }, u"\u00E9",
     MacRoman},
    {"EmptyTakesTheRightSide", [] { return GString(""); }, [] { return BytesText("y", MacRoman()); }, u"y", MacRoman},
    {"ClearedRightSideChangesNothing", [] { return GString("x"); }, [] { return GString(); }, u"x", Ascii},
    {"UnicodeAndMacRoman", [] { return UnicodeText(u"x"); }, [] { return BytesText("\x8E", MacRoman()); }, u"x\u00E9",
     Unicode},
    {"MacRomanAndUnicode", [] { return BytesText("\x8E", MacRoman()); }, [] { return UnicodeText(u"y"); }, u"\u00E9y",
     Unicode},
    {"MacRomanAndUtf8", [] { return BytesText("\x8E", MacRoman()); }, [] { return BytesText("\xC3\xA9", Utf8()); },
     u"\u00E9\u00E9", Unicode},
};

class GStringAppend : public GTextTableTest<AppendRow> {};

TEST_P(GStringAppend, AppendsInTheCommonEncoding) {
  const AppendRow& row = GetParam();
  GString text = row.left();
  const GString right = row.right();
  text += right;
  EXPECT_EQ(text.GetEncoding(), row.encoding());
  EXPECT_EQ(TextUnits(text), row.text);
  // + must give the same text as +=.
  const GString sum = row.left() + right;
  EXPECT_EQ(sum, text);
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringAppend, ::testing::ValuesIn(kAppendRows), RowName());

TEST_F(GStringTest, AppendToItself) {
  GString text("ab");
  // Appending a text to itself doubles it rather than reading its growing end.
  text += text;
  EXPECT_EQ(TextUnits(text), u"abab");
}

// ---------------------------------------------------------------------------------------------------------
// Formatting

struct FormatRow {
  const char* name;
  const char* format;
  std::vector<const char*> args;
  std::u16string result;
};

void PrintTo(const FormatRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// Numbered markers take one digit, so "%10" is argument 1 followed by "0". %s takes arguments in
// order, counted apart from the numbered ones. A marker with no argument stays. %% is no escape
// ("%%1" gives "%x"). Inserted arguments are not scanned for markers again.
const FormatRow kFormatRows[] = {
    {"Numbered", "Copying %1 to %2", {"a", "b"}, u"Copying a to b"},
    {"Sequential", "%s and %s", {"x", "y"}, u"x and y"},
    {"NumberedOutOfOrder", "%2%1", {"a", "b"}, u"ba"},
    {"MissingArgumentStays", "%3", {"a", "b"}, u"%3"},
    {"SequentialAndNumberedCountApart", "%s%1", {"a", "b"}, u"aa"},
    {"TenIsOneThenZero", "%10", {"x"}, u"x0"},
    {"DoublePercentIsNoEscape", "%%1", {"x"}, u"%x"},
    {"ArgumentsAreNotScannedAgain", "%1%2", {"%2", "b"}, u"%2b"},
    {"SequentialRunsOut", "%s %s %s", {"a", "b"}, u"a b %s"},
    {"EmptyArgument", "<%1>", {""}, u"<>"},
    {"NoArguments", "%1 %s", {}, u"%1 %s"},
    {"TrailingPercent", "100%", {"x"}, u"100%"},
    {"ShortText", "%", {"x"}, u"%"},
    {"OtherMarkers", "%d %x %", {"x"}, u"%d %x %"},
};

class GStringFormat : public GTextTableTest<FormatRow> {};

TEST_P(GStringFormat, ReplacesMarkers) {
  const FormatRow& row = GetParam();
  // The vector is filled completely before any address is taken, since emplace_back may reallocate
  // and move the strings the list points at.
  std::vector<GString> args;
  for (const char* arg : row.args) {
    args.emplace_back(arg);
  }
  GArray<GString*> list;
  for (GString& arg : args) {
    list.Insert(list.mCount, &arg);
  }
  GString text(row.format);
  // Format returns the text itself and leaves it in Unicode.
  EXPECT_EQ(&text.Format(list), &text);
  EXPECT_EQ(text.GetEncoding(), Unicode());
  EXPECT_EQ(BufferUnits(text.GetBuffer()), row.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, GStringFormat, ::testing::ValuesIn(kFormatRows), RowName());

TEST_F(GStringTest, FormatEndsInNfc) {
  ASSERT_NFC_AVAILABLE();
  GString text = UnicodeText(u"e%1 %s");
  GString mark = UnicodeText(u"\u0301");
  // The one argument fills both %1 and the first %s. The mark after "e" composes to U+00E9, while
  // the mark after the space stays as it is.
  text.Format(mark);
  EXPECT_EQ(BufferUnits(text.GetBuffer()), u"\u00E9 \u0301");
}

TEST_F(GStringTest, FormatAcrossEncodings) {
  GString roman = BytesText("%1!", MacRoman());
  roman.Format(BytesText("\x8E", MacRoman()));
  EXPECT_EQ(BufferUnits(roman.GetBuffer()), u"\u00E9!");
}

// ---------------------------------------------------------------------------------------------------------
// Numbers

TEST_F(GStringTest, NumbersParseTheAsciiForm) {
  // Parsing stops at the first non-digit ("12abc" gives 12). "4294967297" gives 1, which is 2^32 +
  // 1 wrapped to 32 bits.
  EXPECT_EQ(GString("12abc").ToInt(), 12);
  EXPECT_EQ(GString("4294967297").ToInt(), 1);
  EXPECT_EQ(GString("-7").ToInt(), -7);
  EXPECT_EQ(UnicodeText(u"42").ToInt(), 42);
  EXPECT_EQ(GString().ToInt(), 0);
  // ToInt64 skips leading spaces and keeps values past 32 bits, such as 9000000000. A cleared text
  // parses as 0.
  EXPECT_EQ(GString("  -42x").ToInt64(), -42);
  EXPECT_EQ(UnicodeText(u"9000000000").ToInt64(), 9000000000LL);
  EXPECT_DOUBLE_EQ(GString("1.5abc").ToDouble(), 1.5);
  EXPECT_DOUBLE_EQ(UnicodeText(u"1e3").ToDouble(), 1000.0);
}

}  // namespace
