// CoreFoundation strings over ICU: conversion between bytes and UTF-16 with ICU converters, NFC with ICU's
// normaliser, and a settable system encoding.
#include "standin/CFString.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

struct StandinCFString : StandinCFObject {
  // A borrowed string points at the caller's units; an owned one at mStorage.
  const UniChar* mChars = nullptr;
  CFIndex mLength = 0;
  std::u16string mStorage;

  void Own(std::u16string inUnits) {
    mStorage = std::move(inUnits);
    mChars = reinterpret_cast<const UniChar*>(mStorage.data());
    mLength = static_cast<CFIndex>(mStorage.size());
  }
};

namespace {

std::atomic<CFStringEncoding> sSystemEncoding{kCFStringEncodingMacRoman};

const char* ConverterName(CFStringEncoding inEncoding) {
  switch (inEncoding) {
    case kCFStringEncodingMacRoman:
      return "macos-0_2-10.2";
    case kCFStringEncodingMacJapanese:
      return "ibm-943_P15A-2003";
    case kCFStringEncodingDOSJapanese:
      return "windows-932";
    default:
      return nullptr;
  }
}

// Leaves the converter's error as it is, so that the conversion stops at every character it cannot write. ICU's
// own stopping callback lets an unmappable default-ignorable character (a soft hyphen, a zero-width space, a
// variation selector) through without a trace, which would report a text written whole that lost it.
void StopAtEveryUnmappable(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                           UConverterCallbackReason, UErrorCode*) {}

// One converter per encoding and thread (a converter has state), set to stop at the first bad character.
class ConverterCache {
public:
  ~ConverterCache() {
    for (auto& entry : mConverters) {
      ucnv_close(entry.second);
    }
  }

  UConverter* Get(CFStringEncoding inEncoding) {
    auto found = mConverters.find(inEncoding);
    if (found != mConverters.end()) {
      return found->second;
    }
    const char* name = ConverterName(inEncoding);
    if (name == nullptr) {
      return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
      return nullptr;
    }
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, StopAtEveryUnmappable, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
      ucnv_close(converter);
      return nullptr;
    }
    mConverters.emplace(inEncoding, converter);
    return converter;
  }

private:
  std::unordered_map<CFStringEncoding, UConverter*> mConverters;
};

UConverter* GetConverter(CFStringEncoding inEncoding) {
  thread_local ConverterCache cache;
  return cache.Get(inEncoding);
}

bool DecodeBytes(const UInt8* inBytes, CFIndex inByteCount, CFStringEncoding inEncoding, std::u16string& outUnits) {
  if (inByteCount == 0) {
    return true;
  }
  if (inEncoding == kCFStringEncodingUnicode) {
    if (inByteCount % 2 != 0) {
      return false;
    }
    outUnits.resize(static_cast<size_t>(inByteCount / 2));
    std::memcpy(outUnits.data(), inBytes, static_cast<size_t>(inByteCount));
    return true;
  }
  UConverter* converter = GetConverter(inEncoding);
  if (converter == nullptr) {
    return false;
  }
  // A byte gives at most one unit in the byte encodings here; the second pass covers any that gives more.
  outUnits.resize(static_cast<size_t>(inByteCount));
  for (int pass = 0; pass < 2; ++pass) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter, outUnits.data(), static_cast<int32_t>(outUnits.size()),
                                   reinterpret_cast<const char*>(inBytes), static_cast<int32_t>(inByteCount), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      outUnits.resize(static_cast<size_t>(length));
      continue;
    }
    if (U_FAILURE(status)) {
      return false;
    }
    outUnits.resize(static_cast<size_t>(length));
    return true;
  }
  return false;
}

// Bytes of inChars in inEncoding up to the first character that cannot be converted, with, for each byte,
// the index of the unit it came from; returns the number of units converted.
CFIndex EncodeUnits(const UniChar* inChars, CFIndex inLength, UConverter* inConverter, std::vector<char>& outBytes,
                    std::vector<int32_t>& outOffsets) {
  ucnv_resetFromUnicode(inConverter);
  size_t capacity = static_cast<size_t>(inLength) * static_cast<size_t>(ucnv_getMaxCharSize(inConverter)) + 8;
  outBytes.resize(capacity);
  outOffsets.resize(capacity);
  const UChar* source = reinterpret_cast<const UChar*>(inChars);
  const UChar* sourceLimit = source + inLength;
  char* target = outBytes.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_fromUnicode(inConverter, &target, outBytes.data() + capacity, &source, sourceLimit, outOffsets.data(), true,
                   &status);
  outBytes.resize(static_cast<size_t>(target - outBytes.data()));
  outOffsets.resize(outBytes.size());
  CFIndex consumed = static_cast<CFIndex>(source - reinterpret_cast<const UChar*>(inChars));
  if (U_SUCCESS(status)) {
    return consumed;
  }
  UChar invalid[8];
  int8_t invalidLength = sizeof(invalid) / sizeof(invalid[0]);
  UErrorCode invalidStatus = U_ZERO_ERROR;
  ucnv_getInvalidUChars(inConverter, invalid, &invalidLength, &invalidStatus);
  if (U_FAILURE(invalidStatus)) {
    invalidLength = 0;
  }
  ucnv_resetFromUnicode(inConverter);
  return consumed - invalidLength;
}

}  // namespace

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* inBytes, CFIndex inByteCount,
                                    CFStringEncoding inEncoding, Boolean) {
  if (inByteCount < 0 || (inBytes == nullptr && inByteCount > 0)) {
    return nullptr;
  }
  std::u16string units;
  if (!DecodeBytes(inBytes, inByteCount, inEncoding, units)) {
    return nullptr;
  }
  auto* string = new StandinCFString;
  string->Own(std::move(units));
  return string;
}

CFStringRef CFStringCreateWithCharactersNoCopy(CFAllocatorRef, const UniChar* inChars, CFIndex inCharCount,
                                               CFAllocatorRef) {
  auto* string = new StandinCFString;
  string->mChars = inChars;
  string->mLength = inChars == nullptr ? 0 : std::max<CFIndex>(inCharCount, 0);
  return string;
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef inString) {
  auto* string = new StandinCFString;
  string->Own(
      std::u16string(reinterpret_cast<const char16_t*>(inString->mChars), static_cast<size_t>(inString->mLength)));
  return string;
}

CFIndex CFStringGetLength(CFStringRef inString) { return inString->mLength; }

CFIndex CFStringGetBytes(CFStringRef inString, CFRange inRange, CFStringEncoding inEncoding, UInt8, Boolean,
                         UInt8* outBuffer, CFIndex inMaxBufLen, CFIndex* outUsedBufLen) {
  auto setUsed = [outUsedBufLen](CFIndex inUsed) {
    if (outUsedBufLen != nullptr) {
      *outUsedBufLen = inUsed;
    }
  };
  CFIndex location = std::clamp<CFIndex>(inRange.location, 0, inString->mLength);
  CFIndex length = std::clamp<CFIndex>(inRange.length, 0, inString->mLength - location);
  const UniChar* chars = inString->mChars + location;
  CFIndex room = outBuffer == nullptr ? -1 : std::max<CFIndex>(inMaxBufLen, 0);

  if (inEncoding == kCFStringEncodingUnicode) {
    CFIndex units = room < 0 ? length : std::min(length, room / 2);
    if (outBuffer != nullptr && units > 0) {
      std::memcpy(outBuffer, chars, static_cast<size_t>(units) * 2);
    }
    setUsed(units * 2);
    return units;
  }

  UConverter* converter = GetConverter(inEncoding);
  if (converter == nullptr || length == 0) {
    setUsed(0);
    return 0;
  }
  std::vector<char> bytes;
  std::vector<int32_t> offsets;
  CFIndex converted = EncodeUnits(chars, length, converter, bytes, offsets);
  CFIndex count = static_cast<CFIndex>(bytes.size());
  if (room >= 0 && count > room) {
    // Cut before the first character whose bytes do not all fit.
    count = room;
    while (count > 0 && offsets[static_cast<size_t>(count)] == offsets[static_cast<size_t>(count - 1)]) {
      --count;
    }
    converted = offsets[static_cast<size_t>(count)];
  }
  if (outBuffer != nullptr && count > 0) {
    std::memcpy(outBuffer, bytes.data(), static_cast<size_t>(count));
  }
  setUsed(count);
  return converted;
}

void CFStringNormalize(CFMutableStringRef ioString, CFStringNormalizationForm inForm) {
  if (inForm != kCFStringNormalizationFormC || ioString->mLength == 0) {
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) {
    return;
  }
  const UChar* source = reinterpret_cast<const UChar*>(ioString->mChars);
  const int32_t length = static_cast<int32_t>(ioString->mLength);
  const int32_t settled = unorm2_spanQuickCheckYes(nfc, source, length, &status);
  if (U_FAILURE(status) || settled == length) {
    return;
  }
  // The settled prefix is copied as it is and the rest normalised after it, straight into the new storage.
  std::u16string result(static_cast<size_t>(length) + 16, u'\0');
  for (int pass = 0; pass < 2; ++pass) {
    std::memcpy(result.data(), source, static_cast<size_t>(settled) * 2);
    status = U_ZERO_ERROR;
    const int32_t total = unorm2_normalizeSecondAndAppend(nfc, reinterpret_cast<UChar*>(result.data()), settled,
                                                          static_cast<int32_t>(result.size()), source + settled,
                                                          length - settled, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      result.resize(static_cast<size_t>(total));
      continue;
    }
    if (U_FAILURE(status)) {
      return;
    }
    result.resize(static_cast<size_t>(total));
    ioString->Own(std::move(result));
    return;
  }
}

CFStringEncoding CFStringGetSystemEncoding() { return sSystemEncoding.load(std::memory_order_relaxed); }

void StandinSetSystemEncoding(CFStringEncoding inEncoding) {
  sSystemEncoding.store(inEncoding, std::memory_order_relaxed);
}
