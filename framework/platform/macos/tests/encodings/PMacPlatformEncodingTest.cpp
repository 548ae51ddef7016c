// Tests of PMacPlatformEncoding and PMacPlatformEncodingFactory over the CoreFoundation stand-in.
#include "platform/PMacPlatformEncoding.h"

#include "core/GCharCode.h"
#include "platform/PMacPlatformEncodingFactory.h"
#include "standin/CFString.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

// The encodings of the framework start plus an installed factory, with Mac OS Roman as the system encoding.
class PMacPlatformEncodingTest : public EncodingTest<> {
protected:
  // The base setup runs first so the framework encodings exist before the factory is installed.
  // The system encoding is set to Mac Roman so that every test starts with number 0 as the system
  // encoding, whatever an earlier test switched it to.
  void SetUp() override {
    EncodingTest::SetUp();
    StandinSetSystemEncoding(kCFStringEncodingMacRoman);
    GPlatformEncodingFactory::SetInstance(new PMacPlatformEncodingFactory());
  }
  // The factory is removed before the base teardown and Mac Roman is restored, so a test that
  // switched the system encoding or dropped the factory leaves nothing behind for the next test.
  void TearDown() override {
    GPlatformEncodingFactory::SetInstance(nullptr);
    StandinSetSystemEncoding(kCFStringEncodingMacRoman);
    EncodingTest::TearDown();
  }

  // The cast holds only while the factory installed in SetUp is in place; once a test sets the
  // instance to null, this gives null.
  static PMacPlatformEncodingFactory* Factory() {
    return static_cast<PMacPlatformEncodingFactory*>(GPlatformEncodingFactory::GetInstance());
  }
  // Goes through the factory's per-number cache, so repeated calls with one number return the same
  // object.
  static PMacPlatformEncoding* Platform(u32 inNumber) { return Factory()->GetEncoding(inNumber); }
};

// The names tie the numbers together: under Mac Roman the system encoding is number 0, Shift-JIS
// is number 1, and CP932 is 1057, which is the 0x421 used in the tables below.
TEST_F(PMacPlatformEncodingTest, NamesEndInTheEncodingNumber) {
  EXPECT_EQ(BufferBytes(GPlatformEncoding::GetSystemEncoding()->GetName()), "MacPlatformEncoding_TextEncoding0");
  EXPECT_EQ(BufferBytes(GPlatformEncoding::GetShiftJISEncoding()->GetName()), "MacPlatformEncoding_TextEncoding1");
  EXPECT_EQ(BufferBytes(Factory()->GetCP932Encoding()->GetName()), "MacPlatformEncoding_TextEncoding1057");
}

// One decode row. In these rows a result of 1 always comes with the full expected output, and 4
// comes with an emptied target.
struct DecodeCase {
  const char* name;
  u32 number;
  std::string bytes;
  u32 result;
  std::u16string units;
};

void PrintTo(const DecodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class PMacPlatformDecode : public PMacPlatformEncodingTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(PMacPlatformDecode, GivesAllOrNothing) {
  const DecodeCase& c = GetParam();
  // The target starts out holding 'x', so each row also checks that the target is replaced rather
  // than appended to, and that it is left empty on failure.
  GBuffer target = Units({'x'});
  EXPECT_EQ(Platform(c.number)->ConvertToUnicode(BytesBuffer(c.bytes), Unicode(), target), c.result);
  EXPECT_EQ(Hex(target), Hex(UnitsBuffer(c.units)));
}

// A trailing lead byte loses even the 'A' before it, so decoding is all or nothing. An unknown
// number still yields an object, whose conversion fails. An empty source succeeds with empty
// output.
const DecodeCase kDecodeCases[] = {
    {"ShiftJISHiragana", 1, "\x82\xA0", 1, u"\u3042"},
    {"ShiftJISMixed", 1,
     "A\x82\xA0"
     "b",
     1, u"A\u3042b"},
    {"ShiftJISLeadByteAtTheEndFails", 1, "A\x82", 4, u""},
    {"CP932CircledDigit", 0x421, "\x87\x40", 1, u"\u2460"},
    {"MacRomanEAcute", 0, "\x8E", 1, u"\u00E9"},
    {"MacRomanEuroAtAppleCode", 0, "\xDB", 1, u"\u20AC"},
    {"UnknownNumberFails", 0x7777, "A", 4, u""},
    {"EmptySource", 1, "", 1, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PMacPlatformDecode, ::testing::ValuesIn(kDecodeCases), testsupport::RowName());

struct EncodeCase {
  const char* name;
  u32 number;
  std::u16string units;
  u32 result;
  std::string bytes;
};

void PrintTo(const EncodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class PMacPlatformEncode : public PMacPlatformEncodingTest, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(PMacPlatformEncode, StopsAtTheFirstCharacterItCannotWrite) {
  const EncodeCase& c = GetParam();
  // Unlike decoding, bytes written before the first unwritable character stay in the target. The
  // result is 1 when all was written, 2 with partial output, and 4 when nothing was written.
  GBuffer target = Bytes({'x'});
  EXPECT_EQ(Platform(c.number)->ConvertFromUnicode(UnitsBuffer(c.units), target), c.result);
  EXPECT_EQ(Hex(target), Hex(BytesBuffer(c.bytes)));
}

const EncodeCase kEncodeCases[] = {
    {"MacRomanAll", 0, u"A\u00E9\u20AC", 1, "A\x8E\xDB"},
    {"MacRomanKeepsWhatCameBefore", 0, u"a\u4E00b", 2, "a"},
    {"MacRomanNothingConverted", 0, u"\u4E00", 4, ""},
    {"ShiftJISMixed", 1, u"A\u3042", 1, "A\x82\xA0"},
    {"ShiftJISStopsAtHangul", 1, u"\u3042\uAC00", 2, "\x82\xA0"},
    {"EmptyText", 0, u"", 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PMacPlatformEncode, ::testing::ValuesIn(kEncodeCases), testsupport::RowName());

// Convert from the Unicode encoding into the system encoding follows the same partial rule: 'a' is
// kept as 61, and the result is 2 because U+4E00 has no Mac Roman form.
TEST_F(PMacPlatformEncodingTest, FullConversionKeepsThePartialOutputWhenNoGlyphRouteExists) {
  GBuffer target;
  EXPECT_EQ(GPlatformEncoding::GetSystemEncoding()->Convert(Units({'a', 0x4E00, 'b'}), Unicode(), target), 2u);
  EXPECT_EQ(Hex(target), "61");
}

// The source holds one byte, which is less than a whole UTF-16 unit. Nothing is encoded, yet the
// result is 1 and the 'x' placed beforehand is cleared.
TEST_F(PMacPlatformEncodingTest, OneByteSourceEncodesToNothing) {
  GBuffer target = Bytes({'x'});
  EXPECT_EQ(Platform(0)->ConvertFromUnicode(Bytes({0x41}), target), 1u);
  EXPECT_EQ(target.mLength, 0);
}

struct NormalizeCase {
  const char* name;
  std::u16string source;
  std::u16string nfc;
};

void PrintTo(const NormalizeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class PMacPlatformNormalize : public PMacPlatformEncodingTest, public ::testing::WithParamInterface<NormalizeCase> {};

// Normalisation rewrites the buffer in place into form C. The rows cover a combining mark, a
// Hangul jamo pair, the ohm sign mapping to omega, two marks composed in order, text that is
// already composed, and an empty buffer.
TEST_P(PMacPlatformNormalize, GivesFormC) {
  const NormalizeCase& c = GetParam();
  GBuffer text = UnitsBuffer(c.source);
  Platform(0)->NormalizeUnicode(text);
  EXPECT_EQ(Hex(text), Hex(UnitsBuffer(c.nfc)));
}

const NormalizeCase kNormalizeCases[] = {
    {"CombiningAcute", u"e\u0301", u"\u00E9"},
    {"HangulJamo", u"\u1100\u1161", u"\uAC00"},
    {"OhmSign", u"\u2126", u"\u03A9"},
    {"RingThenAcute", u"A\u030A\u0301", u"\u01FA"},
    {"AlreadyComposed", u"caf\u00E9", u"caf\u00E9"},
    {"Empty", u"", u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PMacPlatformNormalize, ::testing::ValuesIn(kNormalizeCases), testsupport::RowName());

// The Unicode encoding's Normalize reaches the platform through the installed factory. Once the
// factory is set to null, the same call leaves the text as it was rather than failing.
TEST_F(PMacPlatformEncodingTest, UnicodeEncodingNormalisesThroughTheSystemEncoding) {
  GBuffer text = Units({'A', 0x030A, 0x0301, 0x2126});
  Unicode()->Normalize(text);
  EXPECT_EQ(Hex(text), Hex(Units({0x01FA, 0x03A9})));
  GPlatformEncodingFactory::SetInstance(nullptr);
  GBuffer untouched = Units({'e', 0x0301});
  Unicode()->Normalize(untouched);
  EXPECT_EQ(Hex(untouched), Hex(Units({'e', 0x0301}))) << "without a factory the text stays as it is";
}

// The AddRef and Release pair ends the extra CP932 object. Normalising through the system encoding
// afterwards must still compose 'e' plus U+0301 into U+00E9, so nothing it uses may be torn down
// along with the other object.
TEST_F(PMacPlatformEncodingTest, NormalisationSurvivesTheDestructionOfAnotherEncoding) {
  auto* other = new PMacPlatformEncoding(0x421);
  other->AddRef();
  other->Release();
  auto* system = static_cast<GPlatformEncoding*>(GPlatformEncoding::GetSystemEncoding());
  GBuffer text = Units({'e', 0x0301});
  system->NormalizeUnicode(text);
  EXPECT_EQ(Hex(text), Hex(Units({0x00E9})));
}

// GetSystemEncoding asks for the current system encoding on each call and maps it through the
// per-number cache. Switching to Mac Japanese gives the number 1 object that GetShiftJISEncoding
// also returns, and switching back gives the very first object again.
TEST_F(PMacPlatformEncodingTest, SystemEncodingFollowsTheSystemOnEveryCall) {
  GEncoding* roman = GPlatformEncoding::GetSystemEncoding();
  EXPECT_EQ(GPlatformEncoding::GetSystemEncoding(), roman);
  StandinSetSystemEncoding(kCFStringEncodingMacJapanese);
  GEncoding* japanese = GPlatformEncoding::GetSystemEncoding();
  EXPECT_NE(japanese, roman);
  EXPECT_EQ(BufferBytes(japanese->GetName()), "MacPlatformEncoding_TextEncoding1");
  EXPECT_EQ(japanese, GPlatformEncoding::GetShiftJISEncoding()) << "one object per number";
  StandinSetSystemEncoding(kCFStringEncodingMacRoman);
  EXPECT_EQ(GPlatformEncoding::GetSystemEncoding(), roman) << "the cache keeps the first object";
}

// An object fetched only through the factory holds just the cache's reference. The Shift-JIS
// object holds one more reference, kept for GetShiftJISEncoding.
TEST_F(PMacPlatformEncodingTest, FactoryMakesOneObjectPerNumberAndHoldsItsReferences) {
  PMacPlatformEncoding* cp932 = Factory()->GetEncoding(0x421);
  EXPECT_EQ(Factory()->GetEncoding(0x421), cp932);
  EXPECT_EQ(Factory()->GetCP932Encoding(), cp932);
  EXPECT_EQ(cp932->GetRefCount(), 1) << "the cache's reference only";
  GEncoding* shiftJIS = GPlatformEncoding::GetShiftJISEncoding();
  EXPECT_EQ(shiftJIS->GetRefCount(), 2) << "the cache's and the Shift-JIS reference";
  EXPECT_EQ(GPlatformEncoding::GetShiftJISEncoding(), shiftJIS);

  // A holder beyond the factory's life keeps the object alive.
  cp932->AddRef();
  // Removing the factory drops the cache's reference. The count of 1 that is left is the test's
  // own AddRef, which keeps cp932 usable for a conversion until the final Release.
  GPlatformEncodingFactory::SetInstance(nullptr);
  EXPECT_EQ(cp932->GetRefCount(), 1);
  GBuffer units;
  EXPECT_EQ(cp932->ConvertToUnicode(Bytes({0x87, 0x40}), Unicode(), units), 1u);
  cp932->Release();
}

struct GlyphCase {
  const char* name;
  u32 number;
  u32 value;
  u32 byteCount;
  // A null glyph means GetGlyphName must return false and leave the name empty.
  const char* glyph;  // null: no glyph name
};

void PrintTo(const GlyphCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class PMacPlatformGlyphName : public PMacPlatformEncodingTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(PMacPlatformGlyphName, DecodesTheCodeThenNamesItsUnit) {
  const GlyphCase& c = GetParam();
  // The name starts as "stale" so each row also checks that it is overwritten, and emptied on
  // failure. A two-byte code held in four bytes still names its unit, while a lone lead byte or an
  // empty code names nothing.
  GBuffer name("stale");
  EXPECT_EQ(Platform(c.number)->GetGlyphName(GCharCode(c.value, c.byteCount), name), c.glyph != nullptr);
  EXPECT_EQ(BufferBytes(name), c.glyph == nullptr ? "" : c.glyph);
}

const GlyphCase kGlyphCases[] = {
    {"MacRomanByte", 0, 0x8E, 1, "eacute"},
    {"ShiftJISTwoBytes", 1, 0x82A0, 2, "ahiragana"},
    {"ShiftJISTwoBytesHeldInFour", 1, 0x82A0, 4, "ahiragana"},
    {"ShiftJISAscii", 1, 0x41, 1, "A"},
    {"ShiftJISLeadByteAlone", 1, 0x82, 1, nullptr},
    {"EmptyCode", 0, 0, 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, PMacPlatformGlyphName, ::testing::ValuesIn(kGlyphCases), testsupport::RowName());

struct CharCodeCase {
  const char* name;
  u32 number;
  const char* glyph;
  std::string bytes;
};

void PrintTo(const CharCodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class PMacPlatformCharCode : public PMacPlatformEncodingTest, public ::testing::WithParamInterface<CharCodeCase> {};

TEST_P(PMacPlatformCharCode, EncodesTheNamesUnitExactly) {
  const CharCodeCase& c = GetParam();
  // The code starts as the single byte 0x55, so a name without a code shows up as no bytes rather
  // than as leftover content.
  GCharCode code(static_cast<u8>(0x55));
  Platform(c.number)->GetCharCode(GBuffer(c.glyph), code);
  GBuffer bytes;
  code.GetBytes(bytes);
  EXPECT_EQ(Hex(bytes), Hex(BytesBuffer(c.bytes)));
}

// A name the encoding cannot write gives no bytes, and so does a name of two units such as "A_B",
// even when each unit could be written.
const CharCodeCase kCharCodeCases[] = {
    {"ShiftJISHiragana", 1, "ahiragana", "\x82\xA0"},
    {"ShiftJISHasNoEAcute", 1, "eacute", ""},
    {"MacRomanEAcute", 0, "eacute", "\x8E"},
    {"TwoUnitsGiveNoCode", 0, "A_B", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PMacPlatformCharCode, ::testing::ValuesIn(kCharCodeCases), testsupport::RowName());

}  // namespace
