// Tests of the block-wise conversions: the SSE2 and the plain block forms agree (the runs and the whole-text
// forms), and every conversion that goes in blocks gives, on random and edge inputs, exactly what converting
// one character at a time gives.
#include "UnitBlocks.h"

#include <functional>
#include <random>
#include <string>

#include "core/GCharCode.h"
#include "core/GSimpleEncoding.h"
#include "core/GString.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

constexpr int kSeeds = 300;

// Bytes of every kind in runs: long ASCII runs, NUL, the edges of the ranges (0 to 7, 0x7F, 0x80, 0xFF), any byte,
// well-formed two- and three-byte UTF-8 and broken sequences; lengths cross the 16-byte blocks and their tails.
std::string RandomBytes(std::mt19937& ioRandom) {
  static const u8 kEdges[] = {0,    1,    6,    7,    8,    0x1F, 0x20, 0x7E, 0x7F,
                              0x80, 0x9F, 0xA0, 0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF};
  std::string bytes;
  const size_t length = ioRandom() % 300;
  while (bytes.size() < length) {
    switch (ioRandom() % 8) {
      case 0:
        bytes += static_cast<char>(kEdges[ioRandom() % sizeof kEdges]);
        break;
      case 1:
        bytes += static_cast<char>(ioRandom() % 256);
        break;
      case 2:
        bytes += static_cast<char>(0xC2 + ioRandom() % 30);
        bytes += static_cast<char>(0x80 + ioRandom() % 64);
        break;
      case 3:
        bytes += static_cast<char>(0xE0 + ioRandom() % 16);
        bytes += static_cast<char>(0x80 + ioRandom() % 64);
        bytes += static_cast<char>(0x80 + ioRandom() % 64);
        break;
      default:
        for (size_t run = ioRandom() % 40; run > 0; --run)
          bytes += static_cast<char>(0x20 + ioRandom() % 0x5F);
        break;
    }
  }
  return bytes;
}

// Host-order UTF-16 in the same spirit: ASCII runs, NUL, units at the range edges, Latin and wider units,
// surrogates; sometimes an odd last byte.
GBuffer RandomUnits(std::mt19937& ioRandom) {
  static const u16 kEdges[] = {0, 6, 7, 0x7F, 0x80, 0xA0, 0xFF, 0x100, 0x152, 0x2022, 0x20AC, 0xD800, 0xDFFF, 0xFFFF};
  GBuffer units;
  const i32 count = static_cast<i32>(ioRandom() % 300);
  while (units.mLength < 2 * count) {
    switch (ioRandom() % 6) {
      case 0:
        units.AppendUnit(kEdges[ioRandom() % (sizeof kEdges / sizeof kEdges[0])]);
        break;
      case 1:
        units.AppendUnit(static_cast<u16>(ioRandom() % 0x10000));
        break;
      case 2:
        units.AppendUnit(static_cast<u16>(ioRandom() % 256));
        break;
      default:
        for (u32 run = ioRandom() % 40; run > 0; --run)
          units.AppendUnit(static_cast<u16>(0x20 + ioRandom() % 0x5F));
        break;
    }
  }
  if (ioRandom() % 4 == 0)
    units.AppendByte('x');
  return units;
}

// ---------------------------------------------------------------------------------------------------------
// The block forms

#if defined(__SSE2__)
TEST(UnitBlocks, SSE2AndPlainFormsAgree) {
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    const UnitBlocks::Range range{static_cast<i32>(random() % 128), static_cast<i32>(random() % 128) - 8};
    const std::string bytes = RandomBytes(random);
    const i32 count = static_cast<i32>(bytes.size());
    std::u16string plainUnits(bytes.size(), u'\0');
    std::u16string sse2Units(bytes.size(), u'\0');
    const u8* source = reinterpret_cast<const u8*>(bytes.data());
    ASSERT_EQ(UnitBlocks::WidenPortable(source, count, reinterpret_cast<u16*>(plainUnits.data()), range),
              UnitBlocks::WidenSSE2(source, count, reinterpret_cast<u16*>(sse2Units.data()), range))
        << "seed " << seed;
    ASSERT_EQ(plainUnits, sse2Units) << "seed " << seed;

    const GBuffer units = RandomUnits(random);
    std::string plainBytes(units.mLength / 2, '\0');
    std::string sse2Bytes(units.mLength / 2, '\0');
    ASSERT_EQ(
        UnitBlocks::NarrowPortable(units.mData, units.mLength / 2, reinterpret_cast<u8*>(plainBytes.data()), range),
        UnitBlocks::NarrowSSE2(units.mData, units.mLength / 2, reinterpret_cast<u8*>(sse2Bytes.data()), range))
        << "seed " << seed;
    ASSERT_EQ(plainBytes, sse2Bytes) << "seed " << seed;

    // The whole-text forms: the characters outside the range are marked by the callback.
    UnitBlocks::WidenAllPortable(source, count, reinterpret_cast<u16*>(plainUnits.data()), range,
                                 [&](i32 inIndex) { plainUnits[inIndex] = static_cast<char16_t>(0xF000 + inIndex); });
    UnitBlocks::WidenAllSSE2(source, count, reinterpret_cast<u16*>(sse2Units.data()), range,
                             [&](i32 inIndex) { sse2Units[inIndex] = static_cast<char16_t>(0xF000 + inIndex); });
    ASSERT_EQ(plainUnits, sse2Units) << "seed " << seed;
    UnitBlocks::NarrowAllPortable(units.mData, units.mLength / 2, reinterpret_cast<u8*>(plainBytes.data()), range,
                                  [&](i32 inIndex) { plainBytes[inIndex] = static_cast<char>(0x80 | inIndex); });
    UnitBlocks::NarrowAllSSE2(units.mData, units.mLength / 2, reinterpret_cast<u8*>(sse2Bytes.data()), range,
                              [&](i32 inIndex) { sse2Bytes[inIndex] = static_cast<char>(0x80 | inIndex); });
    ASSERT_EQ(plainBytes, sse2Bytes) << "seed " << seed;
  }
}
#endif

struct BlockCase {
  const char* name;
  std::string bytes;
  UnitBlocks::Range range;
  i32 done;  // bytes (and units) that go in blocks
};

void PrintTo(const BlockCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class UnitBlocksEdges : public ::testing::TestWithParam<BlockCase> {};

// Both forms stop at the first block that holds a value outside the range, and never take a short tail.
TEST_P(UnitBlocksEdges, StopBeforeTheFirstBlockWithAnotherValue) {
  const BlockCase& c = GetParam();
  const u8* bytes = reinterpret_cast<const u8*>(c.bytes.data());
  const i32 count = static_cast<i32>(c.bytes.size());
  std::u16string units(c.bytes.begin(), c.bytes.end());
  std::u16string widened(c.bytes.size(), u'\0');
  std::string narrowed(c.bytes.size(), '\0');
  const u8* unitBytes = reinterpret_cast<const u8*>(units.data());
  EXPECT_EQ(UnitBlocks::WidenPortable(bytes, count, reinterpret_cast<u16*>(widened.data()), c.range), c.done);
  EXPECT_EQ(UnitBlocks::NarrowPortable(unitBytes, count, reinterpret_cast<u8*>(narrowed.data()), c.range), c.done);
  EXPECT_EQ(UnitBlocks::Widen(bytes, count, reinterpret_cast<u16*>(widened.data()), c.range), c.done);
  EXPECT_EQ(UnitBlocks::Narrow(unitBytes, count, reinterpret_cast<u8*>(narrowed.data()), c.range), c.done);
  EXPECT_EQ(widened.substr(0, c.done), units.substr(0, c.done));
  EXPECT_EQ(narrowed.substr(0, c.done), c.bytes.substr(0, c.done));
}

const std::string kSixteen = "abcdefghijklmnop";

const BlockCase kBlockCases[] = {
    {"TwoWholeBlocks", kSixteen + kSixteen + "abc", {1, 0x7E}, 32},
    {"ShortTailIsLeft", "abcdefghijklmno", {1, 0x7E}, 0},
    {"NulEndsTheRunWhenOutside", kSixteen + std::string("abc\0", 4) + kSixteen, {1, 0x7E}, 16},
    {"NulIsCopiedWhenInside", kSixteen + std::string("abcdefgh\0ijklmno", 16), {0, 0x7F}, 32},
    {"ByteAboveTheRange", kSixteen + "abcdefghijklmno\x80", {0, 0x7F}, 16},
    {"ByteBelowTheRange", "abcdefghijklmno\x06" + kSixteen, {7, 120}, 0},
    {"LowEdgeIsInside",
     "\x07"
     "bcdefghijklmnop",
     {7, 120},
     16},
    {"HighEdgeIsInside",
     "\x7F"
     "bcdefghijklmnop",
     {7, 120},
     16},
    {"EmptyRangeCopiesNothing", kSixteen, {1, -1}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnitBlocksEdges, ::testing::ValuesIn(kBlockCases), RowName());

// ---------------------------------------------------------------------------------------------------------
// The conversions against their character-at-a-time form

// UTF-8 decoded one sequence at a time: one- to three-byte sequences, NUL lossy, anything else fails and keeps
// what came before.
u32 ReferenceUTF8Decode(const std::string& inBytes, std::u16string& outUnits) {
  outUnits.clear();
  u32 result = GEncoding::kExact;
  const auto at = [&](size_t inIndex) { return static_cast<u8>(inBytes[inIndex]); };
  const auto continues = [&](size_t inIndex) { return inIndex < inBytes.size() && (at(inIndex) & 0xC0) == 0x80; };
  for (size_t pos = 0; pos < inBytes.size();) {
    const u8 lead = at(pos);
    if (lead < 0x80) {
      if (lead == 0)
        result = GEncoding::kLossy;
      outUnits += static_cast<char16_t>(lead);
      pos += 1;
    } else if (lead >= 0xE0 && lead <= 0xEF && continues(pos + 1) && continues(pos + 2)) {
      outUnits += static_cast<char16_t>(((lead & 0x0F) << 12) | ((at(pos + 1) & 0x3F) << 6) | (at(pos + 2) & 0x3F));
      pos += 3;
    } else if (lead >= 0xC0 && lead <= 0xDF && continues(pos + 1)) {
      outUnits += static_cast<char16_t>(((lead & 0x1F) << 6) | (at(pos + 1) & 0x3F));
      pos += 2;
    } else {
      return GEncoding::kFailed;
    }
  }
  return result;
}

std::string ReferenceUTF8Encode(const std::u16string& inUnits) {
  std::string bytes;
  for (const char16_t unit : inUnits) {
    if (unit < 0x80) {
      bytes += static_cast<char>(unit);
    } else if (unit < 0x800) {
      bytes += static_cast<char>(0xC0 | (unit >> 6));
      bytes += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      bytes += static_cast<char>(0xE0 | (unit >> 12));
      bytes += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return bytes;
}

// A whole conversion and the same conversion applied to each piece of inSource (inPieceBytes bytes, too short for a
// block) with the pieces' outputs joined and their results combined: exact unless a piece was lossy.
using Conversion = std::function<u32(const GBuffer& inSource, GBuffer& outTarget)>;

void ExpectSameAsPieceByPiece(const Conversion& inConvert, const GBuffer& inSource, i32 inPieceBytes, int inSeed) {
  GBuffer whole = Units({'x'});
  const u32 result = inConvert(inSource, whole);
  GBuffer joined;
  u32 joinedResult = GEncoding::kExact;
  GBuffer piece;
  for (i32 pos = 0; pos + inPieceBytes <= inSource.mLength; pos += inPieceBytes) {
    if (inConvert(GBuffer(inSource.mData + pos, inPieceBytes), piece) != GEncoding::kExact)
      joinedResult = GEncoding::kLossy;
    joined += piece;
  }
  EXPECT_EQ(result, joinedResult) << "seed " << inSeed << ": " << Hex(inSource);
  EXPECT_EQ(Hex(whole), Hex(joined)) << "seed " << inSeed << ": " << Hex(inSource);
}

class BlockConversions : public EncodingSuite<> {};

TEST_F(BlockConversions, UTF8IsSameAsSequenceBySequence) {
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    const std::string bytes = RandomBytes(random);
    std::u16string expected;
    const u32 expectedResult = ReferenceUTF8Decode(bytes, expected);
    GBuffer units = Units({'x'});
    ASSERT_EQ(UTF8()->ConvertToUnicode(BytesBuffer(bytes), Unicode(), units), expectedResult) << "seed " << seed;
    ASSERT_EQ(BufferUnits(units), expected) << "seed " << seed;

    const GBuffer source = RandomUnits(random);
    GBuffer encoded = Units({'x'});
    ASSERT_EQ(UTF8()->Convert(source, Unicode(), encoded), GEncoding::kExact) << "seed " << seed;
    ASSERT_EQ(BufferBytes(encoded), ReferenceUTF8Encode(BufferUnits(source))) << "seed " << seed;
  }
}

// Fills a table of 256 codes of which the codes below 128 mostly stand for themselves, with some moved
// elsewhere, left without text or given a text of two units, so that the runs that may be copied fall anywhere.
void FillRandomTable(GSimpleEncoding& ioTable, std::mt19937& ioRandom) {
  GCharCode twoUnits;
  twoUnits.SetUTF16(Units({'a', 0x301}));
  for (int code = 1; code < 256; ++code) {
    const u32 kind = ioRandom() % 16;
    if (kind == 0)
      continue;
    if (kind == 1)
      ioTable.AddMapping(static_cast<u8>(code), GBuffer(), twoUnits, false);
    else if (kind == 2)
      ioTable.AddMapping(static_cast<u8>(code), static_cast<u16>(ioRandom() % 256));
    else
      ioTable.AddMapping(static_cast<u8>(code), static_cast<u16>(code < 128 ? code : 0x100 + code));
  }
}

TEST_F(BlockConversions, SingleByteTablesAreSameAsCodeByCode) {
  GEncoding* unicode = Unicode();
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    GSimpleEncoding table(GBuffer("RandomTable"));
    FillRandomTable(table, random);
    GEncoding* const decoders[] = {
        ASCII(), MacRoman(), WinAnsi(), PDFDoc(), &table, TestEncodings::Standard(), TestEncodings::MacExpert()};
    GEncoding* decoder = decoders[seed % 7];
    ExpectSameAsPieceByPiece(
        [&](const GBuffer& inSource, GBuffer& outTarget) {
          return decoder->ConvertToUnicode(inSource, unicode, outTarget);
        },
        BytesBuffer(RandomBytes(random)), 1, seed);

    auto* standard = static_cast<GSimpleEncoding*>(TestEncodings::Standard());
    const Conversion encoders[] = {
        [&](const GBuffer& inSource, GBuffer& outTarget) {
          return unicode->ConvertToASCII(inSource, nullptr, outTarget);
        },
        [&](const GBuffer& inSource, GBuffer& outTarget) {
          return unicode->ConvertToMacRoman(inSource, nullptr, outTarget);
        },
        [&](const GBuffer& inSource, GBuffer& outTarget) {
          return unicode->ConvertToWinAnsi(inSource, nullptr, outTarget);
        },
        [&](const GBuffer& inSource, GBuffer& outTarget) {
          return unicode->ConvertToPDFDoc(inSource, nullptr, outTarget);
        },
        [&](const GBuffer& inSource, GBuffer& outTarget) { return table.ConvertFromUnicode(inSource, outTarget); },
        [&](const GBuffer& inSource, GBuffer& outTarget) { return standard->ConvertFromUnicode(inSource, outTarget); },
    };
    ExpectSameAsPieceByPiece(encoders[seed % 6], RandomUnits(random), 2, seed);
    if (HasFailure())
      return;
  }
}

// The hash of text kept in ASCII or UTF-8 equals the hash of its UTF-16 form.
TEST_F(BlockConversions, HashIsTheHashOfTheUTF16Form) {
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    std::string bytes = RandomBytes(random);
    if (seed % 2 == 1) {
      for (char& byte : bytes)
        byte = static_cast<char>(byte & 0x7F);
    }
    for (GEncoding* encoding : {ASCII(), UTF8()}) {
      const GString text = BytesText(bytes, encoding);
      GBuffer utf16;
      text.GetBytes(utf16, Unicode());
      ASSERT_EQ(text.Hash(), utf16.Hash()) << "seed " << seed << " in " << BufferBytes(encoding->GetName());
    }
  }
}

}  // namespace
