#include "core/GDictText.h"

#include <cstring>

#include "core/GASCIIEncoding.h"
#include "core/GEncoding.h"
#include "core/GStringUtilities.h"
#include "core/GUnicodeEncoding.h"
#include "encodings/PlainBytes.h"

namespace {

// The byte of an ASCII character that stands for itself (7 to 127).
bool IsPlainASCII(u16 inCharacter) { return inCharacter >= 7 && inCharacter <= 127; }

// Makes outKey the ASCII form of inText without going through UTF-16 when every character of inText is a plain
// ASCII character that its encoding decodes to itself: such bytes of ASCII, UTF-8 and the single-byte tables,
// such units of UTF-16 text. False for other text.
bool MapPlainKey(const GString& inText, GBuffer& outKey) {
  const GBuffer& bytes = inText.GetBuffer();
  if (bytes.mLength <= 0)
    return false;
  if (inText.GetEncoding() == GUnicodeEncoding::GetInstance()) {
    const i32 count = bytes.mLength / 2;
    if (count == 0)
      return false;
    outKey.SetLength(count);
    u8* key = outKey.GetWritableData();
    for (i32 i = 0; i < count; ++i) {
      u16 unit;
      std::memcpy(&unit, bytes.mData + 2 * i, 2);
      if (!IsPlainASCII(unit))
        return false;
      key[i] = static_cast<u8>(unit);
    }
    return true;
  }
  if (!PlainBytes::StandForThemselves(inText.GetEncoding(), bytes.mData, bytes.mLength))
    return false;
  for (i32 i = 0; i < bytes.mLength; ++i) {
    if (!IsPlainASCII(bytes.mData[i]))
      return false;
  }
  outKey.Set(bytes.mData, bytes.mLength);
  return true;
}

}  // namespace

const GString& GDictText::GetBeginMarker() {
  static const GString marker("#BEGINDICT");
  return marker;
}

const GString& GDictText::GetEndMarker() {
  static const GString marker("#ENDDICT");
  return marker;
}

GString GDictText::KeyToText(const GBuffer& inKey) { return GString(inKey, GASCIIEncoding::GetInstance(), true); }

void GDictText::TextToKey(const GString& inText, GBuffer& outKey) {
  if (!MapPlainKey(inText, outKey))
    inText.GetBytes(outKey, GASCIIEncoding::GetInstance());
}

bool GDictText::IsDecodable(const GString& inText) {
  return inText.GetEncoding() == nullptr || GString::CanDecode(inText.GetBuffer(), inText.GetEncoding());
}

void GDictText::WriteToString(const GHashMap<GBuffer, GString>& inMap, GString& outText) {
  const GString newline = GEncoding::GetPlatformNewline();
  const GString blank(" ");
  outText = GetBeginMarker();
  outText += newline;
  GString piece;
  for (i32 slot = 0; slot < inMap.mCapacity; ++slot) {
    if (!inMap.IsUsed(slot))
      continue;
    piece = KeyToText(inMap.KeyAt(slot));
    GStringUtilities::Quote(piece);
    outText += piece;
    outText += blank;
    piece = inMap.ValueAt(slot);
    GStringUtilities::Quote(piece);
    outText += piece;
    outText += newline;
  }
  outText += GetEndMarker();
  outText += newline;
}

bool GDictText::EndsBlock(GBin2TextStream& ioText) {
  GString word;
  if (!ioText.ReadToken(word))
    return false;
  if (word != GetEndMarker() && word.Find(u16('#'), 0) != 0)
    return false;
  ioText.SkipLine();
  return true;
}
