// Fuzz target: bytes decoded by every encoding and written back, the guessing decoder and protected text.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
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

    GString guessed;
    GStringUtilities::DecodeText(bytes, guessed, GArray<GEncoding*>());
    GStringUtilities::DecodeProtected(GString(bytes, GASCIIEncoding::GetInstance(), true));
  });
  return 0;
}
