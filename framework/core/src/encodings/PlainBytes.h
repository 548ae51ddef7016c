// PlainBytes: whether the bytes of a text in one of the framework's ASCII-compatible encodings stand for the
// characters of their own value, so that its UTF-16 form is its bytes widened.
#pragma once

#include "core/GASCIIEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GWinAnsiEncoding.h"

namespace PlainBytes {

// True when each of the inCount bytes at inBytes decodes in inEncoding exactly to the UTF-16 unit of its own
// value: ASCII's 7 to 127, UTF-8's 1 to 127, and the codes of the MacRoman, WinAnsi and PDFDoc tables that
// decode to themselves. False for any other encoding (nothing is assumed of it) and for no bytes.
inline bool StandForThemselves(GEncoding* inEncoding, const u8* inBytes, i32 inCount) {
  if (inEncoding == nullptr || inCount <= 0)
    return false;
  u32 low = 1;
  if (inEncoding == GASCIIEncoding::GetInstance()) {
    low = 7;
  } else if (inEncoding != GUTF8Encoding::GetInstance()) {
    if (inEncoding != GMacRomanEncoding::GetInstance() && inEncoding != GWinAnsiEncoding::GetInstance() &&
        inEncoding != GPDFDocEncoding::GetInstance())
      return false;
    const auto* table = static_cast<const GSimpleEncoding*>(inEncoding);
    for (i32 i = 0; i < inCount; ++i) {
      if (!table->DecodesToItself(inBytes[i]))
        return false;
    }
    return true;
  }
  bool plain = true;
  for (i32 i = 0; i < inCount; ++i)
    plain &= inBytes[i] >= low && inBytes[i] <= 127;
  return plain;
}

}  // namespace PlainBytes
