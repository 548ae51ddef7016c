// GBufferUtils: byte-level helpers of the framework's text formats (newlines, escapes, hex text, UTF-16).
#include "core/GBufferUtils.h"

#include <climits>
#include <cstring>

#include "core/GArray.h"
#include "core/GException.h"
#include "core/GString.h"
#include "core/GUnicodeEncoding.h"

namespace {

// Set only through SetPlatformNewline; with both false, ConvertNewlines and an escaped n in
// DecodeHexText write no newline bytes at all.
bool sNewlineCR = false;
bool sNewlineLF = false;

constexpr u16 kTab = 9;
constexpr u16 kLF = 10;
constexpr u16 kCR = 13;
constexpr u16 kESC = 0x1B;

u16 UnitAt(const u8* inData, i32 inIndex) {
  u16 unit;
  std::memcpy(&unit, inData + 2 * inIndex, 2);
  return unit;
}

void PutUnit(u8* ioData, i32& ioIndex, u16 inUnit) {
  std::memcpy(ioData + 2 * ioIndex, &inUnit, 2);
  ++ioIndex;
}

// A byte length that a GBuffer can hold, or a memory failure.
i32 CheckedLength(i64 inLength) {
  // Anything above INT_MAX - 2 throws a memory failure instead of wrapping in the cast below.
  if (inLength > INT_MAX - 2) {
    throw GMemoryException();
  }
  return static_cast<i32>(inLength);
}

// The value of a hexadecimal digit, or -1.
int HexValue(u8 inChar) {
  if (inChar >= '0' && inChar <= '9') {
    return inChar - '0';
  }
  if (inChar >= 'a' && inChar <= 'f') {
    return inChar - 'a' + 10;
  }
  if (inChar >= 'A' && inChar <= 'F') {
    return inChar - 'A' + 10;
  }
  return -1;
}

}  // namespace

void GBufferUtils::SetPlatformNewline(bool inCR, bool inLF) {
  sNewlineCR = inCR;
  sNewlineLF = inLF;
}

bool GBufferUtils::NewlineHasCR() { return sNewlineCR; }

bool GBufferUtils::NewlineHasLF() { return sNewlineLF; }

void GBufferUtils::ConvertNewlines(GBuffer& ioText) {
  const i32 length = ioText.mLength;
  if (length <= 0) {
    return;
  }
  const u8* in = ioText.mData;
  // Bytes written per newline: 0, 1 or 2, one for each flag set.
  const i32 newline = (sNewlineCR ? 1 : 0) + (sNewlineLF ? 1 : 0);
  // First pass: the exact length of the result.
  i64 outLength = 0;
  for (i32 i = 0; i < length; ++i) {
    // A CR, or an LF not right after a CR, counts as one newline; the LF of a CR LF pair adds
    // nothing. E.g. a CR LF b LF c with both flags set gives a, CR, LF, b, CR, LF, c: 7 bytes.
    if (in[i] == kCR || (in[i] == kLF && (i == 0 || in[i - 1] != kCR))) {
      outLength += newline;
    } else if (in[i] != kLF) {
      ++outLength;
    }
  }
  GBuffer out;
  // Sized exactly by the first pass, so the second writes by index without growing; lone CRs can
  // double the length, hence the check.
  out.SetLength(CheckedLength(outLength));
  u8* target = out.GetWritableData();
  i32 written = 0;
  // afterCR makes the second pass drop the same LFs the first pass left out of the count.
  bool afterCR = false;
  for (i32 i = 0; i < length; ++i) {
    const u8 byte = in[i];
    if (byte == kCR || (byte == kLF && !afterCR)) {
      if (sNewlineCR) {
        target[written++] = kCR;
      }
      if (sNewlineLF) {
        target[written++] = kLF;
      }
    } else if (byte != kLF) {
      target[written++] = byte;
    }
    afterCR = byte == kCR;
  }
  out.SetLength(written);
  ioText.Swap(out);
}

void GBufferUtils::EscapeUTF16(GBuffer& ioUTF16) {
  const i32 units = ioUTF16.mLength > 0 ? ioUTF16.mLength / 2 : 0;
  if (units == 0) {
    return;
  }
  const u8* in = ioUTF16.mData;
  GBuffer out;
  // Each unit becomes at most two, 4 bytes, so this bound is never overrun; the real length is set
  // afterwards.
  out.SetLength(CheckedLength(4 * static_cast<i64>(units)));
  u8* target = out.GetWritableData();
  i32 written = 0;
  for (i32 i = 0; i < units; ++i) {
    const u16 unit = UnitAt(in, i);
    switch (unit) {
      case kTab:
        PutUnit(target, written, '\\');
        PutUnit(target, written, 't');
        break;
      case kLF:
      case kCR: {
        PutUnit(target, written, '\\');
        PutUnit(target, written, 'n');
        // A CR LF or LF CR pair makes a single \n: CR LF CR gives \n\n, the pair sharing one
        // escape.
        const u16 partner = unit == kLF ? kCR : kLF;
        if (i + 1 < units && UnitAt(in, i + 1) == partner) {
          ++i;
        }
        break;
      }
      case '"':
      case '\\':
        PutUnit(target, written, '\\');
        PutUnit(target, written, unit);
        break;
      default:
        PutUnit(target, written, unit);
        break;
    }
  }
  // written counts units, so the byte length is twice it.
  out.SetLength(2 * written);
  ioUTF16.Swap(out);
}

// 0x5C is the ASCII backslash; the two other bytes are accepted as escape bytes as well.
bool GBufferUtils::IsEscapeChar(u8 inChar) { return inChar == 0x5C || inChar == 0x80 || inChar == 0xA5; }

void GBufferUtils::DecodeHexText(const u8* inHex, i32 inSize, GBuffer& outBytes) {
  if (outBytes.mLength != 0) {
    outBytes.SetLength(0);
  }
  // Whole pairs only: an odd last character is never read.
  const i32 pairs = inHex != nullptr && inSize > 0 ? inSize / 2 : 0;
  if (pairs == 0) {
    return;
  }
  // Every decoded byte adds at most one byte: an escape pair turns two decoded bytes into at most two.
  outBytes.Reserve(pairs);
  u8* out = outBytes.GetWritableData();
  i32 written = 0;
  u8 previous = 0;
  for (i32 i = 0; i < pairs; ++i) {
    const int high = HexValue(inHex[2 * i]);
    const int low = HexValue(inHex[2 * i + 1]);
    // A bad low digit makes the byte 0xFF; a bad high digit alone counts as F, e.g. the pair G1
    // gives 0xF1.
    const u8 byte = low < 0 ? 0xFF : static_cast<u8>(((high < 0 ? 15 : high) << 4) | low);
    // An escape needs the decoded byte just before this pair to be an escape byte, and something
    // already written to rewrite.
    const bool escaped = i > 0 && IsEscapeChar(previous) && written > 0;
    previous = byte;
    if (escaped && byte == 't') {
      // The escape byte is overwritten in place, so backslash t shrinks to one tab byte.
      out[written - 1] = kTab;
      continue;
    }
    if (escaped && byte == 'n') {
      // The escape byte is taken back and the platform newline written in its place: two bytes for
      // CR LF, none with no flags set.
      --written;
      if (sNewlineCR) {
        out[written++] = kCR;
      }
      if (sNewlineLF) {
        out[written++] = kLF;
      }
      continue;
    }
    out[written++] = byte;
  }
  outBytes.SetLength(written);
}

void GBufferUtils::RemoveLanguageTag(GBuffer& ioUTF16) {
  const i32 first = ioUTF16.FindUnit(kESC, 0);
  if (first < 0) {
    return;
  }
  const i32 second = ioUTF16.FindUnit(kESC, first + 1);
  if (second < 0) {
    return;
  }
  // From the first ESC unit through the second, both removed; with fewer than two nothing changes.
  // E.g. units a ESC x y ESC b become a b.
  ioUTF16.Remove(2 * first, 2 * (second - first + 1));
}

void GBufferUtils::SwapBytes16(GBuffer& ioData) {
  // An odd last byte has no partner and stays as it is.
  const i32 pairs = ioData.mLength > 0 ? ioData.mLength / 2 : 0;
  if (pairs == 0) {
    return;
  }
  u8* data = ioData.GetWritableData();
  for (i32 i = 0; i < pairs; ++i) {
    const u8 first = data[2 * i];
    data[2 * i] = data[2 * i + 1];
    data[2 * i + 1] = first;
  }
}

void GBufferUtils::SwapUTF16(GBuffer& ioUTF16) { SwapBytes16(ioUTF16); }

void GBufferUtils::Split(const GBuffer& inText, const GArray<char>& inSeparators, GArray<GBuffer>& outParts,
                         bool inKeepEmpty) {
  outParts.RemoveAll();
  const i32 length = inText.mLength > 0 ? inText.mLength : 0;
  const i32 separatorCount = inSeparators.mCount;
  // With one separator the lambda compares against it alone instead of looping.
  const char single = separatorCount == 1 ? inSeparators[0] : 0;
  auto isSeparator = [&](u8 inByte) {
    if (separatorCount == 1) {
      return static_cast<char>(inByte) == single;
    }
    for (i32 s = 0; s < separatorCount; ++s) {
      if (static_cast<char>(inByte) == inSeparators[s]) {
        return true;
      }
    }
    return false;
  };
  auto appendPart = [&](i32 inStart, i32 inEnd) {
    // Parts left empty by adjacent separators or at either end are kept only with inKeepEmpty:
    // ",a,,b" on ',' gives a and b, or "", a, "" and b.
    if (inEnd > inStart || inKeepEmpty) {
      outParts.Insert(outParts.mCount, inEnd > inStart ? GBuffer(inText.mData + inStart, inEnd - inStart) : GBuffer());
    }
  };
  i32 start = 0;
  for (i32 i = 0; i < length; ++i) {
    if (isSeparator(inText.mData[i])) {
      appendPart(start, i);
      start = i + 1;
    }
  }
  // The tail after the last separator is always offered, so an empty text with inKeepEmpty gives
  // one empty part.
  appendPart(start, length);
}

void GBufferUtils::Join(const GArray<GBuffer>& inParts, const GBuffer& inSeparator, GBuffer& outText) {
  if (outText.mLength != 0) {
    outText.SetLength(0);
  }
  for (i32 i = 0; i < inParts.mCount; ++i) {
    if (i > 0) {
      outText += inSeparator;
    }
    outText += inParts[i];
  }
}

GBuffer& GBufferUtils::PreprocessBytes(GBuffer& ioBytes) { return ioBytes; }

GBuffer& GBufferUtils::TrimTrailingZeros(GBuffer& ioData, bool inUTF16) {
  const i32 length = ioData.mLength > 0 ? ioData.mLength : 0;
  i32 kept = length;
  if (inUTF16) {
    i32 units = length / 2;
    // In UTF-16 mode kept counts whole units, so besides the zero units an odd trailing byte is
    // always cut.
    while (units > 0 && UnitAt(ioData.mData, units - 1) == 0) {
      --units;
    }
    kept = 2 * units;
  } else {
    while (kept > 0 && ioData.mData[kept - 1] == 0) {
      --kept;
    }
  }
  if (kept != length) {
    ioData.SetLength(kept);
  }
  return ioData;
}

GBuffer& GBufferUtils::ToUnicode(GBuffer& outUTF16, const GBuffer& inBytes, GEncoding* inEncoding) {
  // The text keeps inEncoding, and GetBytes then yields its UTF-16 form.
  const GString text(inBytes, inEncoding, true);
  text.GetBytes(outUTF16, GUnicodeEncoding::GetInstance());
  return outUTF16;
}
