// Tests of the localised string tables: registration rules, lookup orders and the current language.
#include "core/GStringTables.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GPlatformEncodingFactory.h"
#include "core/GStringID.h"
#include "localisation/GStringTablesFixture.h"
#include "testing/RowName.h"

namespace {

using GStringTablesTest = GStringTablesFixture;

// Reads one table alone through GetStringForLanguage and converts the result to UTF-8, so an id
// that table lacks compares as "".
std::string Lookup(const char* inLanguage, u32 inID) {
  return Utf8(GStringTables::GetStringForLanguage(GString(inLanguage), inID));
}

// RegisterStrings only adds an id the table does not hold yet, so the second row for 11 is dropped
// and "A" stays.
TEST_F(GStringTablesTest, BuiltInTextNeverReplacesOnePresent) {
  Register("enUS", 11, "A");
  Register("enUS", 11, "B");
  EXPECT_EQ(Lookup("enUS", 11), "A");

  // A text read from a string file replaces the built-in one, and a later built-in row keeps it.
  GStringTables::SetString(GStringTables::FindTable(GString("enUS")), 11, GString("F"), nullptr);
  Register("enUS", 11, "C");
  EXPECT_EQ(Lookup("enUS", 11), "F");
}

// kNextID gives a row the id after the previous row's id, and 0 for the first row: zero is 0, one
// is 1, the explicit 7 resets the count, and eight is 8; mCount of 4 shows one entry per row.
TEST_F(GStringTablesTest, NextIdMarkerCountsOnFromThePreviousRow) {
  const GStringTableItem rows[] = {{GStringTables::kNextID, "zero"},
                                   {GStringTables::kNextID, "one"},
                                   {7, "seven"},
                                   {GStringTables::kNextID, "eight"}};
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", rows, 4, false);
  EXPECT_EQ(Lookup("enUS", 0), "zero");
  EXPECT_EQ(Lookup("enUS", 1), "one");
  EXPECT_EQ(Lookup("enUS", 7), "seven");
  EXPECT_EQ(Lookup("enUS", 8), "eight");
  EXPECT_EQ(GStringTables::FindTable(GString("enUS"))->mCount, 4);
}

// Counts of 0 and -1 both register no row, yet the frFR table exists afterwards with mCount 0, so
// FindTable returns non-null.
TEST_F(GStringTablesTest, CountBelowOneAddsNoTextButMakesTheTable) {
  const GStringTableItem row{5, "x"};
  GStringTables::RegisterStrings(GBuffer("frFR"), "WinAnsiEncoding", &row, 0, false);
  GStringTables::RegisterStrings(GBuffer("frFR"), "WinAnsiEncoding", &row, -1, false);
  GStringTable* table = GStringTables::FindTable(GString("frFR"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->mCount, 0);
}

// One registration case: mText is the raw row text, mHex selects hex decoding, and mStored is the
// exact bytes expected in the table afterwards.
struct RowCase {
  const char* mName;
  const char* mText;
  bool mHex;
  std::string mStored;
};

class GStringTablesRowTest : public GStringTablesFixture, public ::testing::WithParamInterface<RowCase> {};

// Compares the stored buffer byte for byte instead of going through Utf8, so newline conversion is
// seen directly; GetString(42) finds the row because English is current after Initialize.
TEST_P(GStringTablesRowTest, StoresTheRowsBytes) {
  const RowCase& c = GetParam();
  const GStringTableItem row{42, c.mText};
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", &row, 1, c.mHex);
  const GBuffer& stored = GStringTables::GetString(42).GetBuffer();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.mData), stored.mLength), c.mStored);
}

// With CR as the platform newline, plain text turns each LF and each CRLF into one CR, so LF LF
// gives two CRs, CRLF gives one, and LF CR gives two. Hex text is decoded pair by pair, a decoded
// LF byte is kept as LF, and only the escaped n becomes CR.
const RowCase kRowCases[] = {
    {"TwoLineFeedsBecomeTwoCRs", "a\n\nb", false, "a\r\rb"},
    {"CRLFBecomesOneCR", "a\r\nb", false, "a\rb"},
    {"LFCRBecomesTwoCRs", "a\n\rb", false, "a\r\rb"},
    {"CRStays", "a\rb", false, "a\rb"},
    {"HexIsDecoded", "616263", true, "abc"},
    {"HexLineFeedIsKept", "610A62", true, "a\nb"},
    {"HexEscapedNBecomesCR", "615C6E62", true, "a\rb"},
    {"EmptyText", "", false, ""},
};

// Each entry of kRowCases runs as its own test instance.
INSTANTIATE_TEST_SUITE_P(Rows, GStringTablesRowTest, ::testing::ValuesIn(kRowCases), testsupport::RowName());

// The row bytes are read in the encoding named at registration, and Lookup converts to UTF-8, so
// one MacRoman byte comes back as two bytes.
TEST_F(GStringTablesTest, TextIsReadInTheRegisteredEncoding) {
  const GStringTableItem row{3, "caf\x8E"};  // 0x8E is e acute in MacRoman
  GStringTables::RegisterStrings(GBuffer("enUS"), "MacRomanEncoding", &row, 1, false);
  EXPECT_EQ(Lookup("enUS", 3), "caf\xC3\xA9");
}

// The entry records the encoding found for the registered name; the hyphenated UTF-8 name is not
// recognised, so the deDE entry holds null, yet its text "a" still reads back.
TEST_F(GStringTablesTest, EntryKeepsTheEncodingOrNullForAnUnknownName) {
  const GStringTableItem row{1, "a"};
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", &row, 1, false);
  GStringTables::RegisterStrings(GBuffer("deDE"), "UTF-8Encoding", &row, 1, false);
  GStringTable* enUS = GStringTables::FindTable(GString("enUS"));
  GStringTable* deDE = GStringTables::FindTable(GString("deDE"));
  // Find must return a non-negative value before slot is used with ValueAt.
  i32 slot;
  ASSERT_GE(enUS->Find(1, slot), 0);
  EXPECT_EQ(enUS->ValueAt(slot).mEncoding, GWinAnsiEncoding::GetInstance());
  ASSERT_GE(deDE->Find(1, slot), 0);
  EXPECT_EQ(deDE->ValueAt(slot).mEncoding, nullptr);
  EXPECT_EQ(Lookup("deDE", 1), "a");
}

// mExpected is a function so GetInstance runs inside the test, after the fixture's SetUp has
// installed the encodings; a null function means the name must match nothing.
struct EncodingNameCase {
  const char* mName;
  const char* mEncodingName;
  GEncoding* (*mExpected)();
};

class GStringTablesEncodingNameTest : public GStringTablesFixture,
                                      public ::testing::WithParamInterface<EncodingNameCase> {};

TEST_P(GStringTablesEncodingNameTest, FindsOnlyTheExactNames) {
  const EncodingNameCase& c = GetParam();
  // The assertion keeps a listed encoding from being null, which would let the comparison pass
  // against a failed lookup.
  GEncoding* expected = c.mExpected != nullptr ? c.mExpected() : nullptr;
  if (c.mExpected != nullptr) {
    ASSERT_NE(expected, nullptr);
  }
  EXPECT_EQ(GStringTables::GetEncodingByName(GBuffer(c.mEncodingName)), expected);
}

// Matching is exact and case-sensitive: the hyphenated UTF-8 name, lower case, a bare prefix and
// the empty name all give null, and ASCIIEncoding is not one of the table encodings.
const EncodingNameCase kEncodingNameCases[] = {
    {"WinAnsi", "WinAnsiEncoding", [] { return GWinAnsiEncoding::GetInstance(); }},
    {"MacRoman", "MacRomanEncoding", [] { return GMacRomanEncoding::GetInstance(); }},
    {"Unicode", "UnicodeEncoding", [] { return GUnicodeEncoding::GetInstance(); }},
    {"UTF8", "UTF8Encoding", [] { return GUTF8Encoding::GetInstance(); }},
    {"UTF8WithHyphen", "UTF-8Encoding", nullptr},
    {"OtherCase", "winansiencoding", nullptr},
    {"ASCIIIsNotATableEncoding", "ASCIIEncoding", nullptr},
    {"Prefix", "WinAnsi", nullptr},
    {"Empty", "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Names, GStringTablesEncodingNameTest, ::testing::ValuesIn(kEncodingNameCases),
                         testsupport::RowName());

// A platform factory whose Shift-JIS encoding is a stand-in object.
class GFakePlatformEncodingFactory : public GPlatformEncodingFactory {
public:
  // Answers only the Shift-JIS request; the system and CP932 encodings come back null.
  explicit GFakePlatformEncodingFactory(GEncoding* inShiftJIS) : mShiftJIS(inShiftJIS) {}
  GEncoding* GetSystemEncoding() override { return nullptr; }
  GEncoding* GetShiftJISEncoding() override { return mShiftJIS; }
  GEncoding* GetCP932Encoding() override { return nullptr; }

private:
  GEncoding* mShiftJIS;
};

// With no platform factory the Shift-JIS name resolves to null; once a factory is installed the
// lookup returns that factory's GetShiftJISEncoding object unchanged, shown here with the MacRoman
// instance.
TEST_F(GStringTablesTest, ShiftJISNameGivesThePlatformsShiftJISEncoding) {
  EXPECT_EQ(GStringTables::GetEncodingByName(GBuffer("ShiftJISEncoding")), nullptr);
  GPlatformEncodingFactory::SetInstance(new GFakePlatformEncodingFactory(GMacRomanEncoding::GetInstance()));
  EXPECT_EQ(GStringTables::GetEncodingByName(GBuffer("ShiftJISEncoding")), GMacRomanEncoding::GetInstance());
  // Clears the factory so later tests again run without one.
  GPlatformEncodingFactory::SetInstance(nullptr);
}

// One id in three tables, and ids only in some of them, read through every lookup order.
class GStringTablesLookupTest : public GStringTablesFixture {
protected:
  // Neutral is found with FindTable before any registration, so Initialize has made it. Layout: id
  // 5 is in all three tables, 9 only in Neutral, 6 only in enUS and 7 only in frFR.
  void SetUp() override {
    GStringTablesFixture::SetUp();
    GStringTable* neutral = GStringTables::FindTable(GString("Neutral"));
    GStringTables::AddStringIfAbsent(neutral, 5, GString("N5"), nullptr);
    GStringTables::AddStringIfAbsent(neutral, 9, GString("N9"), nullptr);
    Register("enUS", 5, "E5");
    Register("enUS", 6, "E6");
    Register("frFR", 5, "F5");
    Register("frFR", 7, "F7");
  }
};

// With frFR current, 5 comes from Neutral although both languages have it, 7 comes from frFR, 6
// falls through to enUS, and 8 is found nowhere, so GetString returns a reference to
// GString::kEmpty itself.
TEST_F(GStringTablesLookupTest, GetStringTriesNeutralThenCurrentThenEnglish) {
  ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString("frFR")));
  EXPECT_EQ(Utf8(GStringTables::GetString(5)), "N5");
  EXPECT_EQ(Utf8(GStringTables::GetString(7)), "F7");
  EXPECT_EQ(Utf8(GStringTables::GetString(6)), "E6");
  EXPECT_EQ(&GStringTables::GetString(8), &GString::kEmpty);

  // LookupString fills out on success and empties it on failure instead of leaving "stale".
  GString out("stale");
  EXPECT_TRUE(GStringTables::LookupString(6, out));
  EXPECT_EQ(Utf8(out), "E6");
  EXPECT_FALSE(GStringTables::LookupString(8, out));
  EXPECT_TRUE(out.IsEmpty());
}

// Lookups for a named language never fall back. frFR lacks 6, an unknown language finds nothing,
// and enUS lacks 9 although Neutral has it. out is emptied on each failure.
TEST_F(GStringTablesLookupTest, LanguageLookupsUseOneTableAlone) {
  GString out("stale");
  EXPECT_TRUE(GStringTables::LookupStringForLanguage(GString("frFR"), 5, out));
  EXPECT_EQ(Utf8(out), "F5");
  EXPECT_FALSE(GStringTables::LookupStringForLanguage(GString("frFR"), 6, out));
  EXPECT_TRUE(out.IsEmpty());
  out = GString("stale");
  EXPECT_FALSE(GStringTables::LookupStringForLanguage(GString("xxXX"), 5, out));
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(&GStringTables::GetStringForLanguage(GString("enUS"), 9), &GString::kEmpty);
  EXPECT_EQ(Lookup("Neutral", 9), "N9");
}

// GetString consults Neutral first, but GStringID::ToString does not: 5 gives enUS's E5 and 9
// gives "" until Neutral itself becomes current.
TEST_F(GStringTablesLookupTest, StringIDsSkipTheNeutralTable) {
  EXPECT_EQ(Utf8(GStringTables::GetString(5)), "N5");
  EXPECT_EQ(Utf8(GStringID(5).ToString()), "E5");
  EXPECT_EQ(Utf8(GStringID(9).ToString()), "");
  ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString("Neutral")));
  EXPECT_EQ(Utf8(GStringID(9).ToString()), "N9");
}

TEST_F(GStringTablesLookupTest, SetCurrentLanguageFallsBackToEnglish) {
  GString current;
  ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString("frFR")));
  GStringTables::GetCurrentLanguage(current);
  EXPECT_EQ(Utf8(current), "frFR");

  // A language without a table is not kept, and neither is the previous one: English becomes current.
  EXPECT_FALSE(GStringTables::SetCurrentLanguage(GString("xxXX")));
  GStringTables::GetCurrentLanguage(current);
  EXPECT_EQ(Utf8(current), "enUS");
  // With English current, 7, which only frFR holds, is no longer found.
  EXPECT_EQ(Utf8(GStringTables::GetString(7)), "");
  EXPECT_FALSE(GStringTables::SetCurrentLanguage(GString("xxXX")));

  // Names compare case-sensitively.
  EXPECT_FALSE(GStringTables::SetCurrentLanguage(GString("frfr")));
  // Only the exact-case name is accepted.
  EXPECT_TRUE(GStringTables::SetCurrentLanguage(GString("enUS")));
}

// After Terminate and Initialize no row and no deDE table are left, and the current language is
// English again.
TEST_F(GStringTablesTest, TerminateForgetsEveryTable) {
  Register("enUS", 1, "one");
  Register("deDE", 1, "eins");
  ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString("deDE")));
  GStringTables::Terminate();
  GStringTables::Initialize();
  GString current;
  GStringTables::GetCurrentLanguage(current);
  EXPECT_EQ(Utf8(current), "enUS");
  EXPECT_EQ(Lookup("enUS", 1), "");
  EXPECT_EQ(GStringTables::FindTable(GString("deDE")), nullptr);
}

// Without the fixture the tables are never started, so the registration is not seen by any lookup:
// LookupString fails, GetString gives kEmpty and FindTable gives null.
TEST(GStringTablesStopped, LookupsBeforeStartFindNothing) {
  const GStringTableItem row{1, "x"};
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", &row, 1, false);
  GString out;
  EXPECT_FALSE(GStringTables::LookupString(1, out));
  EXPECT_EQ(&GStringTables::GetString(1), &GString::kEmpty);
  EXPECT_EQ(GStringTables::FindTable(GString::kEmpty), nullptr);
}

}  // namespace
