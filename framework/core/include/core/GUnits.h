// GUnits: the measurement units, the current unit and lengths shown in it.
#pragma once

#include "core/GString.h"
#include "core/GTypes.h"

// A unit number: the row of the unit table (0 point, 1 pica, 2 inch, 3 centimetre, 4 millimetre, 5 metre,
// 6 foot). A number outside the table stands for point.
using GUnit = u32;

// Lengths are held in points (1/72 inch); the unit only decides how a length is shown and how typed text is
// read. The current unit lives in the preferences ("General"/"UnitV3", its abbreviation) and is not cached.
// Main thread only: the preferences registry takes no lock.
namespace GUnits {

constexpr GUnit kPoint = 0;
constexpr GUnit kPica = 1;
constexpr GUnit kInch = 2;
constexpr GUnit kCentimeter = 3;
constexpr GUnit kMillimeter = 4;
constexpr GUnit kMeter = 5;
constexpr GUnit kFoot = 6;
constexpr GUnit kUnitCount = 7;

// The unit's abbreviation ("pt", "p", "in", "cm", "mm", "m", "ft") in the ASCII encoding.
GString GetUnitAbbreviation(GUnit inUnit);
// Points per unit.
double GetUnitFactor(GUnit inUnit);
// The unit whose abbreviation equals inText's ASCII bytes exactly (case-sensitive, no trimming); point when
// none does.
GUnit ParseUnit(const GString& inText);
// The unit of "General"/"UnitV3"; without it, of "General"/"Unit"; without either, the number held by
// "General"/"2"; point when none is set or the value names no unit.
GUnit GetCurrentUnit();
// Points per unit of the current unit.
double GetCurrentUnitFactor();
// Stores inUnit's abbreviation under "General"/"UnitV3" at the default level (-3) and sends the
// unit-changed signal, also when the unit did not change.
void SetCurrentUnit(GUnit inUnit);
// inPoints in the current unit with at most inDecimals fraction digits (one more in every unit but point and
// millimetre), trailing zeros dropped, then a space and the unit's abbreviation, in ASCII; replaces outText.
void FormatLength(GString& outText, u32 inDecimals, double inPoints);
GString FormatLength(u32 inDecimals, double inPoints);
// The most fraction digits that FormatLength shows for inDecimals when inUnit is the current unit.
u32 GetShownDecimals(GUnit inUnit, u32 inDecimals);
// Registers the English unit names and abbreviations (1300-1306, 1325, 1400-1406, 1425, 1500-1506, 1525).
void RegisterStrings();

}  // namespace GUnits
