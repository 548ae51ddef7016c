// GStandardEncoding: the Latin glyphs at their Standard codes, with the glyph list's Unicode values.
#include "core/GStandardEncoding.h"

#include "GEncodingInstance.h"
#include "GSingleByteTables.h"
#include "core/GUnicodeEncoding.h"

namespace {
GEncodingInstance sInstance;
}  // namespace

GStandardEncoding::GStandardEncoding() : GSimpleEncoding(GBorrowedText("StandardEncoding")) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  for (const GSingleByteTables::LatinRow& row : GSingleByteTables::kLatin) {
    // Rows whose Standard code is 0 have no place in this encoding and are skipped.
    if (row.standard == 0)
      continue;
    const GBuffer glyph = GBorrowedText(row.glyph);
    GCharCode code;
    // The glyph name is looked up in the Unicode glyph tables. Before InitGlyphTables has run, or
    // for a name the list lacks, the code comes back cleared.
    unicode->GetCharCode(glyph, code);
    AddMapping(row.standard, glyph, code, false);
  }
}

GStandardEncoding::~GStandardEncoding() = default;

void GStandardEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }
