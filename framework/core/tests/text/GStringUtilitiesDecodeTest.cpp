// Tests of GStringUtilities::DecodeText (marks, the candidate lists, the byte-order guess) and DecodeProtected.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GDecryptInStream.h"
#include "core/GMacRomanEncoding.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GUnicodeEncoding.h"
#include "streams/TextStreamTest.h"
#include "testing/RowName.h"

namespace {

// One table row: the input bytes, getters for the candidate encodings (an empty list leaves
// DecodeText to guess), the expected return value, the expected UTF-16 units, and the expected
// encoding name.
struct DecodeRow {
  const char* name;
  std::string bytes;
  // These are getters rather than encoding objects, so they run in the test body and not while the
  // static table is built.
  std::vector<GEncoding* (*)()> candidates;
  bool result;
  std::u16string text;
  const char* encoding;  // of the result; "(none)" for a cleared string
};

// Gives googletest the row's name to print, so a failing case is reported by that name rather than
// by a dump of its fields.
void PrintTo(const DecodeRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using GStringUtilitiesDecodeText = GTextStreamTable<DecodeRow>;

TEST_P(GStringUtilitiesDecodeText, Decodes) {
  const DecodeRow& row = GetParam();
  GArray<GEncoding*> candidates;
  for (GEncoding* (*candidate)() : row.candidates)
    candidates.Append(candidate());
  // The output starts as non-empty text, so the rows expecting "" and "(none)" show that a failed
  // decode clears the string and does not leave the old text in place.
  GString text("stale");
  EXPECT_EQ(GStringUtilities::DecodeText(BytesBuffer(row.bytes), text, candidates), row.result);
  EXPECT_EQ(TextUnits(text), row.text);
  EXPECT_EQ(EncodingName(text.GetEncoding()), row.encoding);
}

GEncoding* ASCII() { return GASCIIEncoding::GetInstance(); }
GEncoding* MacRoman() { return GMacRomanEncoding::GetInstance(); }
GEncoding* Unicode() { return GUnicodeEncoding::GetInstance(); }

// With no byte-order mark, the rows expect UTF-16 to be chosen from where the zero bytes fall. The
// expected units assume a little-endian host: in "ZerosOnBothSidesAreLeftAlone", the bytes 00 41
// read as 0x4100 because zeros fall at both even and odd offsets. An odd byte count is refused
// unless the extra byte is a trailing zero. A given list is tried in its order, so "abc" takes
// MacRoman, which comes first.
const DecodeRow kDecodeRows[] = {
    {"LittleEndianMark",
     Raw("\xFF\xFE"
         "A\0"),
     {},
     true,
     u"A",
     "UnicodeEncoding"},
    {"BigEndianMarkSwappedAndTrimmed",
     Raw("\xFE\xFF"
         "\0A\0\0"),
     {},
     true,
     u"A",
     "UnicodeEncoding"},
    {"MarkWinsOverTheCandidates",
     Raw("\xFF\xFE"
         "A\0"),
     {&ASCII},
     true,
     u"A",
     "UnicodeEncoding"},
    {"LanguageTagRemoved",
     "\xFF\xFE" + LittleUTF16(u"\x1B"
                              "en\x1B"
                              "Ab"),
     {},
     true,
     u"Ab",
     "UnicodeEncoding"},
    {"ZerosAtOddOffsetsAreHostOrder", Raw("A\0B\0"), {}, true, u"AB", "UnicodeEncoding"},
    {"ZerosAtEvenOffsetsAreSwapped", Raw("\0A\0B"), {}, true, u"AB", "UnicodeEncoding"},
    {"ZerosOnBothSidesAreLeftAlone", Raw("\0A\0\0B\0"), {}, true, std::u16string(u"\u4100\0B", 3), "UnicodeEncoding"},
    {"PaddedASCII", Raw("abc\0\0"), {}, true, u"abc", "ASCIIEncoding"},
    {"ControlCodeGoesToMacRoman",
     "\x01"
     "A",
     {},
     true,
     u"\u0001A",
     "MacRomanEncoding"},
    {"EuroGoesToWinAnsi", "\x80", {}, true, u"\u20AC", "WinAnsiEncoding"},
    {"EmptyIsASCII", "", {}, true, u"", "ASCIIEncoding"},
    {"GivenListInItsOrder", "abc", {&MacRoman, &ASCII}, true, u"abc", "MacRomanEncoding"},
    {"GivenListWithoutAMatch", "caf\x8E", {&ASCII}, false, u"", "(none)"},
    {"GivenListWithoutUnicodeRefusesZeros", Raw("A\0B"), {&ASCII}, false, u"", "(none)"},
    {"GivenListWithUnicodeTakesZeros", Raw("A\0B\0"), {&ASCII, &Unicode}, true, u"AB", "UnicodeEncoding"},
    {"OddUTF16ByteIsNotDropped", Raw("A\0B"), {}, false, u"", "(none)"},
    {"OddTrailingZeroByteIsPadding", Raw("A\0B\0\0"), {}, true, u"AB", "UnicodeEncoding"},
};

INSTANTIATE_TEST_SUITE_P(Rows, GStringUtilitiesDecodeText, ::testing::ValuesIn(kDecodeRows), RowName());

using GStringUtilitiesDecodeProtected = GTextStreamTest;

// The protected form of a UTF-8 text, made as the producers of protected texts make it.
std::string Protect(const std::string& inUTF8) {
  // Each byte is XORed with kMask, then kOffset is added, and the result is written as two
  // upper-case hex digits, high nibble first; a scrambled byte 0xA7 gives "A7".
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : inUTF8) {
    // The cast after the addition keeps the sum to one byte, so sums above 255 wrap around.
    const u8 scrambled = static_cast<u8>((static_cast<u8>(c) ^ GDecryptInStream::kMask) + GDecryptInStream::kOffset);
    hex += kDigits[scrambled >> 4];
    hex += kDigits[scrambled & 15];
  }
  return hex;
}

TEST_F(GStringUtilitiesDecodeProtected, GivesTheTextInUTF8) {
  // Built from the fixed constants independently of Protect, so a change to Protect cannot hide a
  // change in DecodeProtected.
  const GString text = GStringUtilities::DecodeProtected(GString("1160BD10100C60CB0FFD"));
  EXPECT_EQ(TextUnits(text), u"p\u00E4ssw\u00F6rd") << "a protected text made with the fixed constants";
  EXPECT_EQ(EncodingName(text.GetEncoding()), "UTF-8Encoding");
  EXPECT_EQ(TextUnits(GStringUtilities::DecodeProtected(GString(Protect("a longer secret, 42!").c_str()))),
            u"a longer secret, 42!");
  // These are the first eight digits of the first form, with a space, lower case and a newline
  // inside, ended by '>'. Four bytes give three characters because ä takes two bytes in UTF-8.
  EXPECT_EQ(TextUnits(GStringUtilities::DecodeProtected(GString("11 60bd\n10>"))), u"p\u00E4s") << "spaces, case, end";
}

TEST_F(GStringUtilitiesDecodeProtected, MalformedFormGivesAClearedString) {
  // Inputs with a non-hex letter, a '-' between the digits, and a non-ASCII character.
  const GString forms[] = {GString("1160BG"), GString("11-60"), UnicodeText(u"\u00E911")};
  for (const GString& form : forms) {
    const GString text = GStringUtilities::DecodeProtected(form);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.GetEncoding(), nullptr) << "cleared, not thrown";
  }
}

}  // namespace
