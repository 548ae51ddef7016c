// Data of the Unicode encoding's glyph tables: the glyph list and the fallback pairs (generated into
// GGlyphTables.cpp by tools/glyphs/generate.py).
#pragma once

#include <cstddef>

#include "core/GTypes.h"

namespace GGlyphTables {

// One glyph name with its UTF-16 unit; length is the number of bytes of the name.
struct GlyphRow {
  u16 unit;
  u8 length;
  const char* name;
};

// The Adobe Glyph List names that stand for one unit, in byte order of the names, then one pair of rows per
// Zapf Dingbats glyph: its Unicode character name, then its dingbat name ("a1"), both with the same unit.
constexpr std::size_t kAdobeRowCount = 4200;
constexpr std::size_t kDingbatPairCount = 187;
constexpr std::size_t kGlyphRowCount = kAdobeRowCount + 2 * kDingbatPairCount;
extern const GlyphRow kGlyphList[kGlyphRowCount];

// Pairs (character, fallback character) in code order, followed by a pair of zeros.
constexpr std::size_t kFallbackPairCount = 365;
extern const u16 kFallbackPairs[kFallbackPairCount + 1][2];

}  // namespace GGlyphTables
