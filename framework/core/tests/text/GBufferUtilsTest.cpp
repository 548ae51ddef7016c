// Tests of GBufferUtils: newline conversion, UTF-16 escapes, hexadecimal text, language tags, byte swapping,
// splitting, joining and trimming.
#include "core/GBufferUtils.h"

#include <vector>

#include "TextTest.h"
#include "core/GArray.h"
#include "core/GMacRomanEncoding.h"
#include "core/GUTF8Encoding.h"

namespace {

// Builds a buffer from every byte of the string, embedded NULs included, because the length comes
// from size() and not from a terminator: std::string("A\0\0\0", 4) gives four bytes.
GBuffer Bytes(const std::string& inBytes) { return GBuffer(inBytes.data(), static_cast<i32>(inBytes.size())); }

// Restores the process-wide newline flags after each test.
class NewlineFlags {
public:
  // Captures the process-wide newline flags when constructed; the destructor writes them back, so
  // a test that calls SetPlatformNewline leaves the flags as it found them, even when an ASSERT
  // returns early.
  NewlineFlags() : mCR(GBufferUtils::NewlineHasCR()), mLF(GBufferUtils::NewlineHasLF()) {}
  ~NewlineFlags() { GBufferUtils::SetPlatformNewline(mCR, mLF); }

private:
  bool mCR;
  bool mLF;
};

// One conversion case: cr and lf are the platform newline flags set before converting, text is the
// input and result the expected bytes.
struct NewlineRow {
  const char* name;
  bool cr;
  bool lf;
  std::string text;
  std::string result;
};

// gtest prints a parameter through PrintTo, so a failure shows the row name instead of a dump of
// its bytes.
void PrintTo(const NewlineRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// Every line end (LF, CR LF, lone CR) becomes the platform newline, but LF followed by CR counts
// as two line ends: with CR only, "a\n\rb" gives "a\r\rb". With both flags off, line ends are
// dropped, so "a\r\nb\nc" gives "abc".
const NewlineRow kNewlineRows[] = {
    {"CrOnlyFromEveryLineEnd", true, false, "a\nb\r\nc\rd", "a\rb\rc\rd"},
    {"CrOnlyLfCrIsTwoLines", true, false, "a\n\rb", "a\r\rb"},
    {"CrLfFromCr", true, true, "a\rb", "a\r\nb"},
    {"CrLfFromCrLf", true, true, "a\r\nb", "a\r\nb"},
    {"CrLfFromLf", true, true, "\n\n", "\r\n\r\n"},
    {"LfOnlyFromCrLf", false, true, "a\r\nb\r", "a\nb\n"},
    {"NoFlagsDropsLineEnds", false, false, "a\r\nb\nc", "abc"},
    {"NoLineEnds", true, false, "abc", "abc"},
    {"Empty", true, true, "", ""},
};

class GBufferUtilsNewlines : public ::testing::TestWithParam<NewlineRow> {};

TEST_P(GBufferUtilsNewlines, ConvertsToThePlatformNewline) {
  const NewlineRow& row = GetParam();
  const NewlineFlags restore;
  GBufferUtils::SetPlatformNewline(row.cr, row.lf);
  GBuffer text = Bytes(row.text);
  GBufferUtils::ConvertNewlines(text);
  EXPECT_EQ(BufferBytes(text), row.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBufferUtilsNewlines, ::testing::ValuesIn(kNewlineRows), RowName());

// The buffer only refers to the static array. Growing "a\rb" from 3 to 4 bytes must leave kText
// unchanged, so the converted bytes have to land in storage the buffer holds itself.
TEST(GBufferUtils, ConvertNewlinesLeavesABorrowedSourceAlone) {
  const NewlineFlags restore;
  GBufferUtils::SetPlatformNewline(true, true);
  static const char kText[] = "a\rb";
  GBuffer text;
  text.SetReference(kText);
  GBufferUtils::ConvertNewlines(text);
  EXPECT_EQ(BufferBytes(text), "a\r\nb");
  EXPECT_STREQ(kText, "a\rb");
}

// PreprocessBytes returns its own argument and keeps the bytes as given. This holds for empty
// input, a leading UTF-8 mark and a UTF-16 text with NULs, whose length is given as 7 so the NULs
// count.
TEST(GBufferUtils, PreprocessBytesHandsTheBytesOnUnchanged) {
  for (const std::string& bytes :
       {std::string(), std::string("\xEF\xBB\xBF#BEGINPREFS\r"), std::string("\xFF\xFE#\0B\0\0", 7)}) {
    GBuffer owned = Bytes(bytes);
    EXPECT_EQ(&GBufferUtils::PreprocessBytes(owned), &owned);
    EXPECT_EQ(BufferBytes(owned), bytes);
  }
  // A borrowed buffer stays borrowed: the same bytes, not a copy.
  static const char kBorrowed[] = "#BEGINPREFS\r";
  // The data pointer is compared with the static array, so the call must neither copy nor take
  // ownership of borrowed bytes.
  GBuffer borrowed;
  borrowed.SetReference(kBorrowed);
  GBufferUtils::PreprocessBytes(borrowed);
  EXPECT_EQ(static_cast<const void*>(borrowed.mData), static_cast<const void*>(kBorrowed));
  EXPECT_EQ(BufferBytes(borrowed), kBorrowed);
}

struct EscapeRow {
  const char* name;
  std::u16string text;
  std::u16string escaped;
};

void PrintTo(const EscapeRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// A CR LF or LF CR pair is one \n escape, but CR CR LF is two: the first CR stands alone and the
// CR LF after it is a pair. Tab becomes \t, quote and backslash each get a backslash, and other
// units such as U+20AC and the apostrophe are copied.
const EscapeRow kEscapeRows[] = {
    {"CrLfIsOneNewline", u"a\r\nb", u"a\\nb"},
    {"LfCrIsOneNewline", u"a\n\rb", u"a\\nb"},
    {"TwoLfsAreTwo", u"\n\n", u"\\n\\n"},
    {"CrCrLfIsTwo", u"\r\r\n", u"\\n\\n"},
    {"Tab", u"\t", u"\\t"},
    {"QuoteAndBackslash", u"\"\\", u"\\\"\\\\"},
    {"OtherUnitsCopied", u"\u20AC'x", u"\u20AC'x"},
    {"Empty", u"", u""},
};

class GBufferUtilsEscape : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(GBufferUtilsEscape, EscapesUtf16) {
  const EscapeRow& row = GetParam();
  GBuffer text = UnitsBuffer(row.text);
  GBufferUtils::EscapeUTF16(text);
  EXPECT_EQ(BufferUnits(text), row.escaped);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBufferUtilsEscape, ::testing::ValuesIn(kEscapeRows), RowName());

// All 256 byte values are checked, so exactly 0x5C, 0x80 and 0xA5 count as escape bytes and no
// other does.
TEST(GBufferUtils, EscapeCharsAreBackslashAndItsLookAlikes) {
  for (int code = 0; code < 256; ++code) {
    const bool expected = code == 0x5C || code == 0x80 || code == 0xA5;
    EXPECT_EQ(GBufferUtils::IsEscapeChar(static_cast<u8>(code)), expected) << "code " << code;
  }
}

struct HexRow {
  const char* name;
  std::string hex;
  bool cr;
  bool lf;
  std::string bytes;
};

void PrintTo(const HexRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// Pairs decode in either letter case: "48656c6C6F" gives "Hello". A decoded escape byte then acts
// on the next byte: 5C 74 gives a tab, and A5 6E gives the platform newline, or nothing with both
// flags off. A bad first digit counts as F ("G1" gives F1), a bad second digit makes the byte FF,
// and an odd last digit is ignored ("414" gives "A").
const HexRow kHexRows[] = {
    {"Pairs", "48656c6C6F", false, false, "Hello"},
    {"Empty", "", true, false, ""},
    {"BackslashTIsTab", "5C74", false, false, "\t"},
    {"YenNIsCrWithCrFlag", "A56E", true, false, "\r"},
    {"YenNIsNothingWithoutFlags", "A56E", false, false, ""},
    {"EscapeNIsCrLfWithBothFlags", "806E", true, true, "\r\n"},
    {"EscapeNIsLfWithLfFlag", "5C6E41", false, true, "\nA"},
    {"EscapedBackslashThenT", "5C5C74", false, false, "\\\t"},
    {"TAfterEscapedTIsPlain", "5C7474", false, false, "\tt"},
    {"BackslashBeforeOtherByte", "5C41", false, false, "\\A"},
    {"LeadingT", "7441", false, false, "tA"},
    {"BadFirstDigitCountsAsF", "G1", false, false, "\xF1"},
    {"BadSecondDigitMakesFF", "1G", false, false, "\xFF"},
    {"OddLastCharacterIgnored", "414", false, false, "A"},
    {"SingleCharacter", "4", false, false, ""},
};

class GBufferUtilsHex : public ::testing::TestWithParam<HexRow> {};

TEST_P(GBufferUtilsHex, DecodesPairs) {
  const HexRow& row = GetParam();
  const NewlineFlags restore;
  GBufferUtils::SetPlatformNewline(row.cr, row.lf);
  // An exactly sized copy, so that a read past the input is caught by the address sanitizer.
  const std::vector<u8> hex(row.hex.begin(), row.hex.end());
  // The output starts as "left over", so the expected bytes also prove that DecodeHexText replaces
  // the buffer and does not append to it.
  GBuffer bytes("left over");
  // An empty row passes a null pointer with length zero, so no pointer to an empty vector is ever
  // handed on.
  GBufferUtils::DecodeHexText(hex.empty() ? nullptr : hex.data(), static_cast<i32>(hex.size()), bytes);
  EXPECT_EQ(BufferBytes(bytes), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBufferUtilsHex, ::testing::ValuesIn(kHexRows), RowName());

struct TagRow {
  const char* name;
  std::u16string text;
  std::u16string result;
};

void PrintTo(const TagRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// A tag runs from one ESC unit to the next and is removed with both ESCs: "a ESC de ESC b" gives
// "ab". Only the first tag goes, so "ESC ESC a ESC b ESC" loses just its leading pair. A lone ESC
// is not a tag and stays.
const TagRow kTagRows[] = {
    {"TagAtTheStart",
     u"\x1B"
     u"en\x1B"
     u"x",
     u"x"},
    {"TagInside",
     u"a\x1B"
     u"de\x1B"
     u"b",
     u"ab"},
    {"OnlyTheFirstTag",
     u"\x1B\x1B"
     u"a\x1B"
     u"b\x1B",
     u"a\x1B"
     u"b\x1B"},
    {"SingleEscape",
     u"a\x1B"
     u"b",
     u"a\x1B"
     u"b"},
    {"NoEscape", u"ab", u"ab"},
};

class GBufferUtilsLanguageTag : public ::testing::TestWithParam<TagRow> {};

TEST_P(GBufferUtilsLanguageTag, RemovesTheFirstTag) {
  const TagRow& row = GetParam();
  GBuffer text = UnitsBuffer(row.text);
  GBufferUtils::RemoveLanguageTag(text);
  EXPECT_EQ(BufferUnits(text), row.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBufferUtilsLanguageTag, ::testing::ValuesIn(kTagRows), RowName());

// SwapBytes16 exchanges the bytes of each whole pair and leaves the odd fifth byte where it is.
// SwapUTF16 on the result restores the original, and an empty buffer stays empty.
TEST(GBufferUtils, SwapExchangesTheBytesOfEveryPair) {
  GBuffer data = Bytes("\x01\x02\x03\x04\x05");
  GBufferUtils::SwapBytes16(data);
  EXPECT_EQ(BufferBytes(data), "\x02\x01\x04\x03\x05");
  GBufferUtils::SwapUTF16(data);
  EXPECT_EQ(BufferBytes(data), "\x01\x02\x03\x04\x05");
  GBuffer empty;
  GBufferUtils::SwapUTF16(empty);
  EXPECT_EQ(empty.mLength, 0);
}

struct ByteSplitRow {
  const char* name;
  std::string text;
  std::string separators;
  bool keepEmpty;
  std::vector<std::string> parts;
};

void PrintTo(const ByteSplitRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// keepEmpty decides whether empty parts appear: between adjacent separators, after a trailing
// separator, or for a wholly empty text. An empty kept text gives one empty part and a dropped one
// gives none. With no separators the text stays a single part.
const ByteSplitRow kByteSplitRows[] = {
    {"EmptyPartKept", "a//b", "/", true, {"a", "", "b"}},
    {"EmptyPartDropped", "a//b", "/", false, {"a", "b"}},
    {"SeveralSeparators", "a b,c", " ,", false, {"a", "b", "c"}},
    {"TrailingSeparatorKept", "a/", "/", true, {"a", ""}},
    {"EmptyTextKept", "", "/", true, {""}},
    {"EmptyTextDropped", "", "/", false, {}},
    {"NoSeparators", "a/b", "", false, {"a/b"}},
};

class GBufferUtilsSplit : public ::testing::TestWithParam<ByteSplitRow> {};

TEST_P(GBufferUtilsSplit, SplitsAtSeparatorBytes) {
  const ByteSplitRow& row = GetParam();
  GArray<char> separators;
  for (char separator : row.separators) {
    separators.Insert(separators.mCount, separator);
  }
  GArray<GBuffer> parts;
  // The array is seeded with one stale part, so the count check shows that Split replaces the
  // array's contents rather than adding to them.
  parts.Insert(0, GBuffer("left over"));
  GBufferUtils::Split(Bytes(row.text), separators, parts, row.keepEmpty);
  ASSERT_EQ(parts.mCount, static_cast<i32>(row.parts.size()));
  for (i32 i = 0; i < parts.mCount; ++i) {
    EXPECT_EQ(BufferBytes(parts[i]), row.parts[i]) << "part " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GBufferUtilsSplit, ::testing::ValuesIn(kByteSplitRows), RowName());

// Joining no parts empties the output, even though it held "left over". An empty middle part still
// gets a separator on each side, so "a", "", "c" gives "a//c".
TEST(GBufferUtils, JoinPutsTheSeparatorBetweenParts) {
  GArray<GBuffer> parts;
  GBuffer text("left over");
  GBufferUtils::Join(parts, GBuffer("/"), text);
  EXPECT_EQ(text.mLength, 0);
  parts.Insert(0, GBuffer("a"));
  parts.Insert(1, GBuffer());
  parts.Insert(2, GBuffer("c"));
  GBufferUtils::Join(parts, GBuffer("/"), text);
  EXPECT_EQ(BufferBytes(text), "a//c");
}

struct TrimRow {
  const char* name;
  std::string data;
  bool utf16;
  std::string result;
};

void PrintTo(const TrimRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// In unit mode zeros go two bytes at a time, and an odd last byte goes with them ("A\0\x05" gives
// "A\0"). A zero byte inside a nonzero unit stays ("\0A\0\0" gives "\0A"). A text of only zeros
// becomes empty.
const TrimRow kTrimRows[] = {
    {"Bytes", std::string("A\0\0\0", 4), false, "A"},
    {"Units", std::string("A\0\0\0", 4), true, std::string("A\0", 2)},
    {"OddByteGoesWithTheUnits", std::string("A\0\x05", 3), true, std::string("A\0", 2)},
    {"ZeroInsideAUnitStays", std::string("\0A\0\0", 4), true, std::string("\0A", 2)},
    {"AllZeros", std::string("\0\0\0", 3), false, ""},
    {"NoZeros", "ab", false, "ab"},
};

class GBufferUtilsTrim : public ::testing::TestWithParam<TrimRow> {};

TEST_P(GBufferUtilsTrim, DropsTrailingZeros) {
  const TrimRow& row = GetParam();
  GBuffer data = Bytes(row.data);
  // TrimTrailingZeros returns its argument, so calls can be chained.
  EXPECT_EQ(&GBufferUtils::TrimTrailingZeros(data, row.utf16), &data);
  EXPECT_EQ(BufferBytes(data), row.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBufferUtilsTrim, ::testing::ValuesIn(kTrimRows), RowName());

class GBufferUtilsTest : public GTextTest {};

TEST_F(GBufferUtilsTest, ToUnicodeDecodes) {
  GBuffer units;
  // ToUnicode fills the buffer it is given and returns it; the MacRoman byte 0x8E decodes to
  // U+00E9.
  EXPECT_EQ(&GBufferUtils::ToUnicode(units, Bytes("\x8E"), GMacRomanEncoding::GetInstance()), &units);
  EXPECT_EQ(BufferUnits(units), u"\u00E9");
}

TEST_F(GBufferUtilsTest, ToUnicodeNormalises) {
  // Composition is only checked when normalisation is available. Here the UTF-8 bytes for "e" plus
  // U+0301 must come out as the single unit U+00E9, followed by "!".
  ASSERT_NFC_AVAILABLE();
  GBuffer units;
  GBufferUtils::ToUnicode(units, Bytes("e\xCC\x81!"), GUTF8Encoding::GetInstance());
  EXPECT_EQ(BufferUnits(units), u"\u00E9!");
}

}  // namespace
