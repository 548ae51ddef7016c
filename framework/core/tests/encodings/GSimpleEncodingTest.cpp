// Tests of the single-byte table encodings: their deviations from the public tables, the first-code rules of
// their maps, glyph names, and the Unicode encoding's direct conversions into three of them.
#include "core/GCharCode.h"
#include "core/GMacExpertEncoding.h"
#include "core/GStandardEncoding.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

// The encodings under test, with the two that have no process-wide getter made for the test.
class GSimpleEncodingTest : public EncodingTest<> {
protected:
  // The base fixture's SetUp runs first. Standard and MacExpert have no process-wide getter, so
  // they are created here, and each AddRef is balanced by the Release in TearDown.
  void SetUp() override {
    EncodingTest::SetUp();
    mStandard = new GStandardEncoding();
    mStandard->AddRef();
    mMacExpert = new GMacExpertEncoding();
    mMacExpert->AddRef();
  }
  // Releases in the reverse order of SetUp, and before the base TearDown removes the encodings the
  // base installed.
  void TearDown() override {
    mMacExpert->Release();
    mStandard->Release();
    EncodingTest::TearDown();
  }

  // Maps a table row's encoding name to an object. Any name not matched earlier, including a
  // misspelt one, falls through to MacExpert.
  GEncoding* ByName(const std::string& inName) {
    if (inName == "MacRoman")
      return MacRoman();
    if (inName == "PDFDoc")
      return PDFDoc();
    if (inName == "WinAnsi")
      return WinAnsi();
    if (inName == "Standard")
      return mStandard;
    return mMacExpert;
  }

  // Typed as GSimpleEncoding so tests can call its own members, such as ConvertFromUnicode,
  // without casting.
  GSimpleEncoding* mStandard = nullptr;
  GSimpleEncoding* mMacExpert = nullptr;
};

// One decoding row: a single code, the unit expected in the target, and the result. Rows with
// result 1 give the listed unit, and rows with result 2 give '@' (0x40).
struct DecodeCase {
  const char* name;
  const char* encoding;
  u8 code;
  u16 unit;
  u32 result;
};

void PrintTo(const DecodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GSimpleDecode : public GSimpleEncodingTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(GSimpleDecode, GivesTheCodesUnit) {
  const DecodeCase& c = GetParam();
  GBuffer target;
  // Decodes exactly one byte into an empty target, so the target must end up as exactly one unit.
  EXPECT_EQ(ByName(c.encoding)->ConvertToUnicode(Bytes({c.code}), Unicode(), target), c.result);
  EXPECT_EQ(Hex(target), Hex(Units({c.unit})));
}

// Several codes are expected to decode to a unit other than the public table's, for example
// WinAnsi 0x7F and 0x81 to a bullet and 0xA0 to a plain space. WinAnsi control code 0x05 gives '@'
// with result 2, while tab and the MacRoman control code pass through with result 1.
const DecodeCase kDecodeCases[] = {
    {"WinAnsiEuro", "WinAnsi", 0x80, 0x20AC, 1},
    {"WinAnsiFreeCodeIsABullet", "WinAnsi", 0x81, 0x2022, 1},
    {"WinAnsiDeleteIsABullet", "WinAnsi", 0x7F, 0x2022, 1},
    {"WinAnsiNoBreakSpaceIsASpace", "WinAnsi", 0xA0, 0x0020, 1},
    {"WinAnsiSoftHyphenIsAHyphen", "WinAnsi", 0xAD, 0x002D, 1},
    {"WinAnsiTab", "WinAnsi", 0x09, 0x0009, 1},
    {"WinAnsiControlCode", "WinAnsi", 0x05, 0x0040, 2},
    {"WinAnsiZero", "WinAnsi", 0x00, 0x0040, 2},
    {"MacRomanNoBreakSpaceIsASpace", "MacRoman", 0xCA, 0x0020, 1},
    {"MacRomanEuroCodeIsTheCurrencySign", "MacRoman", 0xDB, 0x00A4, 1},
    {"MacRomanInfinityIsNotLatin", "MacRoman", 0xB0, 0x0040, 2},
    {"MacRomanAppleLogoIsNotLatin", "MacRoman", 0xF0, 0x0040, 2},
    {"MacRomanControlCode", "MacRoman", 0x05, 0x0005, 1},
    {"MacRomanEAcute", "MacRoman", 0x8E, 0x00E9, 1},
    {"PDFDocFractionCodeIsDivision", "PDFDoc", 0x87, 0x00F7, 1},
    {"PDFDocMinusCodeIsAHyphen", "PDFDoc", 0x8A, 0x002D, 1},
    {"PDFDocSpacingBreve", "PDFDoc", 0x18, 0x02D8, 1},
    {"PDFDocEuro", "PDFDoc", 0xA0, 0x20AC, 1},
    {"PDFDocUnassigned", "PDFDoc", 0x9F, 0x0040, 2},
    {"PDFDocNoSoftHyphen", "PDFDoc", 0xAD, 0x0040, 2},
    {"StandardQuoteRight", "Standard", 0x27, 0x2019, 1},
    {"StandardQuoteLeft", "Standard", 0x60, 0x2018, 1},
    {"StandardFraction", "Standard", 0xA4, 0x2044, 1},
    {"StandardUnassigned", "Standard", 0x80, 0x0040, 2},
    {"MacExpertAESmall", "MacExpert", 0xBE, 0xF7E6, 1},
    {"MacExpertFfLigature", "MacExpert", 0x56, 0xFB00, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, GSimpleDecode, ::testing::ValuesIn(kDecodeCases), testsupport::RowName());

struct EncodeCase {
  const char* name;
  const char* encoding;
  u16 unit;
  u8 code;
  u32 result;
};

void PrintTo(const EncodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GSimpleEncode : public GSimpleEncodingTest, public ::testing::WithParamInterface<EncodeCase> {};

// The same target is reused for Convert, so the second check also requires Convert to replace the
// target's content rather than append to it.
TEST_P(GSimpleEncode, FirstCodeOfAValueWins) {
  const EncodeCase& c = GetParam();
  // ByName returns a GEncoding, and every name in the encode table is a single-byte table
  // encoding, so the cast gives access to ConvertFromUnicode.
  auto* encoding = static_cast<GSimpleEncoding*>(ByName(c.encoding));
  GBuffer target;
  EXPECT_EQ(encoding->ConvertFromUnicode(Units({c.unit}), target), c.result);
  EXPECT_EQ(Hex(target), Hex(Bytes({c.code})));
  // The full conversion agrees when the direct one is exact, and otherwise keeps the direct lossy output.
  EXPECT_EQ(encoding->Convert(Units({c.unit}), Unicode(), target), c.result);
  EXPECT_EQ(Hex(target), Hex(Bytes({c.code})));
}

// Where two codes decode to the same unit, the first code wins. For example, WinAnsi 0x20 and 0xA0
// both decode to a space, so U+0020 encodes to 0x20, and U+00A0 has no code and gives '@' with
// result 2.
const EncodeCase kEncodeCases[] = {
    {"WinAnsiSpaceIs0x20", "WinAnsi", 0x0020, 0x20, 1},
    {"WinAnsiHyphenIs0x2D", "WinAnsi", 0x002D, 0x2D, 1},
    {"WinAnsiBulletIs0x95", "WinAnsi", 0x2022, 0x95, 1},
    {"WinAnsiNoBreakSpaceHasNoCode", "WinAnsi", 0x00A0, 0x40, 2},
    {"WinAnsiSoftHyphenHasNoCode", "WinAnsi", 0x00AD, 0x40, 2},
    {"MacRomanSpaceIs0x20", "MacRoman", 0x0020, 0x20, 1},
    {"MacRomanCurrencyIs0xDB", "MacRoman", 0x00A4, 0xDB, 1},
    {"MacRomanEuroHasNoCode", "MacRoman", 0x20AC, 0x40, 2},
    {"PDFDocDivisionIs0x87", "PDFDoc", 0x00F7, 0x87, 1},
    {"PDFDocHyphenIs0x2D", "PDFDoc", 0x002D, 0x2D, 1},
    {"StandardQuoteRightIs0x27", "Standard", 0x2019, 0x27, 1},
    {"StandardQuoteSingleIs0xA9", "Standard", 0x0027, 0xA9, 1},
    {"StandardEuroHasNoCode", "Standard", 0x20AC, 0x40, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, GSimpleEncode, ::testing::ValuesIn(kEncodeCases), testsupport::RowName());

TEST_F(GSimpleEncodingTest, GlyphRouteReachesCodesWhoseUnicodeValueDiffers) {
  GBuffer target;
  // U+2044 and U+2212 match no PDFDoc code by value, since 0x87 decodes to U+00F7 and 0x8A to
  // U+002D. Both are still reached through their glyph names "fraction" and "minus", so the result
  // is exact.
  EXPECT_EQ(PDFDoc()->Convert(Units({0x2044, 0x2212}), Unicode(), target), 1u);
  EXPECT_EQ(Hex(target), "87 8A");
}

// A one-byte source holds no whole unit, so the target, which was 'x', is emptied with result 1.
// With three bytes, the first two form one unit encoded as 0x41 and the odd last byte is dropped.
TEST_F(GSimpleEncodingTest, OddLastByteAndOneByteSources) {
  GBuffer target = Bytes({'x'});
  auto* winAnsi = static_cast<GSimpleEncoding*>(WinAnsi());
  EXPECT_EQ(winAnsi->ConvertFromUnicode(Bytes({0x41}), target), 1u);
  EXPECT_EQ(target.mLength, 0);
  EXPECT_EQ(winAnsi->ConvertFromUnicode(Bytes({0x41, 0x00, 0x42}), target), 1u);
  EXPECT_EQ(Hex(target), "41");
}

struct GlyphCase {
  const char* name;
  const char* encoding;
  u8 code;
  // Null for codes that are expected to have no glyph name.
  const char* glyph;  // null: no glyph name
};

void PrintTo(const GlyphCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GSimpleGlyphName : public GSimpleEncodingTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GSimpleGlyphName, NamesDefinedCodesOnly) {
  const GlyphCase& c = GetParam();
  // The name starts as "stale", so the failing rows also check that GetGlyphName clears it and
  // returns false.
  GBuffer name("stale");
  EXPECT_EQ(ByName(c.encoding)->GetGlyphName(GCharCode(c.code), name), c.glyph != nullptr);
  EXPECT_EQ(BufferBytes(name), c.glyph == nullptr ? "" : c.glyph);
}

// WinAnsi 0x9D and 0xAD carry glyph names, bullet and hyphen, even though they are not those
// glyphs' first codes. MacRoman 0xB0 has no name at all.
const GlyphCase kGlyphCases[] = {
    {"WinAnsiFreeCodeIsABullet", "WinAnsi", 0x9D, "bullet"}, {"WinAnsiSecondHyphen", "WinAnsi", 0xAD, "hyphen"},
    {"WinAnsiControlCode", "WinAnsi", 0x05, nullptr},        {"MacRomanInfinityHasNone", "MacRoman", 0xB0, nullptr},
    {"MacRomanSecondSpace", "MacRoman", 0xCA, "space"},      {"MacRomanCurrency", "MacRoman", 0xDB, "currency"},
    {"PDFDocFraction", "PDFDoc", 0x87, "fraction"},          {"PDFDocMinus", "PDFDoc", 0x8A, "minus"},
    {"StandardQuoteRight", "Standard", 0x27, "quoteright"},  {"MacExpertAESmall", "MacExpert", 0xBE, "AEsmall"},
};

INSTANTIATE_TEST_SUITE_P(Cases, GSimpleGlyphName, ::testing::ValuesIn(kGlyphCases), testsupport::RowName());

TEST_F(GSimpleEncodingTest, GlyphNameNeedsAOneByteCode) {
  GBuffer name;
  // Glyph names are looked up only for one-byte codes: a two-byte code 00 41 gets none, and the
  // empty code gets none either.
  EXPECT_FALSE(MacRoman()->GetGlyphName(GCharCode(static_cast<u16>(0x0041)), name));
  EXPECT_FALSE(MacRoman()->GetGlyphName(GCharCode(), name));
}

struct CharCodeCase {
  const char* name;
  const char* encoding;
  const char* glyph;
  int code;  // -1: no code
};

void PrintTo(const CharCodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GSimpleCharCode : public GSimpleEncodingTest, public ::testing::WithParamInterface<CharCodeCase> {};

TEST_P(GSimpleCharCode, FirstCodeOfANameWins) {
  const CharCodeCase& c = GetParam();
  // The code starts as the one byte 0x55, so rows without a code check that GetCharCode empties it
  // rather than leaving it unchanged.
  GCharCode code(static_cast<u8>(0x55));
  ByName(c.encoding)->GetCharCode(GBuffer(c.glyph), code);
  if (c.code < 0) {
    EXPECT_TRUE(code.IsEmpty());
    return;
  }
  EXPECT_EQ(code, GCharCode(static_cast<u8>(c.code)));
}

// Names shared by several codes, such as space or hyphen, give the lowest code, and names absent
// from the table, such as nbspace in WinAnsi, give an empty code.
const CharCodeCase kCharCodeCases[] = {
    {"MacRomanSpace", "MacRoman", "space", 0x20},
    {"WinAnsiSpace", "WinAnsi", "space", 0x20},
    {"WinAnsiHyphen", "WinAnsi", "hyphen", 0x2D},
    {"WinAnsiBullet", "WinAnsi", "bullet", 0x95},
    {"PDFDocMinus", "PDFDoc", "minus", 0x8A},
    {"WinAnsiHasNoNbspace", "WinAnsi", "nbspace", -1},
    {"WinAnsiHasNoSfthyphen", "WinAnsi", "sfthyphen", -1},
    {"MacExpertAsmall", "MacExpert", "Asmall", 0x61},
    {"MacExpertAacutesmall", "MacExpert", "Aacutesmall", 0x87},
};

INSTANTIATE_TEST_SUITE_P(Cases, GSimpleCharCode, ::testing::ValuesIn(kCharCodeCases), testsupport::RowName());

TEST_F(GSimpleEncodingTest, NamesAreTheEncodings) {
  EXPECT_EQ(BufferBytes(MacRoman()->GetName()), "MacRomanEncoding");
  EXPECT_EQ(BufferBytes(PDFDoc()->GetName()), "PDFDocEncoding");
  EXPECT_EQ(BufferBytes(WinAnsi()->GetName()), "WinAnsiEncoding");
  EXPECT_EQ(BufferBytes(mStandard->GetName()), "StandardEncoding");
  EXPECT_EQ(BufferBytes(mMacExpert->GetName()), "MacExpertEncoding");
}

// The second mapping reuses both the name "A" and the value U+0041, so GetCharCode and
// ConvertFromUnicode keep 0x41 while 0x61 still decodes to U+0041. The forced mapping at 0x10
// defines the code but decodes to '@', so decoding 0x61 0x10 gives result 2.
TEST_F(GSimpleEncodingTest, AddMappingKeepsTheFirstCodeOfANameAndAValue) {
  GSimpleEncoding encoding(GBuffer("TestEncoding"));
  encoding.AddMapping(0x41, GBuffer("A"), 0x0041);
  encoding.AddMapping(0x61, GBuffer("A"), 0x0041);
  encoding.AddMapping(0x10, GBuffer(), GCharCode(), true);
  EXPECT_TRUE(encoding.IsDefined(0x10)) << "a forced empty glyph name defines the code";
  EXPECT_FALSE(encoding.IsDefined(0x11));
  GCharCode code;
  encoding.GetCharCode(GBuffer("A"), code);
  EXPECT_EQ(code, GCharCode(static_cast<u8>(0x41)));
  GBuffer bytes;
  EXPECT_EQ(encoding.ConvertFromUnicode(Units({0x0041}), bytes), 1u);
  EXPECT_EQ(Hex(bytes), "41");
  GBuffer units;
  EXPECT_EQ(encoding.ConvertToUnicode(Bytes({0x61, 0x10}), Unicode(), units), 2u);
  EXPECT_EQ(Hex(units), Hex(Units({0x0041, 0x0040})));
}

TEST_F(GSimpleEncodingTest, MultiUnitTextsDecodeInFull) {
  GSimpleEncoding encoding(GBuffer("TestEncoding"));
  GCharCode pair;
  pair.SetUTF16(Units({0xD83D, 0xDE00}));
  // Code 0x01 decodes to a surrogate pair, two units. The two-argument overload maps 0x02 to the
  // single unit 0x0042.
  encoding.AddMapping(0x01, GBuffer("smile"), pair, false);
  encoding.AddMapping(0x02, 0x0042);
  GBuffer units;
  // Each 0x01 must put both of its units into the target, so the four codes give six units with
  // result 1.
  EXPECT_EQ(encoding.ConvertToUnicode(Bytes({0x02, 0x01, 0x02, 0x01}), Unicode(), units), 1u);
  EXPECT_EQ(Hex(units), Hex(Units({0x0042, 0xD83D, 0xDE00, 0x0042, 0xD83D, 0xDE00})));
}

// The Unicode encoding's direct conversions and the encodings' own ConvertFromUnicode agree on every unit,
// and every code with a value decodes and encodes back to its first code of that value.
struct DirectCase {
  const char* name;
  // Stores the getter rather than its result, because the table is built before any SetUp installs
  // the encodings.
  GEncoding* (*encoding)();
  // A GEncoding member, called on the Unicode encoding with the target encoding as its second
  // argument.
  u32 (GEncoding::*direct)(const GBuffer&, GEncoding*, GBuffer&);
};

void PrintTo(const DirectCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUnicodeDirect : public EncodingTest<>, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(GUnicodeDirect, AgreesWithConvertFromUnicode) {
  const DirectCase& c = GetParam();
  auto* encoding = static_cast<GSimpleEncoding*>(c.encoding());
  GBuffer allUnits;
  // Every unit from 0 to 0xFFFF, so the comparison below covers the whole range, including units
  // with no code.
  for (u32 unit = 0; unit <= 0xFFFF; ++unit)
    allUnits.AppendUnit(static_cast<u16>(unit));
  GBuffer direct;
  GBuffer own;
  EXPECT_EQ((Unicode()->*c.direct)(allUnits, encoding, direct), encoding->ConvertFromUnicode(allUnits, own));
  // Both routes must give exactly one byte per unit, lossy '@' bytes included, so the outputs can
  // be compared index by index.
  ASSERT_EQ(direct.mLength, 0x10000);
  ASSERT_EQ(own.mLength, 0x10000);
  for (u32 unit = 0; unit <= 0xFFFF; ++unit)
    ASSERT_EQ(direct.mData[unit], own.mData[unit]) << "unit " << std::hex << unit;

  for (int code = 0; code < 256; ++code) {
    GBuffer decoded;
    // Only codes that decode exactly are checked, so WinAnsi 0x05, which decodes lossily, is
    // skipped.
    if (encoding->ConvertToUnicode(Bytes({code}), Unicode(), decoded) != 1)
      continue;
    GBuffer first;
    GBuffer byDirect;
    EXPECT_EQ(encoding->ConvertFromUnicode(decoded, first), 1u) << "code " << code;
    EXPECT_EQ((Unicode()->*c.direct)(decoded, encoding, byDirect), 1u) << "code " << code;
    EXPECT_TRUE(byDirect == first) << "code " << code;
    GBuffer again;
    encoding->ConvertToUnicode(first, Unicode(), again);
    // The code encoded back may differ from the starting one, for example WinAnsi 0xA0 comes back
    // as 0x20. It must still decode to the same units.
    EXPECT_TRUE(again == decoded) << "code " << code << " encodes to a code of the same value";
  }
}

const DirectCase kDirectCases[] = {
    {"MacRoman", GMacRomanEncoding::GetInstance, &GEncoding::ConvertToMacRoman},
    {"WinAnsi", GWinAnsiEncoding::GetInstance, &GEncoding::ConvertToWinAnsi},
    {"PDFDoc", GPDFDocEncoding::GetInstance, &GEncoding::ConvertToPDFDoc},
};

INSTANTIATE_TEST_SUITE_P(Encodings, GUnicodeDirect, ::testing::ValuesIn(kDirectCases), testsupport::RowName());

}  // namespace
