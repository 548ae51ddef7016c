// GCustomEncoding: conversion into a byte encoding, directly through UTF-16 or through glyph names.
#include "core/GCustomEncoding.h"

#include <cstring>

#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GUnicodeEncoding.h"

GCustomEncoding::~GCustomEncoding() = default;

u32 GCustomEncoding::Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) {
  outTarget.SetLength(0);
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  // Decoding UTF-16 is a copy with an exact result, so a Unicode source is read in place.
  const bool byUnits = inSourceEncoding == unicode;
  GBuffer decodedUnits;
  const u32 decoded = byUnits ? kExact : inSourceEncoding->ConvertToUnicode(inSource, unicode, decodedUnits);
  const GBuffer& utf16 = byUnits ? inSource : decodedUnits;
  u32 encoded = 0;
  if (decoded == kExact) {
    encoded = ConvertFromUnicode(utf16, outTarget);
    if (encoded == kExact)
      return kExact;
  }

  // The direct output is kept aside; it comes back when some character has no glyph route.
  GBuffer direct;
  direct.Swap(outTarget);

  const i32 count = byUnits ? inSource.mLength / 2 : inSource.mLength;
  GCharCode character;
  GBuffer name;
  GCharCode code;
  for (i32 i = 0; i < count; ++i) {
    if (byUnits) {
      u16 unit;
      std::memcpy(&unit, inSource.mData + 2 * i, 2);
      character.SetUnit(unit);
    } else {
      character.SetByte(inSource.mData[i]);
    }
    bool routed = inSourceEncoding->GetGlyphName(character, name) && name.mLength > 0;
    if (routed) {
      GetCharCode(name, code);
      routed = !code.IsEmpty();
    }
    if (!routed) {
      outTarget.Swap(direct);
      return decoded == kExact ? encoded : decoded;
    }
    outTarget.AppendCharacter(code);
  }
  return kExact;
}
