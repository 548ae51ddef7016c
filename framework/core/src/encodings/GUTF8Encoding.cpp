// GUTF8Encoding: decoding and encoding of one- to three-byte UTF-8 sequences.
#include "core/GUTF8Encoding.h"

#include <cstring>

#include "GConversionSize.h"
#include "GEncodingInstance.h"
#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GUnicodeEncoding.h"

namespace {

GEncodingInstance sInstance;
const GBuffer sName = GBorrowedText("UTF-8Encoding");

bool IsContinuation(u8 inByte) { return (inByte & 0xC0) == 0x80; }

}  // namespace

GUTF8Encoding::GUTF8Encoding() = default;
GUTF8Encoding::~GUTF8Encoding() = default;

GEncoding* GUTF8Encoding::GetInstance() { return sInstance.Get(); }

void GUTF8Encoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }

u32 GUTF8Encoding::ConvertToUnicode(const GBuffer& inSource, GEncoding*, GBuffer& outTarget) {
  outTarget.SetLength(0);
  const i32 length = inSource.IsEmpty() ? 0 : inSource.mLength;
  if (length == 0)
    return kExact;
  // Every byte gives at most one unit; the length is cut to the units written at the end.
  outTarget.SetLength(GConversionSize(length, 2));
  const u8* bytes = inSource.mData;
  u16* units = reinterpret_cast<u16*>(outTarget.GetWritableData());
  i32 count = 0;
  u32 result = kExact;
  i32 pos = 0;
  while (pos < length) {
    // Runs of ASCII go eight bytes at a time.
    while (pos + 8 <= length) {
      u64 word;
      std::memcpy(&word, bytes + pos, 8);
      if ((word & 0x8080808080808080ull) != 0)
        break;
      if (((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0)
        result = kLossy;
      for (int i = 0; i < 8; ++i)
        units[count + i] = bytes[pos + i];
      count += 8;
      pos += 8;
    }
    if (pos >= length)
      break;
    const u8 lead = bytes[pos];
    if (lead < 0x80) {
      if (lead == 0)
        result = kLossy;
      units[count++] = lead;
      pos += 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (pos + 2 >= length || !IsContinuation(bytes[pos + 1]) || !IsContinuation(bytes[pos + 2])) {
        result = kFailed;
        break;
      }
      units[count++] =
          static_cast<u16>(((lead & 0x0F) << 12) | ((bytes[pos + 1] & 0x3F) << 6) | (bytes[pos + 2] & 0x3F));
      pos += 3;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      if (pos + 1 >= length || !IsContinuation(bytes[pos + 1])) {
        result = kFailed;
        break;
      }
      units[count++] = static_cast<u16>(((lead & 0x1F) << 6) | (bytes[pos + 1] & 0x3F));
      pos += 2;
    } else {
      result = kFailed;
      break;
    }
  }
  outTarget.SetLength(count * 2);
  return result;
}

u32 GUTF8Encoding::Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) {
  outTarget.SetLength(0);
  // Decoding UTF-16 is a copy with an exact result, so a Unicode source is read in place.
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  GBuffer decoded;
  u32 result = kExact;
  if (inSourceEncoding != unicode)
    result = inSourceEncoding->ConvertToUnicode(inSource, unicode, decoded);
  const GBuffer& utf16 = inSourceEncoding == unicode ? inSource : decoded;
  const i32 unitCount = utf16.IsEmpty() ? 0 : utf16.mLength / 2;
  if ((result != kExact && result != kLossy) || unitCount == 0)
    return result;
  // Every unit gives at most three bytes; the length is cut to the bytes written at the end.
  outTarget.SetLength(GConversionSize(unitCount, 3));
  const u8* source = utf16.mData;
  u8* bytes = outTarget.GetWritableData();
  i32 count = 0;
  for (i32 i = 0; i < unitCount; ++i) {
    // Runs of ASCII go four units at a time.
    while (i + 4 <= unitCount) {
      u64 word;
      std::memcpy(&word, source + 2 * i, 8);
      if ((word & 0xFF80FF80FF80FF80ull) != 0)
        break;
      bytes[count] = static_cast<u8>(word);
      bytes[count + 1] = static_cast<u8>(word >> 16);
      bytes[count + 2] = static_cast<u8>(word >> 32);
      bytes[count + 3] = static_cast<u8>(word >> 48);
      count += 4;
      i += 4;
    }
    if (i >= unitCount)
      break;
    u16 unit;
    std::memcpy(&unit, source + 2 * i, 2);
    if (unit < 0x80) {
      bytes[count++] = static_cast<u8>(unit);
    } else if (unit < 0x800) {
      bytes[count++] = static_cast<u8>(0xC0 | (unit >> 6));
      bytes[count++] = static_cast<u8>(0x80 | (unit & 0x3F));
    } else {
      bytes[count++] = static_cast<u8>(0xE0 | (unit >> 12));
      bytes[count++] = static_cast<u8>(0x80 | ((unit >> 6) & 0x3F));
      bytes[count++] = static_cast<u8>(0x80 | (unit & 0x3F));
    }
  }
  outTarget.SetLength(count);
  return result;
}

bool GUTF8Encoding::GetGlyphName(const GCharCode& inCode, GBuffer& outName) {
  GBuffer bytes;
  inCode.GetBytes(bytes);
  GBuffer utf16;
  if (ConvertToUnicode(bytes, GUnicodeEncoding::GetInstance(), utf16) != kExact) {
    outName.SetLength(0);
    return false;
  }
  GCharCode unicode;
  unicode.SetUTF16(utf16);
  return GUnicodeEncoding::GetInstance()->GetGlyphName(unicode, outName);
}

void GUTF8Encoding::GetCharCode(const GBuffer& inName, GCharCode& outCode) {
  GBuffer utf16;
  if (!GetGlyphUnit(inName, utf16)) {
    outCode.Clear();
    return;
  }
  GBuffer bytes;
  Convert(utf16, GUnicodeEncoding::GetInstance(), bytes);
  outCode.SetBytes(bytes);
}

const GBuffer& GUTF8Encoding::GetName() { return sName; }
