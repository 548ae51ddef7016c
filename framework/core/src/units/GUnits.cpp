// The unit table, the current unit in the preferences and lengths formatted in it.
#include "core/GUnits.h"

#include <cstring>

#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GFramework.h"
#include "core/GPrefs.h"
#include "core/GStringTables.h"

namespace {

// One row per unit: the abbreviation that is stored and shown, and the number of points in one
// unit.
struct UnitRow {
  const char* mAbbreviation;
  double mPointsPerUnit;
};

// In unit-number order. 72 points per inch, 12 points per pica, 25.4 millimetres per inch, 12 inches per foot.
constexpr UnitRow kUnits[GUnits::kUnitCount] = {
    {"pt", 1.0},
    {"p", 12.0},
    {"in", 72.0},
    {"cm", 28.346456692913385},
    {"mm", 2.834645669291339},
    {"m", 2834.645669291339},
    {"ft", 864.0},
};

// A unit number at or above kUnitCount falls back to the points row.
const UnitRow& RowOf(GUnit inUnit) { return kUnits[inUnit < GUnits::kUnitCount ? inUnit : GUnits::kPoint]; }

// These are three generations of the unit preference, read newest first by GetCurrentUnit.
const GBuffer kGeneralSection("General");
const GBuffer kUnitKey("UnitV3");
const GBuffer kOldUnitKey("Unit");
const GBuffer kUnitNumberKey("2");

// Each id's last two digits are the unit number: 13xx are plural names, 14xx are singular names
// and 15xx are abbreviations. The 25 entries are a pixel-density unit outside kUnits.
const GStringTableItem kTexts[] = {
    {1300, "Points"},      {1301, "Picas"},  {1302, "Inches"}, {1303, "Centimeters"},
    {1304, "Millimeters"}, {1305, "Meters"}, {1306, "Feet"},   {1325, "Pixels per inch"},
    {1400, "Point"},       {1401, "Pica"},   {1402, "Inch"},   {1403, "Centimeter"},
    {1404, "Millimeter"},  {1405, "Meter"},  {1406, "Foot"},   {1425, "Pixel per inch"},
    {1500, "pt"},          {1501, "p"},      {1502, "in"},     {1503, "cm"},
    {1504, "mm"},          {1505, "m"},      {1506, "ft"},     {1525, "ppi"},
};

}  // namespace

GString GUnits::GetUnitAbbreviation(GUnit inUnit) { return GString(RowOf(inUnit).mAbbreviation); }

double GUnits::GetUnitFactor(GUnit inUnit) { return RowOf(inUnit).mPointsPerUnit; }

// The match is an exact, case-sensitive byte comparison against the abbreviations, so "cm" gives
// unit 3. Empty or unknown text gives kPoint.
GUnit GUnits::ParseUnit(const GString& inText) {
  GBuffer bytes;
  inText.GetBytes(bytes, GASCIIEncoding::GetInstance());
  // A negative length is treated as 0, so it can match no abbreviation.
  const size_t length = bytes.mLength > 0 ? static_cast<size_t>(bytes.mLength) : 0;
  for (GUnit unit = 0; unit < kUnitCount; ++unit) {
    const char* abbreviation = kUnits[unit].mAbbreviation;
    if (std::strlen(abbreviation) == length && std::memcmp(abbreviation, bytes.mData, length) == 0)
      return unit;
  }
  return kPoint;
}

// The newest key wins when it is present, even if an older key holds a different unit.
GUnit GUnits::GetCurrentUnit() {
  if (GPrefs::HasKey(kGeneralSection, kUnitKey))
    return ParseUnit(GPrefs::GetString(kGeneralSection, kUnitKey));
  if (GPrefs::HasKey(kGeneralSection, kOldUnitKey))
    return ParseUnit(GPrefs::GetString(kGeneralSection, kOldUnitKey));
  // The oldest form: the unit number itself; a number outside the table names no unit.
  const u32 number = static_cast<u32>(GPrefs::GetInt(kGeneralSection, kUnitNumberKey));
  // A negative stored number becomes a huge u32 after the cast, so it also falls back to kPoint,
  // as a stored 9 does.
  return number < kUnitCount ? number : kPoint;
}

double GUnits::GetCurrentUnitFactor() { return GetUnitFactor(GetCurrentUnit()); }

void GUnits::SetCurrentUnit(GUnit inUnit) {
  // Only the newest key is written. Since GetCurrentUnit reads that key first, older keys left
  // behind no longer matter.
  GPrefs::SetString(GPrefs::kDefaultLevel, kGeneralSection, kUnitKey, GetUnitAbbreviation(inUnit));
  // Listeners are told after the preference is stored, so they read the new unit.
  GFramework::SendUnitChanged();
}

void GUnits::FormatLength(GString& outText, u32 inDecimals, double inPoints) {
  const GUnit unit = GetCurrentUnit();
  // GetCurrentUnit only returns numbers below kUnitCount, so indexing the table directly stays in
  // range.
  const UnitRow& row = kUnits[unit];
  GBuffer text;
  // With the current unit in inches, 72 points and 4 decimals give the value 1 with 5 decimals,
  // followed by " in".
  text.SetDouble(inPoints / row.mPointsPerUnit, GetShownDecimals(unit, inDecimals));
  text.AppendByte(' ');
  text.Append(row.mAbbreviation, static_cast<i32>(std::strlen(row.mAbbreviation)));
  outText.Set(text, GASCIIEncoding::GetInstance(), true);
}

u32 GUnits::GetShownDecimals(GUnit inUnit, u32 inDecimals) {
  const GUnit unit = inUnit < kUnitCount ? inUnit : kPoint;
  // Points and millimetres show inDecimals places, and every other unit shows one more.
  return unit == kPoint || unit == kMillimeter ? inDecimals : inDecimals + 1;
}

GString GUnits::FormatLength(u32 inDecimals, double inPoints) {
  GString text;
  FormatLength(text, inDecimals, inPoints);
  return text;
}

void GUnits::RegisterStrings() {
  // The texts are registered for enUS in WinAnsiEncoding, as the date strings are.
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, sizeof(kTexts) / sizeof(kTexts[0]), false);
}
