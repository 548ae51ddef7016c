// PMacPlatformEncoding: an operating-system encoding converted through CoreFoundation strings.
#pragma once

#include "core/GBuffer.h"
#include "core/GPlatformEncoding.h"

// The encoding of one CoreFoundation text encoding number, named "MacPlatformEncoding_TextEncoding" followed by
// the number in decimal. Decoding bytes that are not valid (or not complete) in the encoding fails with an empty
// target; encoding stops at the first character the encoding cannot represent and keeps the bytes before it
// (kLossy, or kFailed when nothing was converted). No replacement character is written.
class PMacPlatformEncoding : public GPlatformEncoding {
public:
  explicit PMacPlatformEncoding(u32 inNumber);
  ~PMacPlatformEncoding() override;

  u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  u32 ConvertFromUnicode(const GBuffer& inUTF16, GBuffer& outTarget) override;
  const GBuffer& GetName() override;
  // NFC through CoreFoundation's normalisation.
  void NormalizeUnicode(GBuffer& ioUTF16) override;

  // The bytes of the whole string inText (a CFStringRef) in inEncoding, up to the first character the
  // encoding cannot represent: kExact when all were converted, kLossy when some, kFailed when none (or for a
  // null string).
  static u32 GetCFStringBytes(const void* inText, u32 inEncoding, GBuffer& outBytes);

private:
  u32 mNumber;
  GBuffer mName;
};
