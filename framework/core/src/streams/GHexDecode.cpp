// GHexDecode: hexadecimal text to bytes, reading from the source only what the requested bytes can need.
#include "core/GHexDecode.h"

#include <algorithm>

#include "core/GBuffer.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GStringUtilities.h"

namespace {
constexpr i64 kMaxRead = 0x7FFFFFFF;

// The value of a hexadecimal digit, or -1.
int DigitValue(u8 inChar) {
  if (inChar >= '0' && inChar <= '9')
    return inChar - '0';
  if (inChar >= 'a' && inChar <= 'f')
    return inChar - 'a' + 10;
  if (inChar >= 'A' && inChar <= 'F')
    return inChar - 'A' + 10;
  return -1;
}
}  // namespace

GHexDecode::GHexDecode(GInStream* inSource) : mSource(inSource), mOwnsSource(false), mEnded(false) {}

GHexDecode::~GHexDecode() {
  if (mOwnsSource)
    delete mSource;
}

GInStream* GHexDecode::Clone() {
  GInStream* source = mSource->Clone();
  if (source == nullptr)
    return nullptr;
  auto* clone = new GHexDecode(source);
  clone->mOwnsSource = true;
  clone->mEnded = mEnded;
  return clone;
}

i32 GHexDecode::Read(GBuffer& outData, i32 inCount) {
  if (outData.mLength != 0)
    outData.SetLength(0);
  i32 decoded = 0;
  int pending = -1;
  GBuffer text;
  while (decoded < inCount && !mEnded) {
    // Two characters per byte still wanted, one fewer when a digit waits for its partner: whitespace aside,
    // this is exactly what the wanted bytes consume.
    const i64 wanted = 2 * static_cast<i64>(inCount - decoded) - (pending >= 0 ? 1 : 0);
    const i32 read = mSource->Read(text, static_cast<i32>(std::min(wanted, kMaxRead)));
    if (read < 1) {
      mEnded = true;
      break;
    }
    const i32 length = std::min(read, text.mLength);
    for (i32 i = 0; i < length && !mEnded; ++i) {
      const u8 c = text.mData[i];
      if (GStringUtilities::IsWhitespace(c))
        continue;
      const int digit = DigitValue(c);
      if (digit >= 0) {
        if (pending < 0) {
          pending = digit;
          continue;
        }
        outData.AppendByte(static_cast<u8>(pending * 16 + digit));
        ++decoded;
        pending = -1;
        continue;
      }
      if (c != '>')
        throw GSimpleException(GError::kInvalidDataToDecode);
      if (pending >= 0) {
        outData.AppendByte(static_cast<u8>(pending * 16));
        ++decoded;
        pending = -1;
      }
      mEnded = true;
    }
  }
  if (decoded == 0 && mEnded)
    return -1;
  return decoded;
}

void GHexDecode::Rewind() {
  mSource->Rewind();
  mEnded = false;
}
