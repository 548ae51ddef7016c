// Tests of the Unicode encoding: glyph names and their ranking, names to codes, fallbacks, the ASCII
// conversion, and the glyph tables checked against the data they were generated from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GGlyphTables.h"
#include "core/GArray.h"
#include "core/GCharCode.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

class GUnicodeEncodingTest : public EncodingTest<> {};

// Casts the encoding to GUnicodeEncoding to reach GetGlyphNames, so callers must pass the Unicode
// encoding. It copies the returned names into strings, keeping the order the encoding gives them.
std::vector<std::string> NamesOf(GEncoding* inUnicode, const GCharCode& inCode) {
  GArray<GBuffer> names;
  static_cast<GUnicodeEncoding*>(inUnicode)->GetGlyphNames(inCode, names);
  std::vector<std::string> result;
  for (i32 i = 0; i < names.mCount; ++i)
    result.push_back(BufferBytes(names[i]));
  return result;
}

std::string NameOf(GEncoding* inEncoding, const GCharCode& inCode, bool* outFound = nullptr) {
  GBuffer name = Bytes({'?'});
  const bool found = inEncoding->GetGlyphName(inCode, name);
  if (outFound != nullptr)
    *outFound = found;
  return found ? BufferBytes(name) : "<none:" + BufferBytes(name) + ">";
}

// The code starts as the one-byte '?' so a failed lookup shows whether GetCharCode reset it. Rows
// with an empty GBuffer expect no bytes at all. A found name gives the code's stored bytes, for
// example "Euro" gives 20 AC.
GBuffer CodeOf(GEncoding* inEncoding, const char* inName) {
  GCharCode code(static_cast<u8>('?'));
  inEncoding->GetCharCode(GBuffer(inName), code);
  GBuffer bytes;
  code.GetBytes(bytes);
  return bytes;
}

// The stored bytes of a one-unit code.
GBuffer UnitCode(u32 inUnit) { return Bytes({static_cast<int>(inUnit >> 8), static_cast<int>(inUnit & 0xFF)}); }

// --- glyph names of units ---

struct NameCase {
  const char* name;
  u16 unit;
  const char* glyph;  // null: no name
};

// gtest prints a parameter through this overload, so a failing row shows its case name instead of
// raw struct bytes.
void PrintTo(const NameCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUnicodeGlyphName : public EncodingTest<>, public ::testing::WithParamInterface<NameCase> {};

TEST_P(GUnicodeGlyphName, NamesTheUnit) {
  const NameCase& c = GetParam();
  bool found = false;
  const std::string name = NameOf(Unicode(), GCharCode(c.unit), &found);
  // An unnamed unit must report not found and leave an empty name, not the seeded "?".
  if (c.glyph == nullptr) {
    EXPECT_FALSE(found);
    EXPECT_EQ(name, "<none:>");
  } else {
    EXPECT_TRUE(found);
    EXPECT_EQ(name, c.glyph);
  }
}

// These rows pin the choice among several names. 0x00A0 takes "nbspace" and 0x0410 takes
// "Acyrillic" over its afii name. 0x2701 takes its Unicode character name over the dingbat name
// "a1". 0x25CF keeps its glyph-list name although a dingbat shares the unit.
const NameCase kNameCases[] = {
    {"LetterA", 0x0041, "A"},
    {"Bullet", 0x2022, "bullet"},
    {"PrivateUseApple", 0xF8FF, "apple"},
    {"NoBreakSpaceShortestName", 0x00A0, "nbspace"},
    {"SpaceBeforeLongerName", 0x0020, "space"},
    {"CyrillicShorterThanAfii", 0x0410, "Acyrillic"},
    {"DingbatUnicodeNameBeatsDingbatName", 0x2701, "UPPER BLADE SCISSORS"},
    {"SharedDingbatUnitKeepsGlyphListName", 0x25CF, "H18533"},
    {"MicroSign", 0x00B5, "mu"},
    {"NullHasNoName", 0x0000, nullptr},
    {"UnnamedUnit", 0x4E00, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Units, GUnicodeGlyphName, ::testing::ValuesIn(kNameCases), testsupport::RowName());

// GetGlyphNames returns every name of a unit, with the name GetGlyphName picks first. For 0x00B5
// that is "mu" before "mu1", and dingbat names such as "a161" and "a1" come last.
TEST_F(GUnicodeEncodingTest, GlyphNamesAreRanked) {
  EXPECT_EQ(NamesOf(Unicode(), GCharCode(static_cast<u16>(0x00B5))), (std::vector<std::string>{"mu", "mu1"}));
  const std::vector<std::string> arrow = NamesOf(Unicode(), GCharCode(static_cast<u16>(0x2192)));
  // Guards the front and back calls below, which would be undefined on an empty vector.
  ASSERT_GE(arrow.size(), 3u);
  EXPECT_EQ(arrow.front(), "arrowright");
  EXPECT_EQ(arrow.back(), "a161");
  EXPECT_EQ(NamesOf(Unicode(), GCharCode(static_cast<u16>(0x2701))),
            (std::vector<std::string>{"UPPER BLADE SCISSORS", "a1"}));
  EXPECT_EQ(NamesOf(Unicode(), GCharCode(static_cast<u16>(0x0041))), (std::vector<std::string>{"A"}));
}

TEST_F(GUnicodeEncodingTest, GlyphNamesOfOtherCodeLengths) {
  // A one-byte code is looked up as the unit of the same value; longer codes have no names.
  EXPECT_EQ(NamesOf(Unicode(), GCharCode(static_cast<u8>(0x41))), (std::vector<std::string>{"A"}));
  // A three-byte code gets no names even though its value is that of 'A'.
  EXPECT_TRUE(NamesOf(Unicode(), GCharCode(0x0041, 3)).empty());
  EXPECT_TRUE(NamesOf(Unicode(), GCharCode()).empty());

  // Pre-filling the array checks that GetGlyphNames clears it first. An unnamed unit must leave
  // zero entries, not the stale one.
  GArray<GBuffer> names;
  names.Append(GBuffer("stale"));
  static_cast<GUnicodeEncoding*>(Unicode())->GetGlyphNames(GCharCode(static_cast<u16>(0x4E00)), names);
  EXPECT_EQ(names.mCount, 0);
}

// --- names to codes ---

struct CodeCase {
  const char* name;
  const char* glyph;
  GBuffer code;  // big-endian units; empty: no code
};

void PrintTo(const CodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUnicodeCharCode : public EncodingTest<>, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(GUnicodeCharCode, FindsTheCode) {
  const CodeCase& c = GetParam();
  // Comparing hex strings makes a failure print readable bytes instead of buffer internals.
  EXPECT_EQ(Hex(CodeOf(Unicode(), c.glyph)), Hex(c.code));
}

// A name with underscores is split into parts, and the parts' units are joined. Empty parts are
// dropped, so "_A__B_" gives 00 41 00 42. A part with no code fails the whole name. Ligature names
// with their own entry, such as "f_f_i", resolve to the single ligature unit. The "uniXXXX" form
// is not decoded, and names are case sensitive except for the listed "euro".
const CodeCase kCodeCases[] = {
    {"Euro", "Euro", Bytes({0x20, 0xAC})},
    {"EuroLowerCase", "euro", Bytes({0x20, 0xAC})},
    {"DuplicateChoiceDelta", "Delta", Bytes({0x22, 0x06})},
    {"DingbatName", "a1", Bytes({0x27, 0x01})},
    {"UnicodeCharacterName", "BLACK SCISSORS", Bytes({0x27, 0x02})},
    {"LigatureWithoutUnderscores", "f_f_i", Bytes({0xFB, 0x03})},
    {"ShortLigature", "f_i", Bytes({0xFB, 0x01})},
    {"ComposedOfParts", "A_B", Bytes({0x00, 0x41, 0x00, 0x42})},
    {"EmptyPartsDropped", "_A__B_", Bytes({0x00, 0x41, 0x00, 0x42})},
    {"HexadecimalNameNotRecognised", "uni0041", GBuffer()},
    {"PartNotAName", "A_nonexistent", GBuffer()},
    {"UnknownName", "nonexistent", GBuffer()},
    {"CaseMatters", "EURO", GBuffer()},
    {"EmptyName", "", GBuffer()},
};

INSTANTIATE_TEST_SUITE_P(Names, GUnicodeCharCode, ::testing::ValuesIn(kCodeCases), testsupport::RowName());

// A dingbat name is 'a' followed by decimal digits with no leading zero other than "a0", and the
// value must fit in a signed 32-bit int. So "a2147483647" passes and "a2147483648" fails.
TEST(GUnicodeEncoding, DingbatNames) {
  for (const char* name : {"a1", "a191", "a0", "a2147483647"})
    EXPECT_TRUE(GUnicodeEncoding::IsDingbatName(GBuffer(name))) << name;
  for (const char* name : {"a01", "a", "afii10017", "a1b", "b1", "a2147483648", "a99999999999", "", "a-0"})
    EXPECT_FALSE(GUnicodeEncoding::IsDingbatName(GBuffer(name))) << name;
}

// --- fallbacks ---

struct FallbackCase {
  const char* name;
  GCharCode code;
  int fallback;  // -1: none
};

void PrintTo(const FallbackCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GUnicodeFallback : public EncodingTest<>, public ::testing::WithParamInterface<FallbackCase> {};

// When no fallback is expected, only the return value is checked; the '?' in out may be left
// unchanged or not.
TEST_P(GUnicodeFallback, MapsToPlainCharacter) {
  const FallbackCase& c = GetParam();
  GCharCode out(static_cast<u8>('?'));
  const bool found = static_cast<GUnicodeEncoding*>(Unicode())->GetFallbackChar(c.code, out);
  if (c.fallback < 0) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(out, GCharCode(static_cast<u16>(c.fallback)));
}

// The rows show which units fall back. Compatibility singletons such as 0x2F00 and 0x3131 map to
// their decomposition, and spaces such as 0x00A0 and 0x2002 map to 0x0020. 0x2007 has none, and a
// one-byte code is read as the unit of the same value. Codes of three bytes and empty codes have
// no fallback.
const FallbackCase kFallbackCases[] = {
    {"NoBreakSpace", GCharCode(static_cast<u16>(0x00A0)), 0x0020},
    {"SoftHyphen", GCharCode(static_cast<u16>(0x00AD)), 0x002D},
    {"MicroSign", GCharCode(static_cast<u16>(0x00B5)), 0x03BC},
    {"LongS", GCharCode(static_cast<u16>(0x017F)), 0x0073},
    {"EnQuadSpace", GCharCode(static_cast<u16>(0x2002)), 0x0020},
    {"FigureSpaceIsNoBreakNotCompat", GCharCode(static_cast<u16>(0x2007)), -1},
    {"HairSpace", GCharCode(static_cast<u16>(0x200A)), 0x0020},
    {"KangxiRadicalOne", GCharCode(static_cast<u16>(0x2F00)), 0x4E00},
    {"HangulCompatibilityLetter", GCharCode(static_cast<u16>(0x3131)), 0x1100},
    {"DashedOverline", GCharCode(static_cast<u16>(0xFE49)), 0x203E},
    {"DashedLowLine", GCharCode(static_cast<u16>(0xFE4D)), 0x005F},
    {"PlainLetter", GCharCode(static_cast<u16>(0x0041)), -1},
    {"OneByteCodeAsUnit", GCharCode(static_cast<u8>(0xA0)), 0x0020},
    {"LongerCode", GCharCode(0x00A0, 3), -1},
    {"EmptyCode", GCharCode(), -1},
};

INSTANTIATE_TEST_SUITE_P(Codes, GUnicodeFallback, ::testing::ValuesIn(kFallbackCases), testsupport::RowName());

// --- conversions of the Unicode encoding itself ---

TEST_F(GUnicodeEncodingTest, UnicodeToASCIIReplacesWhatASCIILacks) {
  // Four stale bytes show that the conversion replaces the output rather than appending to it.
  GBuffer out = Bytes({'x', 'y', 'z', 'w'});
  // 0x00E9 has no ASCII code and becomes '@' (0x40), which makes the result lossy.
  EXPECT_EQ(Unicode()->ConvertToASCII(Units({'a', 0x00E9, 'b'}), ASCII(), out), GEncoding::kLossy);
  EXPECT_EQ(Hex(out), "61 40 62");

  // A trailing odd byte is dropped without making the result lossy.
  GBuffer odd = Units({'a'});
  odd.AppendByte('b');
  EXPECT_EQ(Unicode()->ConvertToASCII(odd, ASCII(), out), GEncoding::kExact);
  EXPECT_EQ(Hex(out), "61");

  // 0x07 and 0x7F pass through while 0x06 becomes '@', so the ASCII encoding here spans 0x07 to
  // 0x7F. Units above it are replaced too.
  EXPECT_EQ(Unicode()->ConvertToASCII(Units({0x07, 0x7F, 0x06, 0x0100, 0x0141}), ASCII(), out), GEncoding::kLossy);
  EXPECT_EQ(Hex(out), "07 7F 40 40 40");

  // One byte is less than a unit, so the output is empty and the result exact.
  EXPECT_EQ(Unicode()->ConvertToASCII(Bytes({'a'}), ASCII(), out), GEncoding::kExact);
  EXPECT_EQ(out.mLength, 0);
}

TEST_F(GUnicodeEncodingTest, UnicodeCopiesUnicode) {
  GBuffer out;
  const GBuffer source = Units({0xD83D, 0xDE00, 0});
  // Converting to the same encoding copies the bytes as they are, including a surrogate pair and a
  // zero unit.
  EXPECT_EQ(Unicode()->Convert(source, Unicode(), out), GEncoding::kExact);
  EXPECT_EQ(out, source);
}

TEST_F(GUnicodeEncodingTest, UnicodeCStringLengthCountsBytesBeforeZeroUnit) {
  const u16 text[] = {'a', 'b', 0, 'c', 0};
  // Two units before the zero unit give 4 bytes. Starting at the zero unit gives 0.
  EXPECT_EQ(Unicode()->GetCStringLength(text), 4);
  EXPECT_EQ(Unicode()->GetCStringLength(text + 2), 0);
}

TEST_F(GUnicodeEncodingTest, UnicodeToCustomNeedsCustomTarget) {
  GBuffer out = Bytes({'x'});
  // Converting to custom with a non-custom target fails and leaves the output empty.
  EXPECT_EQ(Unicode()->ConvertToCustom(Units({'a'}), ASCII(), out), GEncoding::kFailed);
  EXPECT_EQ(out.mLength, 0);
}

TEST_F(GUnicodeEncodingTest, UnicodeNameIsExact) {
  // HasName compares bytes exactly, so a change of case does not match.
  EXPECT_TRUE(Unicode()->HasName(GBuffer("UnicodeEncoding")));
  EXPECT_FALSE(Unicode()->HasName(GBuffer("unicodeencoding")));
}

// --- the glyph tables against the data they were generated from ---

TEST_F(GUnicodeEncodingTest, GlyphListRowsAllFoundAgain) {
  // Pinning the row count makes generated tables that gain or lose rows fail here, before the
  // per-row checks.
  ASSERT_EQ(GGlyphTables::kGlyphRowCount, 4574u);
  for (const GGlyphTables::GlyphRow& row : GGlyphTables::kGlyphList) {
    ASSERT_EQ(std::strlen(row.name), row.length) << row.name;
    // Each row must round-trip: its name maps to its unit, and the unit's name list contains the
    // name.
    EXPECT_EQ(Hex(CodeOf(Unicode(), row.name)), Hex(UnitCode(row.unit))) << row.name;
    const std::vector<std::string> names = NamesOf(Unicode(), GCharCode(row.unit));
    EXPECT_NE(std::find(names.begin(), names.end(), row.name), names.end()) << row.name;
  }
}

// The 365 pairs are followed by an all-zero pair at index 365. No pair before it starts with zero,
// so a scan stopping at the first zero sees every pair.
TEST(GGlyphTables, FallbackPairsEndWithZeros) {
  ASSERT_EQ(GGlyphTables::kFallbackPairCount, 365u);
  for (std::size_t i = 0; i < GGlyphTables::kFallbackPairCount; ++i)
    EXPECT_NE(GGlyphTables::kFallbackPairs[i][0], 0) << i;
  EXPECT_EQ(GGlyphTables::kFallbackPairs[365][0], 0);
  EXPECT_EQ(GGlyphTables::kFallbackPairs[365][1], 0);
}

// Lines "name;HHHH[ HHHH...]" of a list file, comments skipped.
std::vector<std::pair<std::string, std::vector<u32>>> ReadList(const char* inPath) {
  std::vector<std::pair<std::string, std::vector<u32>>> rows;
  // If the file cannot be opened, getline fails at once and the list is empty. Callers take that
  // as the file not being installed.
  std::ifstream file(inPath);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    const std::size_t semicolon = line.find(';');
    std::istringstream values(line.substr(semicolon + 1));
    std::vector<u32> units;
    std::string hex;
    // Values are whitespace-separated hexadecimal units; std::stoul throws on a token that is not
    // hex.
    while (values >> hex)
      units.push_back(static_cast<u32>(std::stoul(hex, nullptr, 16)));
    rows.emplace_back(line.substr(0, semicolon), units);
  }
  return rows;
}

const char kAdobeGlyphList[] = "/usr/share/aglfn/glyphlist.txt";
const char kDingbatList[] = "/usr/share/aglfn/zapfdingbats.txt";

TEST_F(GUnicodeEncodingTest, EveryAdobeGlyphListNameOfOneUnitIsKnown) {
  const auto rows = ReadList(kAdobeGlyphList);
  if (rows.empty())
    GTEST_SKIP() << "the Adobe Glyph List (Debian package aglfn) is not installed";
  // Names listed for more than one unit resolve to the unit chosen here; every other one-unit name
  // must resolve to its listed unit. Names with several units are skipped, and the set counts
  // distinct one-unit names.
  const std::map<std::string, u32> choices = {
      {"Delta", 0x2206},        {"Omega", 0x2126},        {"Scedilla", 0x015E},       {"scedilla", 0x015F},
      {"Tcommaaccent", 0x0162}, {"tcommaaccent", 0x0163}, {"fraction", 0x2044},       {"hyphen", 0x002D},
      {"macron", 0x00AF},       {"mu", 0x00B5},           {"periodcentered", 0x00B7}, {"space", 0x0020}};
  std::set<std::string> singleUnitNames;
  for (const auto& [name, units] : rows) {
    if (units.size() != 1)
      continue;
    singleUnitNames.insert(name);
    const auto choice = choices.find(name);
    const u32 unit = choice != choices.end() ? choice->second : units[0];
    EXPECT_EQ(Hex(CodeOf(Unicode(), name.c_str())), Hex(UnitCode(unit))) << name;
  }
  EXPECT_EQ(singleUnitNames.size(), 4200u);
  for (const auto& [name, unit] : choices)
    EXPECT_EQ(Hex(CodeOf(Unicode(), name.c_str())), Hex(UnitCode(unit))) << name;
}

TEST_F(GUnicodeEncodingTest, DingbatsOutsidePrivateUseAreKnown) {
  const auto rows = ReadList(kDingbatList);
  if (rows.empty())
    GTEST_SKIP() << "the Zapf Dingbats list (Debian package aglfn) is not installed";
  // The bracket ornaments sat in the private use area in the list's first edition and have no pair.
  const std::vector<std::string> brackets = {"a85", "a86", "a87", "a88", "a89", "a90",  "a91",
                                             "a92", "a93", "a94", "a95", "a96", "a205", "a206"};
  std::size_t known = 0;
  for (const auto& [name, units] : rows) {
    ASSERT_EQ(units.size(), 1u) << name;
    const bool bracket = std::find(brackets.begin(), brackets.end(), name) != brackets.end();
    const GBuffer code = CodeOf(Unicode(), name.c_str());
    // Bracket ornaments and units in the private use area 0xE000 to 0xF8FF must have no code.
    // Every other dingbat maps to its unit and is the last of that unit's names.
    if (bracket || (units[0] >= 0xE000 && units[0] <= 0xF8FF)) {
      EXPECT_EQ(code.mLength, 0) << name;
      continue;
    }
    ++known;
    EXPECT_EQ(Hex(code), Hex(UnitCode(units[0]))) << name;
    EXPECT_EQ(NamesOf(Unicode(), GCharCode(static_cast<u16>(units[0]))).back(), name);
  }
  EXPECT_EQ(known, 187u);
}

TEST_F(GUnicodeEncodingTest, EveryCompatibilitySingletonFallsBack) {
  std::ifstream data("/usr/share/unicode/UnicodeData.txt");
  if (!data)
    GTEST_SKIP() << "UnicodeData.txt (Debian package unicode-data) is not installed";
  std::size_t count = 0;
  std::string line;
  while (std::getline(data, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, ';'))
      fields.push_back(field);
    // Field 5 holds the decomposition.
    const u32 code = static_cast<u32>(std::stoul(fields[0], nullptr, 16));
    std::istringstream decomposition(fields[5]);
    std::string tag, target, extra;
    decomposition >> tag >> target;
    // Only BMP code points whose decomposition is "<compat>" and exactly one code point are kept.
    // So 017F ("<compat> 0073") is tested, while 00A0 ("<noBreak> 0020") is not. A third token
    // means several code points.
    if (code > 0xFFFF || tag != "<compat>" || target.empty() || (decomposition >> extra))
      continue;
    ++count;
    GCharCode out;
    // Every kept singleton must have a fallback equal to its single decomposition code point.
    ASSERT_TRUE(static_cast<GUnicodeEncoding*>(Unicode())->GetFallbackChar(GCharCode(static_cast<u16>(code)), out))
        << fields[0];
    EXPECT_EQ(out.ToUInt32(), std::stoul(target, nullptr, 16)) << fields[0];
  }
  EXPECT_EQ(count, 363u);
}

}  // namespace
