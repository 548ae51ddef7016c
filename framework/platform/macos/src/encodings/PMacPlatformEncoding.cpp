// PMacPlatformEncoding: conversions and normalisation through CoreFoundation strings.
#include "platform/PMacPlatformEncoding.h"

#include "standin/CFString.h"

namespace {

// The fixed prefix followed by the number in decimal: 1 gives "MacPlatformEncoding_TextEncoding1".
GBuffer MakeName(u32 inNumber) {
  GBuffer name("MacPlatformEncoding_TextEncoding");
  name += GBuffer(static_cast<long long>(inNumber));
  return name;
}

// Wraps the UTF-16 units in place, neither copied nor freed (kCFAllocatorNull), so inUTF16 must
// outlive the string; an odd trailing byte is dropped, e.g. 7 bytes give 3 units.
CFStringRef MakeStringOverUnits(const GBuffer& inUTF16) {
  return CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault, reinterpret_cast<const UniChar*>(inUTF16.mData),
                                            inUTF16.mLength / 2, kCFAllocatorNull);
}

}  // namespace

PMacPlatformEncoding::PMacPlatformEncoding(u32 inNumber) : mNumber(inNumber), mName(MakeName(inNumber)) {}

PMacPlatformEncoding::~PMacPlatformEncoding() = default;

// Two passes: the first only measures the bytes of the convertible prefix, the second writes them.
// The count of characters converted picks the result: 5 of 5 gives kExact, 3 of 5 kLossy, 0
// kFailed, so an empty string also gives kFailed.
u32 PMacPlatformEncoding::GetCFStringBytes(const void* inText, u32 inEncoding, GBuffer& outBytes) {
  outBytes.SetLength(0);
  CFStringRef text = static_cast<CFStringRef>(inText);
  if (text == nullptr)
    return kFailed;
  const CFIndex length = CFStringGetLength(text);
  const CFRange all = CFRangeMake(0, length);
  CFIndex byteCount = 0;
  // Loss byte 0 stops at the first character that cannot be converted; false writes no byte-order
  // mark.
  CFStringGetBytes(text, all, inEncoding, 0, false, nullptr, 0, &byteCount);
  outBytes.SetLength(static_cast<i32>(byteCount));
  CFIndex written = 0;
  const CFIndex converted = CFStringGetBytes(
      text, all, inEncoding, 0, false, byteCount == 0 ? nullptr : outBytes.GetWritableData(), byteCount, &written);
  outBytes.SetLength(static_cast<i32>(written));
  if (converted == 0)
    return kFailed;
  return converted < length ? kLossy : kExact;
}

u32 PMacPlatformEncoding::ConvertToUnicode(const GBuffer& inSource, GEncoding*, GBuffer& outTarget) {
  outTarget.SetLength(0);
  if (inSource.IsEmpty())
    return kExact;
  // Null when the bytes are not valid in the encoding, which leaves the target empty.
  CFStringRef text = CFStringCreateWithBytes(kCFAllocatorDefault, inSource.mData, inSource.mLength, mNumber, false);
  if (text == nullptr)
    return kFailed;
  // UTF-16 in host byte order, without a byte-order mark.
  const u32 result = GetCFStringBytes(text, kCFStringEncodingUnicode, outTarget);
  CFRelease(text);
  return result;
}

u32 PMacPlatformEncoding::ConvertFromUnicode(const GBuffer& inUTF16, GBuffer& outTarget) {
  outTarget.SetLength(0);
  if (inUTF16.IsEmpty() || inUTF16.mLength < 2)
    return kExact;
  CFStringRef text = MakeStringOverUnits(inUTF16);
  const u32 result = GetCFStringBytes(text, mNumber, outTarget);
  CFRelease(text);
  return result;
}

const GBuffer& PMacPlatformEncoding::GetName() { return mName; }

void PMacPlatformEncoding::NormalizeUnicode(GBuffer& ioUTF16) {
  if (ioUTF16.IsEmpty() || ioUTF16.mLength < 2)
    return;
  CFStringRef text = MakeStringOverUnits(ioUTF16);
  CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text);
  // Normalisation is called directly (not through a pointer that any encoding's destruction could clear).
  CFStringNormalize(copy, kCFStringNormalizationFormC);
  // ioUTF16 is overwritten only after the mutable copy exists, because text reads its units in
  // place.
  GetCFStringBytes(copy, kCFStringEncodingUnicode, ioUTF16);
  CFRelease(copy);
  CFRelease(text);
}
