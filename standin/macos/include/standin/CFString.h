// The CoreFoundation string calls that the framework's platform encodings make (creation from bytes and
// from UTF-16 units, conversion to bytes, NFC normalisation, the system encoding), played on Linux over ICU.
#pragma once

#include <cstdint>

#include "standin/CFBase.h"

using CFStringEncoding = std::uint32_t;

// A string of UTF-16 units. Immutable strings may borrow their units (CFStringCreateWithCharactersNoCopy);
// mutable copies own theirs. An object is used by one thread at a time.
struct StandinCFString;
using CFStringRef = const StandinCFString*;
using CFMutableStringRef = StandinCFString*;

// The encodings this layer knows. Mac OS Roman is Apple's table (0xDB the euro sign, 0xF0 the Apple logo);
// Shift-JIS and code page 932 follow the ICU converters that stand for them; Unicode is UTF-16 in host order
// without a byte-order mark. Any other number converts nothing.
enum : CFStringEncoding {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingMacJapanese = 1,
  kCFStringEncodingUnicode = 0x100,
  kCFStringEncodingDOSJapanese = 0x421,
};

enum CFStringNormalizationForm {
  kCFStringNormalizationFormC = 2,
};

// Decodes inBytes; returns null when they are not valid and complete in inEncoding (or the encoding is
// unknown). inIsExternalRepresentation must be false: byte-order marks are not interpreted.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef inAllocator, const UInt8* inBytes, CFIndex inByteCount,
                                    CFStringEncoding inEncoding, Boolean inIsExternalRepresentation);

// A string over inChars without copying them; the caller keeps them alive and unchanged while it lives.
CFStringRef CFStringCreateWithCharactersNoCopy(CFAllocatorRef inAllocator, const UniChar* inChars, CFIndex inCharCount,
                                               CFAllocatorRef inContentsDeallocator);

// A mutable copy that owns its units; inMaxLength 0 means no limit.
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef inAllocator, CFIndex inMaxLength, CFStringRef inString);

// The number of UTF-16 units.
CFIndex CFStringGetLength(CFStringRef inString);

// Encodes the units of inRange into inEncoding and returns how many units were converted. The conversion
// stops at the first character that the encoding cannot represent (inLossByte must be 0) or that would not
// fit into inMaxBufLen bytes; the bytes before it are written. With a null outBuffer only the counts are
// returned. outUsedBufLen (when not null) receives the number of bytes written or needed.
CFIndex CFStringGetBytes(CFStringRef inString, CFRange inRange, CFStringEncoding inEncoding, UInt8 inLossByte,
                         Boolean inIsExternalRepresentation, UInt8* outBuffer, CFIndex inMaxBufLen,
                         CFIndex* outUsedBufLen);

// Rewrites ioString in the given normalisation form.
void CFStringNormalize(CFMutableStringRef ioString, CFStringNormalizationForm inForm);

// The user's legacy text encoding: Mac OS Roman unless a test set another with StandinSetSystemEncoding.
CFStringEncoding CFStringGetSystemEncoding();
void StandinSetSystemEncoding(CFStringEncoding inEncoding);
