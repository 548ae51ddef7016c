// GEncoding: the two-step conversions through UTF-16 and the defaults of the interface.
#include "core/GEncoding.h"

#include <cstring>

#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GUnicodeEncoding.h"

GEncoding::~GEncoding() = default;

// The default route into another encoding. This encoding decodes the text to UTF-16, then the
// Unicode encoding runs the same named step on it. A failed decode stops there; otherwise the
// flags of both steps are ORed, so a lossy decode stays lossy even when the second step is exact.
u32 GEncoding::ConvertThroughUnicode(u32 (GEncoding::*inStep)(const GBuffer&, GEncoding*, GBuffer&),
                                     const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  GBuffer utf16;
  const u32 decoded = ConvertToUnicode(inSource, unicode, utf16);
  if (decoded & kFailed)
    return kFailed;
  return decoded | (unicode->*inStep)(utf16, inTarget, outTarget);
}

u32 GEncoding::ConvertToMacRoman(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  // Each default ConvertToX passes its own member pointer, so the Unicode encoding's override of
  // that step is the one that runs.
  return ConvertThroughUnicode(&GEncoding::ConvertToMacRoman, inSource, inTarget, outTarget);
}

u32 GEncoding::ConvertToASCII(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return ConvertThroughUnicode(&GEncoding::ConvertToASCII, inSource, inTarget, outTarget);
}

u32 GEncoding::ConvertToWinAnsi(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return ConvertThroughUnicode(&GEncoding::ConvertToWinAnsi, inSource, inTarget, outTarget);
}

u32 GEncoding::ConvertToCustom(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return ConvertThroughUnicode(&GEncoding::ConvertToCustom, inSource, inTarget, outTarget);
}

u32 GEncoding::ConvertToPDFDoc(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return ConvertThroughUnicode(&GEncoding::ConvertToPDFDoc, inSource, inTarget, outTarget);
}

// Compares against the name returned by the virtual GetName.
bool GEncoding::HasName(const GBuffer& inName) { return GetName() == inName; }

void GEncoding::Normalize(GBuffer& ioText) {}

i32 GEncoding::GetCStringLength(const void* inText) {
  // Counts the bytes up to the first zero byte.
  return static_cast<i32>(std::strlen(static_cast<const char*>(inText)));
}

// The byte that conversions write in place of characters they cannot map.
char GEncoding::GetReplacementChar() { return '@'; }

bool GEncoding::GetGlyphUnit(const GBuffer& inName, GBuffer& outUTF16) {
  GCharCode unit;
  GUnicodeEncoding::GetInstance()->GetCharCode(inName, unit);
  // Succeeds only when the name stands for exactly one UTF-16 unit (two bytes). Unknown names and
  // names of longer texts give false and leave outUTF16 untouched.
  if (unit.GetLength() != 2) {
    return false;
  }
  unit.GetUTF16(outUTF16);
  return true;
}
