// Fuzz target: bytes decoded by every encoding and written back, the guessing decoder and protected text. Bytes that
// decode exactly, written back exactly in any encoding, decode to the same text again (or the same glyphs, where the
// target knows a character only by its glyph name); a text's bytes in another encoding, when exact, give the same
// text.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GCharCode.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GPlatformEncoding.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {

// Whether inBack, read from inWritten in inTarget, is inText as glyphs: each character the same or one of the same
// glyph name. A character that the target has only under another value of its glyph name is written, exactly, as
// the code of that name, one byte for each character (U+2044 "fraction" in PDFDoc, whose code decodes to U+00F7).
bool SameGlyphs(const std::u16string& inText, const GBuffer& inWritten, const std::u16string& inBack,
                GEncoding* inTarget) {
  if (inBack.size() != inText.size() || static_cast<size_t>(inWritten.mLength) != inText.size())
    return false;
  for (size_t i = 0; i < inText.size(); ++i) {
    if (inBack[i] == inText[i])
      continue;
    GBuffer name;
    GBuffer written;
    if (!GUnicodeEncoding::GetInstance()->GetGlyphName(GCharCode(static_cast<u16>(inText[i])), name) ||
        !inTarget->GetGlyphName(GCharCode(inWritten.mData[i]), written) || name.IsEmpty() || !(name == written))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const uint8_t choice = input.Byte();
  const GBuffer bytes = input.Rest();
  GEncoding* const encodings[] = {GASCIIEncoding::GetInstance(),          GUTF8Encoding::GetInstance(),
                                  GUnicodeEncoding::GetInstance(),        GWinAnsiEncoding::GetInstance(),
                                  GMacRomanEncoding::GetInstance(),       GPDFDocEncoding::GetInstance(),
                                  GPlatformEncoding::GetSystemEncoding(), GPlatformEncoding::GetShiftJISEncoding()};
  constexpr int kCount = sizeof(encodings) / sizeof(encodings[0]);
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    GEncoding* from = encodings[choice % kCount];
    GEncoding* to = encodings[(choice / kCount) % kCount];
    GBuffer units;
    from->ConvertToUnicode(bytes, GUnicodeEncoding::GetInstance(), units);
    GBuffer converted;
    to->Convert(bytes, from, converted);

    GString text(bytes, from, (choice & 0x80) != 0);
    GBuffer back;
    text.GetBytes(back, to);
    GString lower = text;
    lower.ToLower();
    text.Find(GString("a"), 0);
    text.Mid(1, 3);

    // Decoded exactly, then written exactly in the other encoding: read in that encoding, the same text (of
    // whole UTF-16 units: an odd last byte is no character).
    if (GUnicodeEncoding::GetInstance()->Convert(bytes, from, units) == 1) {
      if (units.mLength % 2 != 0)
        units.SetLength(units.mLength - 1);
      GBuffer written;
      if (to->Convert(units, GUnicodeEncoding::GetInstance(), written) == 1) {
        // A NUL decodes from UTF-8 as lossy (it stays in the text).
        GBuffer again;
        const u32 result = GUnicodeEncoding::GetInstance()->Convert(written, to, again);
        fuzz::Require(result == 1 || (result == 2 && to == GUTF8Encoding::GetInstance() &&
                                      fuzz::Units(GString(units, GUnicodeEncoding::GetInstance(), true)).find(u'\0') !=
                                          std::u16string::npos),
                      "text written exactly decodes exactly");
        fuzz::Require(
            again == units || SameGlyphs(fuzz::Units(GString(units, GUnicodeEncoding::GetInstance(), true)), written,
                                         fuzz::Units(GString(again, GUnicodeEncoding::GetInstance(), true)), to),
            "text written exactly decodes to itself, or to the same glyphs");
      }
      fuzz::Require(GString::CanDecode(bytes, from), "bytes that decode exactly can be decoded");
      const GString decoded(bytes, from, true);
      fuzz::Require(fuzz::Units(decoded) == fuzz::Units(GString(units, GUnicodeEncoding::GetInstance(), true)),
                    "a text holds what its bytes decode to");
    }

    GString guessed;
    GStringUtilities::DecodeText(bytes, guessed, GArray<GEncoding*>());
    GStringUtilities::DecodeProtected(GString(bytes, GASCIIEncoding::GetInstance(), true));
  });
  return 0;
}
