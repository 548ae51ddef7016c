// GMacRomanEncoding: the Latin glyphs at their MacRoman codes and the MacRoman code table.
#include "core/GMacRomanEncoding.h"

#include "GEncodingInstance.h"
#include "GSingleByteTables.h"

namespace {
GEncodingInstance sInstance;
}  // namespace

GMacRomanEncoding::GMacRomanEncoding() : GSimpleEncoding(GBorrowedText("MacRomanEncoding")) {
  // Glyph names are added first, then Unicode values from the code table, and a zero in either
  // table means no entry. For a name listed twice, such as "space", AddMapping keeps the first
  // code for name lookups, while both codes keep the name.
  for (const GSingleByteTables::LatinRow& row : GSingleByteTables::kLatin) {
    if (row.macRoman != 0)
      AddMapping(row.macRoman, GBorrowedText(row.glyph));
  }
  for (int code = 0; code < 256; ++code) {
    if (GSingleByteTables::kMacRomanToUnicode[code] != 0)
      AddMapping(static_cast<u8>(code), GSingleByteTables::kMacRomanToUnicode[code]);
  }
}

GMacRomanEncoding::~GMacRomanEncoding() = default;

GEncoding* GMacRomanEncoding::GetInstance() { return sInstance.Get(); }

void GMacRomanEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }
