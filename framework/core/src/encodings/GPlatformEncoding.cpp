// GPlatformEncoding: the static wrappers of the factory and the glyph lookups through the Unicode encoding.
#include "core/GPlatformEncoding.h"

#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GPlatformEncodingFactory.h"
#include "core/GUnicodeEncoding.h"

GPlatformEncoding::~GPlatformEncoding() = default;

GEncoding* GPlatformEncoding::GetSystemEncoding() {
  GPlatformEncodingFactory* factory = GPlatformEncodingFactory::GetInstance();
  // Null when no factory is installed.
  return factory == nullptr ? nullptr : factory->GetSystemEncoding();
}

GEncoding* GPlatformEncoding::GetShiftJISEncoding() {
  GPlatformEncodingFactory* factory = GPlatformEncodingFactory::GetInstance();
  return factory == nullptr ? nullptr : factory->GetShiftJISEncoding();
}

bool GPlatformEncoding::GetGlyphName(const GCharCode& inCode, GBuffer& outName) {
  outName.SetLength(0);
  if (inCode.IsEmpty())
    return false;
  // Finds the fewest big-endian bytes that hold the value, then tries every width from four down
  // to that. Each width is decoded by this encoding, and the first that yields exactly one UTF-16
  // unit is named by the Unicode encoding. For example, 0x8140 has a smallest width of 2, so 00 00
  // 81 40, then 00 81 40, then 81 40 are tried.
  const u32 value = inCode.ToUInt32();
  u32 smallest = 1;
  if (value >= 0x1000000)
    smallest = 4;
  else if (value >= 0x10000)
    smallest = 3;
  else if ((value & 0xFF00) != 0)
    smallest = 2;
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  for (u32 width = 4; width >= smallest; --width) {
    u8 bytes[4];
    for (u32 i = 0; i < width; ++i)
      bytes[i] = static_cast<u8>(value >> (8 * (width - 1 - i)));
    GBuffer utf16;
    if (ConvertToUnicode(GBuffer(bytes, static_cast<i32>(width)), unicode, utf16) != kExact || utf16.mLength != 2)
      continue;
    GCharCode unit;
    unit.SetUTF16(utf16);
    return unicode->GetGlyphName(unit, outName);
  }
  // No width decoded to exactly one unit.
  return false;
}

void GPlatformEncoding::GetCharCode(const GBuffer& inName, GCharCode& outCode) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  GCharCode unit;
  unicode->GetCharCode(inName, unit);
  outCode.Clear();
  // outCode stays empty for an unknown name, for a name of more than one unit, and for a unit this
  // encoding cannot hold exactly.
  if (unit.GetLength() != 2)
    return;
  GBuffer utf16;
  unit.GetUTF16(utf16);
  GBuffer bytes;
  if (unicode->ConvertToCustom(utf16, this, bytes) == kExact)
    outCode.SetBytes(bytes);
}
