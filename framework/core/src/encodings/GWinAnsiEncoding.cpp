// GWinAnsiEncoding: the bullet first, the Latin glyphs at their WinAnsi codes, bullets for the free codes,
// then the WinAnsi code table.
#include "core/GWinAnsiEncoding.h"

#include "GEncodingInstance.h"
#include "GSingleByteTables.h"

namespace {
GEncodingInstance sInstance;
}  // namespace

GWinAnsiEncoding::GWinAnsiEncoding() : GSimpleEncoding(GBorrowedText("WinAnsiEncoding")) {
  const GBuffer bullet = GBorrowedText("bullet");
  AddMapping(0x95, bullet, 0x2022);
  for (const GSingleByteTables::LatinRow& row : GSingleByteTables::kLatin) {
    if (row.winAnsi != 0)
      AddMapping(row.winAnsi, GBorrowedText(row.glyph));
  }
  for (int code = 0x21; code < 256; ++code) {
    if (!IsDefined(static_cast<u8>(code)))
      AddMapping(static_cast<u8>(code), bullet);
  }
  for (int code = 0; code < 256; ++code) {
    if (GSingleByteTables::kWinAnsiToUnicode[code] != 0)
      AddMapping(static_cast<u8>(code), GSingleByteTables::kWinAnsiToUnicode[code]);
  }
}

GWinAnsiEncoding::~GWinAnsiEncoding() = default;

GEncoding* GWinAnsiEncoding::GetInstance() { return sInstance.Get(); }

void GWinAnsiEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }
