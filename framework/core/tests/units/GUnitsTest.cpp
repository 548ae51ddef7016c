/*
 * Checks the unit table of GUnits (abbreviations, points-per-unit factors, parsing and length
 * formatting), how the current unit is chosen from the keys of the "General" preferences, and what
 * setting it writes and signals. The table-driven suites take one row per unit or per key
 * combination. SetCurrentUnit changes state that the later checks read: FormatLength and
 * GStringID's length arguments follow the unit current when they are formatted.
 */
#include "core/GUnits.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GFramework.h"
#include "core/GPrefs.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "startup/FrameworkTestSupport.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using testsupport::Utf8;

// The preference section that holds the unit keys.
const GBuffer kGeneral("General");

// One unit: its table row and 72 pt (2 decimals) and 36 pt (0 decimals) shown in it.
struct UnitCase {
  const char* name;
  GUnit unit;
  const char* abbreviation;
  double factor;
  const char* points72;
  const char* points36;
};

// factor is points per unit. 72 pt in centimetres is 72 / 28.346... = 2.54 cm, and in feet it is
// 72 / 864 = 0.0833..., shown as "0.083 ft".
const UnitCase kUnitCases[] = {
    {"Point", GUnits::kPoint, "pt", 1.0, "72 pt", "36 pt"},
    {"Pica", GUnits::kPica, "p", 12.0, "6 p", "3 p"},
    {"Inch", GUnits::kInch, "in", 72.0, "1 in", "0.5 in"},
    {"Centimeter", GUnits::kCentimeter, "cm", 28.346456692913385, "2.54 cm", "1.3 cm"},
    {"Millimeter", GUnits::kMillimeter, "mm", 2.834645669291339, "25.4 mm", "13 mm"},
    {"Meter", GUnits::kMeter, "m", 2834.645669291339, "0.025 m", "0 m"},
    {"Foot", GUnits::kFoot, "ft", 864.0, "0.083 ft", "0 ft"},
};

class GUnitsTable : public framework_test::Running<::testing::TestWithParam<UnitCase>> {};

TEST_P(GUnitsTable, RowAbbreviationAndLengths) {
  const UnitCase& c = GetParam();
  EXPECT_EQ(Utf8(GUnits::GetUnitAbbreviation(c.unit)), c.abbreviation);
  EXPECT_EQ(GUnits::GetUnitFactor(c.unit), c.factor);
  EXPECT_EQ(GUnits::ParseUnit(GString(c.abbreviation)), c.unit);

  GUnits::SetCurrentUnit(c.unit);
  EXPECT_EQ(GUnits::GetCurrentUnit(), c.unit);
  EXPECT_EQ(GUnits::GetCurrentUnitFactor(), c.factor);
  EXPECT_EQ(Utf8(GUnits::FormatLength(2, 72.0)), c.points72);
  // The text starts filled, so the check also shows that this overload replaces the contents
  // instead of appending.
  GString text("left over");
  GUnits::FormatLength(text, 0, 36.0);
  EXPECT_EQ(Utf8(text), c.points36);
}

INSTANTIATE_TEST_SUITE_P(Units, GUnitsTable, ::testing::ValuesIn(kUnitCases), testsupport::RowName());

// The keys present in "General" and the current unit they give.
struct CurrentCase {
  const char* name;
  const char* unitV3;  // null: the key is absent
  const char* unit;
  const char* number;
  GUnit expected;
};

// UnitV3 is read before Unit, and Unit before the number key "2", where "4" gives millimetres. A
// UnitV3 that is no exact abbreviation still gives points rather than falling back to Unit
// (LongNameIsNoUnit). Points also result from a number past the table, a negative number, or no
// key at all.
const CurrentCase kCurrentCases[] = {
    {"NewerKeyWins", "cm", "in", nullptr, GUnits::kCentimeter},
    {"OlderKeyWhenNewerMissing", nullptr, "in", "4", GUnits::kInch},
    {"NumberWhenBothMissing", nullptr, nullptr, "4", GUnits::kMillimeter},
    {"NumberPastTheTable", nullptr, nullptr, "7", GUnits::kPoint},
    {"NegativeNumber", nullptr, nullptr, "-1", GUnits::kPoint},
    {"NoKeys", nullptr, nullptr, nullptr, GUnits::kPoint},
    {"LongNameIsNoUnit", "inch", "cm", nullptr, GUnits::kPoint},
    {"UpperCaseIsNoUnit", "IN", nullptr, nullptr, GUnits::kPoint},
    {"BlankIsNotTrimmed", " mm", nullptr, nullptr, GUnits::kPoint},
};

class GUnitsCurrent : public framework_test::Running<::testing::TestWithParam<CurrentCase>> {};

TEST_P(GUnitsCurrent, FromPreferences) {
  const CurrentCase& c = GetParam();
  // The keys are spread over two levels: the registry's reads see them all.
  GPrefs::RegisterModule(5, new GPrefMemoryModule, true);
  if (c.unitV3 != nullptr)
    GPrefs::SetString(5, kGeneral, GBuffer("UnitV3"), GString(c.unitV3));
  if (c.unit != nullptr)
    GPrefs::SetString(GPrefs::kDefaultLevel, kGeneral, GBuffer("Unit"), GString(c.unit));
  if (c.number != nullptr)
    GPrefs::SetString(GPrefs::kDefaultLevel, kGeneral, GBuffer("2"), GString(c.number));
  EXPECT_EQ(GUnits::GetCurrentUnit(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, GUnitsCurrent, ::testing::ValuesIn(kCurrentCases), testsupport::RowName());

class GUnitsTest : public framework_test::Running<::testing::Test> {};

// The callback reads the current unit while the signal runs, so seen shows that the unit was
// stored first. Setting the same unit again still signals.
TEST_F(GUnitsTest, SetWritesTheAbbreviationAndSignalsOncePerCall) {
  GUnit seen = GUnits::kPoint;
  framework_test::SignalCounter counter(GFramework::kUnitChangedSignalID, [&] { seen = GUnits::GetCurrentUnit(); });
  GUnits::SetCurrentUnit(GUnits::kMillimeter);
  EXPECT_EQ(counter.mCount, 1);
  EXPECT_EQ(seen, GUnits::kMillimeter);  // stored before the signal goes out
  EXPECT_EQ(Utf8(GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kGeneral, GBuffer("UnitV3"))), "mm");

  GUnits::SetCurrentUnit(GUnits::kMillimeter);
  EXPECT_EQ(counter.mCount, 2);
}

// Unit numbers at or past kUnitCount fall back to point for the abbreviation and the factor.
// Setting 42 writes "pt" over the earlier "in".
TEST_F(GUnitsTest, NumberPastTheTableIsPoint) {
  EXPECT_EQ(Utf8(GUnits::GetUnitAbbreviation(GUnits::kUnitCount)), "pt");
  EXPECT_EQ(GUnits::GetUnitFactor(0xFFFFFFFF), 1.0);
  GUnits::SetCurrentUnit(GUnits::kInch);
  GUnits::SetCurrentUnit(42);
  EXPECT_EQ(Utf8(GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kGeneral, GBuffer("UnitV3"))), "pt");
  EXPECT_EQ(GUnits::GetCurrentUnit(), GUnits::kPoint);
}

// The length stays in points until ToString: 10 pt is 10 / 2.8346 = 3.5278 mm and 10 / 72 =
// 0.13889 in. The copy made before either change follows the unit just the same.
TEST_F(GUnitsTest, LengthArgumentFollowsTheUnitWhenResolved) {
  GStringID id(GString("Gap: %1"));
  id.AddLengthArg(10.0);
  const GStringID copy(id);
  GUnits::SetCurrentUnit(GUnits::kMillimeter);
  EXPECT_EQ(Utf8(id.ToString()), "Gap: 3.5278 mm");  // 4 decimals
  GUnits::SetCurrentUnit(GUnits::kInch);
  EXPECT_EQ(Utf8(copy.ToString()), "Gap: 0.13889 in");  // one more outside point and millimetre
}

// Nothing is registered in the test itself, so these ids must already be in the English tables
// after startup.
TEST_F(GUnitsTest, EnglishNamesAreRegisteredAtStart) {
  EXPECT_EQ(Utf8(GStringTables::GetStringForLanguage(GString("enUS"), 1303)), "Centimeters");
  EXPECT_EQ(Utf8(GStringTables::GetStringForLanguage(GString("enUS"), 1406)), "Foot");
  EXPECT_EQ(Utf8(GStringTables::GetStringForLanguage(GString("enUS"), 1525)), "ppi");
}

}  // namespace
