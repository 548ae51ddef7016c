// Tests of GUTF8Encoding: decoding and encoding of one- to three-byte sequences, and its glyph lookups.
#include "core/GCharCode.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

struct DecodeCase {
  const char* name;
  // A std::string, so that rows holding a NUL byte can give their length explicitly.
  std::string bytes;
  u32 result;
  // A failing row keeps the units decoded before the bad byte, for example "A" before a four-byte
  // sequence.
  std::u16string units;  // what the target holds afterwards, also after a failure
};

void PrintTo(const DecodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUTF8EncodingTest : public EncodingTest<> {};

class GUTF8Decode : public EncodingTest<>, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(GUTF8Decode, GivesUnitsAndResult) {
  const DecodeCase& c = GetParam();
  // The target starts as "xy", so every row also checks that the old content is replaced and not
  // appended to.
  GBuffer target = Units({'x', 'y'});
  EXPECT_EQ(UTF8()->ConvertToUnicode(BytesBuffer(c.bytes), Unicode(), target), c.result);
  EXPECT_EQ(Hex(target), Hex(UnitsBuffer(c.units)));
}

// Result 1 is exact, 2 means a NUL was decoded, and 4 means the bytes could not be decoded.
// Overlong forms and an encoded surrogate are expected to decode, while any four-byte sequence
// fails.
const DecodeCase kDecodeCases[] = {
    {"OneTwoAndThreeBytes", "\x41\xC3\xA9\xE2\x82\xAC", 1, u"A\u00E9\u20AC"},
    {"LargestOfEachLength", "\x7F\xDF\xBF\xEF\xBF\xBF", 1, u"\u007F\u07FF\uFFFF"},
    {"NulStaysAndIsLossy", std::string("\x41\x00\x42", 3), 2, std::u16string(u"A\0B", 3)},
    {"OverlongNulIsAccepted", "\xC0\x80", 1, std::u16string(1, u'\0')},
    {"OverlongThreeByteNulIsAccepted", "\xE0\x80\x80", 1, std::u16string(1, u'\0')},
    {"OverlongSlashIsAccepted", "\xC0\xAF", 1, u"/"},
    {"EncodedSurrogateIsAccepted", "\xED\xA0\x80", 1, u"\xD800"},
    {"ByteOrderMarkIsKept", "\xEF\xBB\xBF\x41", 1,
     u"\uFEFF"
     u"A"},
    {"FourByteSequenceFails", "\xF0\x9F\x98\x80", 4, u""},
    {"FourByteSequenceKeepsWhatCameBefore", "\x41\xF0\x9F\x98\x80", 4, u"A"},
    {"LeadByteAtTheEnd", "\xC3", 4, u""},
    {"LeadByteBeforeNonContinuation", "\xC3\x41", 4, u""},
    {"ThreeByteSequenceCutShort", "\x41\xE2\x82", 4, u"A"},
    {"ThreeByteSequenceWithBadLastByte", "\xE2\x82\x41", 4, u""},
    {"LoneContinuationByte", "\x41\x80\x42", 4, u"A"},
    {"ByteFF", "\xFF", 4, u""},
    {"NulInsideALongAsciiRun", std::string("abcd\0fghijk", 11), 2, std::u16string(u"abcd\0fghijk", 11)},
    {"FailureAfterALongAsciiRun", "abcdefghij\xF0\x9F\x98\x80", 4, u"abcdefghij"},
    {"EmptySource", "", 1, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, GUTF8Decode, ::testing::ValuesIn(kDecodeCases), testsupport::RowName());

struct EncodeCase {
  const char* name;
  // Stores the getter rather than its result, because the table is built before SetUp installs any
  // encoding.
  GEncoding* (*source)();
  std::string sourceBytes;
  u32 result;
  std::string bytes;
};

void PrintTo(const EncodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUTF8Encode : public EncodingTest<>, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(GUTF8Encode, GivesBytesAndResult) {
  const EncodeCase& c = GetParam();
  // The target starts as 'x', so rows with no output check that it is emptied.
  GBuffer target = Bytes({'x'});
  EXPECT_EQ(UTF8()->Convert(BytesBuffer(c.sourceBytes), c.source(), target), c.result);
  EXPECT_EQ(Hex(target), Hex(BytesBuffer(c.bytes)));
}

// Reinterprets the host-order char16_t storage as raw bytes, two per unit, which is the layout the
// Unicode encoding reads.
std::string UnitBytes(const std::u16string& inUnits) {
  return std::string(reinterpret_cast<const char*>(inUnits.data()), inUnits.size() * 2);
}

GEncoding* UnicodeSource() { return GUnicodeEncoding::GetInstance(); }
GEncoding* MacRomanSource() { return GMacRomanEncoding::GetInstance(); }
GEncoding* ASCIISource() { return GASCIIEncoding::GetInstance(); }
GEncoding* UTF8Source() { return GUTF8Encoding::GetInstance(); }

// A surrogate pair is written as two separate three-byte sequences. MacRoman 0x8E and 0xDB decode
// to U+00E9 and U+00A4, which encode as C3 A9 and C2 A4. A UTF-8 source that fails to decode
// leaves the target empty, although decoding on its own keeps the leading "A".
const EncodeCase kEncodeCases[] = {
    {"OneTwoAndThreeBytes", UnicodeSource, UnitBytes(u"A\u00E9\u20AC"), 1, "\x41\xC3\xA9\xE2\x82\xAC"},
    {"LengthBoundaries", UnicodeSource, UnitBytes(u"\u007F\u0080\u07FF\u0800\uFFFF"), 1,
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    {"SurrogatePairIsEncodedUnitByUnit", UnicodeSource, UnitBytes(u"\xD83D\xDE00"), 1, "\xED\xA0\xBD\xED\xB8\x80"},
    {"NulUnit", UnicodeSource, UnitBytes(std::u16string(1, u'\0')), 1, std::string(1, '\0')},
    {"OddLastByteIsIgnored", UnicodeSource, std::string("\x41\x00\x42", 3), 1, "\x41"},
    {"EmptyText", UnicodeSource, "", 1, ""},
    {"LongAsciiRunsAroundOtherUnits", UnicodeSource, UnitBytes(u"abcdefgh\u00E9ijklmnop\u20ACqrs"), 1,
     "abcdefgh\xC3\xA9ijklmnop\xE2\x82\xACqrs"},
    {"FromMacRoman", MacRomanSource, "\x8E\xDB", 1, "\xC3\xA9\xC2\xA4"},
    {"LossyDecodingIsEncodedAndReported", ASCIISource, "\x41\x05", 2, "\x41\x40"},
    {"FailedDecodingLeavesTheTargetEmpty", UTF8Source, "\x41\xC3\x41", 4, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, GUTF8Encode, ::testing::ValuesIn(kEncodeCases), testsupport::RowName());

TEST_F(GUTF8EncodingTest, UTF8RoundTripsEveryUnit) {
  GBuffer units;
  // Starts at 1 because a NUL unit decodes back with the lossy result 2, and that would fail the
  // exact assertion on the way back.
  for (u32 unit = 1; unit <= 0xFFFF; ++unit)
    units.AppendUnit(static_cast<u16>(unit));
  GBuffer utf8;
  ASSERT_EQ(UTF8()->Convert(units, Unicode(), utf8), 1u);
  GBuffer back;
  ASSERT_EQ(UTF8()->ConvertToUnicode(utf8, Unicode(), back), 1u);
  // Lone surrogate units are included and must survive the round trip one by one.
  EXPECT_TRUE(back == units);
}

struct CharCodeCase {
  const char* name;
  const char* glyph;
  std::string bytes;
};

void PrintTo(const CharCodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUTF8CharCode : public EncodingTest<>, public ::testing::WithParamInterface<CharCodeCase> {};

TEST_P(GUTF8CharCode, EncodesTheNamesUnit) {
  const CharCodeCase& c = GetParam();
  // The code starts as 0x55, so an empty result shows that GetCharCode cleared it.
  GCharCode code(static_cast<u8>(0x55));
  UTF8()->GetCharCode(GBuffer(c.glyph), code);
  GBuffer bytes;
  code.GetBytes(bytes);
  EXPECT_EQ(Hex(bytes), Hex(BytesBuffer(c.bytes)));
}

// "f_i" reaches U+FB01 through the composite rule and is encoded as EF AC 81. A name that yields
// two units, or an unknown name, gives an empty code.
const CharCodeCase kCharCodeCases[] = {
    {"Ascii", "A", "\x41"},
    {"TwoBytes", "eacute", "\xC3\xA9"},
    {"LigatureThroughTheCompositeRule", "f_i", "\xEF\xAC\x81"},
    {"TwoUnitsGiveNoCode", "A_B", ""},
    {"UnknownName", "nosuchglyph", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, GUTF8CharCode, ::testing::ValuesIn(kCharCodeCases), testsupport::RowName());

TEST_F(GUTF8EncodingTest, UTF8GlyphNameOfExactBytesOnly) {
  GBuffer name("stale");
  GCharCode eacute;
  eacute.SetBytes("\xC3\xA9", 2);
  EXPECT_TRUE(UTF8()->GetGlyphName(eacute, name));
  EXPECT_EQ(BufferBytes(name), "eacute");

  // 0xC3 alone cannot be decoded, so it has no glyph name and the previous name "eacute" must be
  // cleared.
  GCharCode truncated(static_cast<u8>(0xC3));
  EXPECT_FALSE(UTF8()->GetGlyphName(truncated, name));
  EXPECT_EQ(name.mLength, 0);
  GCharCode nul(static_cast<u8>(0));
  EXPECT_FALSE(UTF8()->GetGlyphName(nul, name)) << "a NUL decodes lossily, so it has no name";
}

TEST_F(GUTF8EncodingTest, UTF8NameHasAHyphen) {
  EXPECT_EQ(BufferBytes(UTF8()->GetName()), "UTF-8Encoding");
  // The name is expected to match only with the hyphen, so the form without it is not accepted.
  EXPECT_FALSE(UTF8()->HasName(GBuffer("UTF8Encoding")));
}

}  // namespace
