// GStringUtilities::DecodeText and DecodeProtected: text of unknown encoding, and protected texts, into GString.
#include "core/GStringUtilities.h"

#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GDecryptInStream.h"
#include "core/GEncoding.h"
#include "core/GException.h"
#include "core/GHexDecode.h"
#include "core/GMacRomanEncoding.h"
#include "core/GMemoryInStream.h"
#include "core/GPDFDocEncoding.h"
#include "core/GPlatform.h"
#include "core/GPlatformEncoding.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {

// True when inBytes hold no zero byte, or zero bytes only from the first one to the end (padding).
bool IsClean(const GBuffer& inBytes) {
  const i32 firstZero = inBytes.FindByte(0, 0);
  if (firstZero < 0)
    return true;
  const u8 zero = 0;
  return inBytes.FindFirstNotOf(&zero, 1, firstZero) < 0;
}

void AddCandidate(GArray<GEncoding*>& ioList, GEncoding* inEncoding) {
  if (inEncoding != nullptr)
    ioList.Append(inEncoding);
}

// The encodings to try, in order.
void ChooseCandidates(const GArray<GEncoding*>& inGiven, bool inClean, GArray<GEncoding*>& outList) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  if (inGiven.mCount == 0) {
    if (inClean) {
      AddCandidate(outList, GASCIIEncoding::GetInstance());
      AddCandidate(outList, GWinAnsiEncoding::GetInstance());
      AddCandidate(outList, GMacRomanEncoding::GetInstance());
      AddCandidate(outList, GPlatformEncoding::GetSystemEncoding());
      AddCandidate(outList, GPDFDocEncoding::GetInstance());
      AddCandidate(outList, GPlatformEncoding::GetShiftJISEncoding());
    }
    AddCandidate(outList, unicode);
    return;
  }
  if (inClean) {
    outList = inGiven;
    return;
  }
  for (i32 i = 0; i < inGiven.mCount; ++i) {
    if (inGiven[i] == unicode) {
      outList.Append(unicode);
      return;
    }
  }
}

// Prepares the copy of the bytes that the Unicode encoding is tried on: trailing zero units trimmed and the
// byte order guessed from where the zero bytes fall. False when the bytes cannot be UTF-16: an odd last byte
// that is not zero would otherwise be dropped from the text.
bool PrepareUTF16(GBuffer& ioBytes) {
  if (ioBytes.mLength % 2 != 0) {
    if (ioBytes.mData[ioBytes.mLength - 1] != 0)
      return false;
    ioBytes.SetLength(ioBytes.mLength - 1);
  }
  GBufferUtils::TrimTrailingZeros(ioBytes, true);
  if (ioBytes.mLength < 2)
    return true;
  bool zeroAtEven = false;
  bool zeroAtOdd = false;
  for (i32 i = 0; i < ioBytes.mLength; ++i) {
    if (ioBytes.mData[i] == 0)
      (i % 2 == 0 ? zeroAtEven : zeroAtOdd) = true;
  }
  // Zeros at even offsets are the high bytes of big-endian units, at odd offsets of little-endian ones.
  const bool bigEndianHost = GPlatform::IsBigEndian();
  if (zeroAtEven != zeroAtOdd && zeroAtEven != bigEndianHost)
    GBufferUtils::SwapBytes16(ioBytes);
  return true;
}

}  // namespace

bool GStringUtilities::DecodeText(const GBuffer& inBytes, GString& outText, const GArray<GEncoding*>& inCandidates) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  if (inBytes.mLength >= 2) {
    const bool littleMark = inBytes.mData[0] == 0xFF && inBytes.mData[1] == 0xFE;
    const bool bigMark = inBytes.mData[0] == 0xFE && inBytes.mData[1] == 0xFF;
    if (littleMark || bigMark) {
      GBuffer text = inBytes.Mid(2, -1);
      if (bigMark != GPlatform::IsBigEndian())
        GBufferUtils::SwapBytes16(text);
      GBufferUtils::RemoveLanguageTag(text);
      GBufferUtils::TrimTrailingZeros(text, true);
      outText.Set(text, unicode, true);
      return true;
    }
  }

  GArray<GEncoding*> candidates;
  ChooseCandidates(inCandidates, IsClean(inBytes), candidates);
  GBuffer decoded;
  for (i32 i = 0; i < candidates.mCount; ++i) {
    GEncoding* candidate = candidates[i];
    GBuffer bytes(inBytes.mData, inBytes.mLength);
    if (candidate == unicode) {
      if (!PrepareUTF16(bytes))
        continue;
    } else {
      GBufferUtils::TrimTrailingZeros(bytes, false);
    }
    if (candidate->ConvertToUnicode(bytes, unicode, decoded) == GEncoding::kExact) {
      outText.Set(bytes, candidate, true);
      return true;
    }
  }
  outText.Clear();
  return false;
}

GString GStringUtilities::DecodeProtected(const GString& inProtected) {
  GBuffer hex = inProtected.GetBytes(GASCIIEncoding::GetInstance());
  GMemoryInStream memory(&hex);
  GHexDecode decoder(&memory);
  GDecryptInStream descrambler(&decoder);
  GBuffer text;
  GBuffer piece;
  try {
    while (descrambler.Read(piece, 1024) > 0)
      text += piece;
  } catch (const GException&) {
    return GString();
  }
  return GString(text, GUTF8Encoding::GetInstance(), true);
}
