// Tests of the stand-in's CoreFoundation strings: decoding, encoding that stops, NFC, the system encoding.
#include "standin/CFString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/RowName.h"

namespace {

using Bytes = std::vector<UInt8>;
using Units = std::u16string;

// Owns a string made by the stand-in.
class StringRef {
public:
  // Takes over one reference and releases it once in the destructor. Copying is deleted, so two
  // owners can never release the same string.
  explicit StringRef(CFStringRef inString) : mString(inString) {}
  ~StringRef() { CFRelease(mString); }
  StringRef(const StringRef&) = delete;
  StringRef& operator=(const StringRef&) = delete;
  CFStringRef Get() const { return mString; }

private:
  CFStringRef mString;
};

Units UnitsOf(CFStringRef inString) {
  Units units(static_cast<size_t>(CFStringGetLength(inString)), u'\0');
  CFIndex used = 0;
  CFStringGetBytes(inString, CFRangeMake(0, CFStringGetLength(inString)), kCFStringEncodingUnicode, 0, false,
                   reinterpret_cast<UInt8*>(units.data()), static_cast<CFIndex>(units.size() * 2), &used);
  units.resize(static_cast<size_t>(used / 2));
  return units;
}

struct DecodeCase {
  const char* name;
  CFStringEncoding encoding;
  Bytes bytes;
  // False means creation must return null; the units are then not compared.
  bool valid;
  Units units;
};

void PrintTo(const DecodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class CFStringDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(CFStringDecode, GivesUnitsOrNoString) {
  const DecodeCase& c = GetParam();
  StringRef string(CFStringCreateWithBytes(kCFAllocatorDefault, c.bytes.data(), static_cast<CFIndex>(c.bytes.size()),
                                           c.encoding, false));
  // ASSERT stops the test here, so a string that was expected but is null is never read.
  ASSERT_EQ(string.Get() != nullptr, c.valid);
  if (c.valid) {
    EXPECT_EQ(UnitsOf(string.Get()), c.units);
  }
}

// Each MacRoman byte gives one unit. A double-byte lead needs a valid trail byte, and a lead at
// the end or a bad trail makes the whole creation fail. Unicode input must have an even byte
// count. Empty input gives an empty string, not null. MacRomanControls builds its Units with an
// explicit length 3 because the literal starts with NUL.
const DecodeCase kDecodeCases[] = {
    {"MacRomanAccents", kCFStringEncodingMacRoman, {0x41, 0x8E, 0x9A}, true, u"A\u00E9\u00F6"},
    {"MacRomanEuroAt0xDB", kCFStringEncodingMacRoman, {0xDB}, true, u"\u20AC"},
    {"MacRomanAppleLogoAt0xF0", kCFStringEncodingMacRoman, {0xF0}, true, u"\uF8FF"},
    {"MacRomanNoBreakSpaceAt0xCA", kCFStringEncodingMacRoman, {0xCA}, true, u"\u00A0"},
    {"MacRomanControls", kCFStringEncodingMacRoman, {0x00, 0x01, 0x7F}, true, Units(u"\0\u0001\u007F", 3)},
    {"ShiftJISHiragana", kCFStringEncodingMacJapanese, {0x82, 0xA0}, true, u"\u3042"},
    {"ShiftJISHalfWidthKatakana", kCFStringEncodingMacJapanese, {0x41, 0xB1}, true, u"A\uFF71"},
    {"ShiftJISLeadByteAtEnd", kCFStringEncodingMacJapanese, {0x41, 0x82}, false, u""},
    {"ShiftJISBadTrailByte", kCFStringEncodingMacJapanese, {0x82, 0x20}, false, u""},
    {"CP932CircledDigit", kCFStringEncodingDOSJapanese, {0x87, 0x40}, true, u"\u2460"},
    {"CP932LeadByteAtEnd", kCFStringEncodingDOSJapanese, {0x87}, false, u""},
    {"UnicodeHostOrder", kCFStringEncodingUnicode, {0x41, 0x00, 0x42, 0x30}, true, u"A\u3042"},
    {"UnicodeOddLength", kCFStringEncodingUnicode, {0x41, 0x00, 0x42}, false, u""},
    {"UnknownEncoding", 0x0600, {0x41}, false, u""},
    {"EmptyIsAnEmptyString", kCFStringEncodingMacJapanese, {}, true, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CFStringDecode, testing::ValuesIn(kDecodeCases), testsupport::RowName());

TEST(CFStringDecodeAll, EveryMacRomanByteDecodesToOneUnit) {
  Bytes all;
  for (int code = 0; code < 256; ++code) {
    all.push_back(static_cast<UInt8>(code));
  }
  // All 256 byte values must decode, each to exactly one unit, so the length is 256.
  StringRef string(CFStringCreateWithBytes(kCFAllocatorDefault, all.data(), 256, kCFStringEncodingMacRoman, false));
  ASSERT_NE(string.Get(), nullptr);
  EXPECT_EQ(CFStringGetLength(string.Get()), 256);
}

struct EncodeCase {
  const char* name;
  CFStringEncoding encoding;
  Units units;
  CFIndex maxBytes;  // room given to the second call; -1 for all that the first call asked for
  Bytes bytes;
  // How many units the second call reports as converted.
  CFIndex converted;
};

void PrintTo(const EncodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class CFStringEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(CFStringEncode, StopsAtTheFirstCharacterThatCannotBeWritten) {
  const EncodeCase& c = GetParam();
  // With kCFAllocatorNull the string points into c.units without owning it. This works because the
  // parameter outlives the string within the test.
  StringRef string(CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault,
                                                      reinterpret_cast<const UniChar*>(c.units.data()),
                                                      static_cast<CFIndex>(c.units.size()), kCFAllocatorNull));
  CFRange all = CFRangeMake(0, CFStringGetLength(string.Get()));
  CFIndex needed = -1;
  // A null buffer only counts: needed gets the bytes the convertible prefix would take.
  CFIndex counted = CFStringGetBytes(string.Get(), all, c.encoding, 0, false, nullptr, 0, &needed);
  CFIndex room = c.maxBytes < 0 ? needed : c.maxBytes;
  // Four spare bytes of 0xEE sit beyond the room. Resizing to used keeps exactly the bytes the
  // call reports.
  Bytes bytes(static_cast<size_t>(room) + 4, 0xEE);
  CFIndex used = -1;
  CFIndex converted = CFStringGetBytes(string.Get(), all, c.encoding, 0, false, bytes.data(), room, &used);
  bytes.resize(static_cast<size_t>(used));
  EXPECT_EQ(bytes, c.bytes);
  EXPECT_EQ(converted, c.converted);
  // The counting call must agree only when it was given the room it asked for.
  if (c.maxBytes < 0) {
    EXPECT_EQ(counted, c.converted) << "counting without a buffer agrees";
  }
}

// Conversion stops at the first unit the encoding cannot hold, keeping what came before. In
// ShiftJISBufferCutsBeforeAWholeCharacter, each kana takes 2 bytes, so room 3 fits only the first:
// 1 converted, 2 bytes. In UnicodeBufferInWholeUnits, room 3 holds one 2-byte unit.
const EncodeCase kEncodeCases[] = {
    {"MacRomanAll", kCFStringEncodingMacRoman, u"A\u00E9\u20AC", -1, {0x41, 0x8E, 0xDB}, 3},
    {"MacRomanKeepsWhatCameBefore", kCFStringEncodingMacRoman, u"a\u4E00b", -1, {0x61}, 1},
    {"MacRomanNothingConverted", kCFStringEncodingMacRoman, u"\u4E00", -1, {}, 0},
    {"MacRomanLoneSurrogate", kCFStringEncodingMacRoman, u"a\xD800", -1, {0x61}, 1},
    {"ShiftJISMixed", kCFStringEncodingMacJapanese, u"A\u3042", -1, {0x41, 0x82, 0xA0}, 2},
    {"ShiftJISStopsAtHangul", kCFStringEncodingMacJapanese, u"\u3042\uAC00\u3042", -1, {0x82, 0xA0}, 1},
    // Characters that are ignorable by default (a soft hyphen, a zero-width space, a variation selector) and that
    // the encoding cannot hold stop the conversion like any other.
    {"MacRomanStopsAtASoftHyphen", kCFStringEncodingMacRoman, u"a\u00ADb", -1, {0x61}, 1},
    {"ShiftJISStopsAtAZeroWidthSpace", kCFStringEncodingMacJapanese, u"\u3042\u200B\u3042", -1, {0x82, 0xA0}, 1},
    {"ShiftJISStopsAtAVariationSelector", kCFStringEncodingMacJapanese, u"\uFE00", -1, {}, 0},
    {"ShiftJISBufferCutsBeforeAWholeCharacter", kCFStringEncodingMacJapanese, u"\u3042\u3044", 3, {0x82, 0xA0}, 1},
    {"CP932CircledDigit", kCFStringEncodingDOSJapanese, u"\u2460", -1, {0x87, 0x40}, 1},
    {"UnicodeIdentity", kCFStringEncodingUnicode, u"A\u3042", -1, {0x41, 0x00, 0x42, 0x30}, 2},
    {"UnicodeBufferInWholeUnits", kCFStringEncodingUnicode, u"AB", 3, {0x41, 0x00}, 1},
    {"UnknownEncodingConvertsNothing", 0x0600, u"A", -1, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CFStringEncode, testing::ValuesIn(kEncodeCases), testsupport::RowName());

TEST(CFStringGetBytes, ConvertsOnlyTheRange) {
  const Units units = u"xA\u00E9y";
  StringRef string(CFStringCreateWithCharactersNoCopy(
      kCFAllocatorDefault, reinterpret_cast<const UniChar*>(units.data()), 4, kCFAllocatorNull));
  UInt8 bytes[4] = {};
  CFIndex used = 0;
  // The range {1, 2} covers only 'A' and U+00E9, so 'x' and 'y' are neither converted nor counted.
  EXPECT_EQ(CFStringGetBytes(string.Get(), CFRangeMake(1, 2), kCFStringEncodingMacRoman, 0, false, bytes, 4, &used), 2);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(bytes[0], 0x41);
  EXPECT_EQ(bytes[1], 0x8E);
}

struct NormalizeCase {
  const char* name;
  Units source;
  Units nfc;
};

void PrintTo(const NormalizeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class CFStringNormalizeC : public testing::TestWithParam<NormalizeCase> {};

// Normalizing the mutable copy must leave the string it was copied from unchanged.
TEST_P(CFStringNormalizeC, RewritesTheMutableCopyOnly) {
  const NormalizeCase& c = GetParam();
  StringRef source(CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault,
                                                      reinterpret_cast<const UniChar*>(c.source.data()),
                                                      static_cast<CFIndex>(c.source.size()), kCFAllocatorNull));
  CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, source.Get());
  StringRef owner(copy);
  CFStringNormalize(copy, kCFStringNormalizationFormC);
  EXPECT_EQ(UnitsOf(copy), c.nfc);
  EXPECT_EQ(UnitsOf(source.Get()), c.source);
}

// The rows cover composition, Hangul jamo composition, a singleton mapping (Ohm to Omega) and
// canonical reordering. In ReordersMarks, dot below (combining class 220) sorts before acute
// (230). The dot below then composes with 'a', and the acute stays separate.
const NormalizeCase kNormalizeCases[] = {
    {"CombiningAcute", u"e\u0301", u"\u00E9"},
    {"HangulJamo", u"\u1100\u1161", u"\uAC00"},
    {"OhmSign", u"\u2126", u"\u03A9"},
    {"RingThenAcute", u"A\u030A\u0301", u"\u01FA"},
    {"ReordersMarks", u"a\u0301\u0323", u"\u1EA1\u0301"},
    {"KeepsTheSettledPrefix", u"plain cafe\u0301 text", u"plain caf\u00E9 text"},
    {"AsciiUnchanged", u"plain text", u"plain text"},
    {"Empty", u"", u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CFStringNormalizeC, testing::ValuesIn(kNormalizeCases), testsupport::RowName());

TEST(CFStringGetSystemEncoding, IsMacRomanUntilSet) {
  // This expects no earlier test in the process to have changed the encoding. The encoding is set
  // back at the end, so later tests see MacRoman again.
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
  StandinSetSystemEncoding(kCFStringEncodingMacJapanese);
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacJapanese);
  StandinSetSystemEncoding(kCFStringEncodingMacRoman);
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
}

}  // namespace
