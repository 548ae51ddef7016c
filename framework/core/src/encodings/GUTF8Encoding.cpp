// GUTF8Encoding: decoding and encoding of one- to three-byte UTF-8 sequences.
#include "core/GUTF8Encoding.h"

#include <algorithm>
#include <cstring>

#include "GConversionSize.h"
#include "GEncodingInstance.h"
#include "UnitBlocks.h"
#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GUnicodeEncoding.h"

namespace {

GEncodingInstance sInstance;
const GBuffer sName = GBorrowedText("UTF-8Encoding");

bool IsContinuation(u8 inByte) { return (inByte & 0xC0) == 0x80; }

// ASCII bytes that decode to themselves exactly (NUL is lossy), and the units that encode to one byte.
constexpr UnitBlocks::Range kPlainBytes{1, 0x7E};
constexpr UnitBlocks::Range kPlainUnits{0, 0x7F};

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
    // Runs of ASCII without NUL go sixteen bytes at a time; the block that ends a run, and the tail, go one
    // sequence at a time.
    const i32 plain = UnitBlocks::Widen(bytes + pos, length - pos, units + count, kPlainBytes);
    pos += plain;
    count += plain;
    const i32 blockEnd = std::min(length, pos + UnitBlocks::kBlock);
    while (pos < blockEnd) {
      const u8 lead = bytes[pos];
      if (lead < 0x80) {
        if (lead == 0)
          result = kLossy;
        units[count++] = lead;
        pos += 1;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        if (pos + 2 >= length || !IsContinuation(bytes[pos + 1]) || !IsContinuation(bytes[pos + 2])) {
          outTarget.SetLength(count * 2);
          return kFailed;
        }
        units[count++] =
            static_cast<u16>(((lead & 0x0F) << 12) | ((bytes[pos + 1] & 0x3F) << 6) | (bytes[pos + 2] & 0x3F));
        pos += 3;
      } else if (lead >= 0xC0 && lead <= 0xDF) {
        if (pos + 1 >= length || !IsContinuation(bytes[pos + 1])) {
          outTarget.SetLength(count * 2);
          return kFailed;
        }
        units[count++] = static_cast<u16>(((lead & 0x1F) << 6) | (bytes[pos + 1] & 0x3F));
        pos += 2;
      } else {
        outTarget.SetLength(count * 2);
        return kFailed;
      }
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
  i32 i = 0;
  while (i < unitCount) {
    // Runs of ASCII go sixteen units at a time; the block that ends a run, and the tail, one unit at a time.
    const i32 plain = UnitBlocks::Narrow(source + 2 * i, unitCount - i, bytes + count, kPlainUnits);
    i += plain;
    count += plain;
    for (const i32 blockEnd = std::min(unitCount, i + UnitBlocks::kBlock); i < blockEnd; ++i) {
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
