#include "core/GDictText.h"

#include "core/GASCIIEncoding.h"
#include "core/GEncoding.h"
#include "core/GStringUtilities.h"

const GString& GDictText::GetBeginMarker() {
  static const GString marker("#BEGINDICT");
  return marker;
}

const GString& GDictText::GetEndMarker() {
  static const GString marker("#ENDDICT");
  return marker;
}

GString GDictText::KeyToText(const GBuffer& inKey) {
  return GString(inKey, GASCIIEncoding::GetInstance(), true);
}

void GDictText::TextToKey(const GString& inText, GBuffer& outKey) {
  inText.GetBytes(outKey, GASCIIEncoding::GetInstance());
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
  GString rest;
  ioText.ReadLine(rest);
  return true;
}
