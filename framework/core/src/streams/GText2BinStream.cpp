// GText2BinStream: the byte-order mark of UTF-16, converted texts, quoted strings and the platform line end.
#include "core/GText2BinStream.h"

#include <cstring>

#include "core/GASCIIEncoding.h"
#include "core/GEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {

u16 CharacterAt(const u8* inCharacters, i32 inWidth, i32 inIndex) {
  if (inWidth == 1)
    return inCharacters[inIndex];
  u16 unit;
  std::memcpy(&unit, inCharacters + 2 * inIndex, 2);
  return unit;
}

void AppendCharacter(GBuffer& ioText, i32 inWidth, u16 inCharacter) {
  if (inWidth == 1)
    ioText.AppendByte(static_cast<u8>(inCharacter));
  else
    ioText.AppendUnit(inCharacter);
}

// Appends the inCount characters at inCharacters (inInWidth bytes each, units in host order) to ioText as
// characters of inOutWidth bytes.
void AppendCharacters(const u8* inCharacters, i32 inCount, i32 inInWidth, i32 inOutWidth, GBuffer& ioText) {
  if (inInWidth == inOutWidth) {
    ioText.Append(inCharacters, inCount * inInWidth);
    return;
  }
  if (inCount <= 0)
    return;
  // Widened or narrowed in place behind the text, in one loop that the compiler vectorises.
  const i32 start = ioText.mLength;
  ioText.SetLength(start + inCount * inOutWidth);
  u8* out = ioText.GetWritableData() + start;
  if (inOutWidth == 2) {
    for (i32 i = 0; i < inCount; ++i) {
      const u16 unit = inCharacters[i];
      std::memcpy(out + 2 * i, &unit, 2);
    }
  } else {
    for (i32 i = 0; i < inCount; ++i)
      out[i] = static_cast<u8>(CharacterAt(inCharacters, 2, i));
  }
}

// Whether each of the inCount characters at inCharacters (inWidth bytes each) lies in [inLow, inHigh).
bool AllWithin(const u8* inCharacters, i32 inCount, i32 inWidth, u16 inLow, u16 inHigh) {
  bool within = true;
  for (i32 i = 0; i < inCount; ++i) {
    const u16 c = CharacterAt(inCharacters, inWidth, i);
    within &= c >= inLow && c < inHigh;
  }
  return within;
}

// Appends the inCount characters at inCharacters (inInWidth bytes each, units in host order) in double quotes
// to ioText as characters of inOutWidth bytes, escaped as GBufferUtils::EscapeUTF16 escapes: a tab as \t, a CR or
// LF (with a partner LF or CR right after it) as \n, '"' and '\' after a backslash. Runs of other characters
// are copied whole.
void AppendQuoted(const u8* inCharacters, i32 inCount, i32 inInWidth, i32 inOutWidth, GBuffer& ioText) {
  // Room for the quotes and every character escaped, so that no append grows the block on the way.
  ioText.Reserve(ioText.mLength + (2 * inCount + 2) * inOutWidth);
  AppendCharacter(ioText, inOutWidth, '"');
  i32 run = 0;
  const auto appendRun = [&](i32 inEnd) {
    AppendCharacters(inCharacters + run * inInWidth, inEnd - run, inInWidth, inOutWidth, ioText);
  };
  for (i32 i = 0; i < inCount; ++i) {
    const u16 c = CharacterAt(inCharacters, inInWidth, i);
    if (c != '\t' && c != '\n' && c != '\r' && c != '"' && c != '\\')
      continue;
    appendRun(i);
    AppendCharacter(ioText, inOutWidth, '\\');
    if (c == '\t') {
      AppendCharacter(ioText, inOutWidth, 't');
    } else if (c == '\n' || c == '\r') {
      AppendCharacter(ioText, inOutWidth, 'n');
      const u16 partner = c == '\n' ? '\r' : '\n';
      if (i + 1 < inCount && CharacterAt(inCharacters, inInWidth, i + 1) == partner)
        ++i;
    } else {
      AppendCharacter(ioText, inOutWidth, c);
    }
    run = i + 1;
  }
  appendRun(inCount);
  AppendCharacter(ioText, inOutWidth, '"');
}

}  // namespace

GText2BinStream::GText2BinStream(GOutStream& inTarget, GEncoding* inEncoding)
    : mEncoding(nullptr),
      mTarget(&inTarget),
      mOwnsTarget(false),
      mCRFlag(GPlatform::UsesCRLineEnd()),
      mLFFlag(GPlatform::UsesLFLineEnd()),
      mPlainWidth(0) {
  SetEncoding(inEncoding, true);
}

GText2BinStream::GText2BinStream(GOutStream* inOwnedTarget, GEncoding* inEncoding)
    : mEncoding(nullptr),
      mTarget(inOwnedTarget),
      mOwnsTarget(true),
      mCRFlag(GPlatform::UsesCRLineEnd()),
      mLFFlag(GPlatform::UsesLFLineEnd()),
      mPlainWidth(0) {
  SetEncoding(inEncoding, true);
}

GText2BinStream::~GText2BinStream() {
  if (mOwnsTarget)
    delete mTarget;
}

void GText2BinStream::Write(const GBuffer& inData) { mTarget->Write(inData); }

void GText2BinStream::Flush() { mTarget->Flush(); }

void GText2BinStream::SetEncoding(GEncoding* inEncoding, bool inWriteBOM) {
  mEncoding = inEncoding;
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  if (inWriteBOM && unicode != nullptr && inEncoding != nullptr && inEncoding->HasName(unicode->GetName())) {
    GBuffer mark;
    if (GPlatform::IsBigEndian())
      mark.AppendByte(0xFE).AppendByte(0xFF);
    else
      mark.AppendByte(0xFF).AppendByte(0xFE);
    Write(mark);
  }
  GString("\r").GetBytes(mCR, inEncoding);
  GString("\n").GetBytes(mLF, inEncoding);
  FindPlainCharacters();
}

void GText2BinStream::FindPlainCharacters() {
  mPlainWidth = 0;
  std::memset(mPlain, 0, sizeof mPlain);
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  if (mEncoding == nullptr || unicode == nullptr)
    return;
  if (mEncoding == unicode) {
    mPlainWidth = 2;
    return;
  }
  if (mEncoding != GASCIIEncoding::GetInstance() && mEncoding != GUTF8Encoding::GetInstance() &&
      mEncoding != GMacRomanEncoding::GetInstance() && mEncoding != GWinAnsiEncoding::GetInstance() &&
      mEncoding != GPDFDocEncoding::GetInstance())
    return;
  // Each character on its own, as a text of such characters decodes and encodes them.
  GBuffer byte;
  GBuffer unit;
  GBuffer converted;
  for (u16 c = 0; c < 128; ++c) {
    byte.SetLength(0);
    byte.AppendByte(static_cast<u8>(c));
    mEncoding->ConvertToUnicode(byte, unicode, converted);
    const bool decodes = converted.mLength == 2 && CharacterAt(converted.mData, 2, 0) == c;
    unit.SetLength(0);
    unit.AppendUnit(c);
    mEncoding->Convert(unit, unicode, converted);
    mPlain[c] = decodes && converted.mLength == 1 && converted.mData[0] == c;
  }
  // The escapes are written as they are.
  if (mPlain[static_cast<u8>('"')] && mPlain[static_cast<u8>('\\')] && mPlain[static_cast<u8>('t')] &&
      mPlain[static_cast<u8>('n')])
    mPlainWidth = 1;
}

void GText2BinStream::WriteText(const GString& inText) {
  if (WritePlain(inText, false))
    return;
  GBuffer bytes;
  inText.GetBytes(bytes, mEncoding);
  if (!bytes.IsEmpty())
    Write(bytes);
}

bool GText2BinStream::WritePlain(const GString& inText, bool inQuoted) {
  GEncoding* source = inText.GetEncoding();
  if (mPlainWidth == 0 || source == nullptr)
    return false;
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  const bool ascii = source == GASCIIEncoding::GetInstance();
  if (source != unicode && source != mEncoding && !ascii)
    return false;
  const GBuffer& text = inText.GetBuffer();
  const i32 width = source == unicode ? 2 : 1;
  const i32 count = text.mLength > 0 ? text.mLength / width : 0;
  // A Unicode text below U+0300 is in NFC already; ASCII stands for itself from 7 to 127.
  if (mPlainWidth == 2) {
    if (!(width == 2 ? AllWithin(text.mData, count, 2, 0, 0x300) : AllWithin(text.mData, count, 1, 7, 128)))
      return false;
  } else {
    for (i32 i = 0; i < count; ++i) {
      const u16 c = CharacterAt(text.mData, width, i);
      if (!(c < 128 && mPlain[c] && (!ascii || c >= 7)))
        return false;
    }
  }
  mQuoted.SetLength(0);
  if (inQuoted)
    AppendQuoted(text.mData, count, width, mPlainWidth, mQuoted);
  else
    AppendCharacters(text.mData, count, width, mPlainWidth, mQuoted);
  if (mQuoted.mLength > 0)
    Write(mQuoted);
  return true;
}

void GText2BinStream::WriteQuoted(const GString& inText) {
  if (WritePlain(inText, true))
    return;
  GString quoted(inText);
  GStringUtilities::Quote(quoted);
  WriteText(quoted);
}

void GText2BinStream::WriteNewline() {
  if (mCRFlag)
    Write(mCR);
  if (mLFFlag)
    Write(mLF);
}
