// GPDFDocEncoding: the Latin glyphs at their PDFDoc codes and the PDFDoc code table.
#include "core/GPDFDocEncoding.h"

#include "GEncodingInstance.h"
#include "GSingleByteTables.h"

namespace {
GEncodingInstance sInstance;
}  // namespace

GPDFDocEncoding::GPDFDocEncoding() : GSimpleEncoding(GBorrowedText("PDFDocEncoding")) {
  // Reads only the first kPDFDocLatinRowCount rows, which leaves out the two trailing rows of
  // second codes used by the other encodings.
  for (std::size_t i = 0; i < GSingleByteTables::kPDFDocLatinRowCount; ++i) {
    const GSingleByteTables::LatinRow& row = GSingleByteTables::kLatin[i];
    if (row.pdfDoc != 0)
      AddMapping(row.pdfDoc, GBorrowedText(row.glyph));
  }
  // A code whose table entry is zero gets no Unicode value, so it decodes to the replacement
  // character.
  for (int code = 0; code < 256; ++code) {
    if (GSingleByteTables::kPDFDocToUnicode[code] != 0)
      AddMapping(static_cast<u8>(code), GSingleByteTables::kPDFDocToUnicode[code]);
  }
}

GPDFDocEncoding::~GPDFDocEncoding() = default;

GEncoding* GPDFDocEncoding::GetInstance() { return sInstance.Get(); }

void GPDFDocEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }
