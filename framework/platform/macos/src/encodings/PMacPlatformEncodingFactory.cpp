// PMacPlatformEncodingFactory: the cache of platform encodings and the system and Shift-JIS references.
#include "platform/PMacPlatformEncodingFactory.h"

#include "platform/PMacPlatformEncoding.h"
#include "standin/CFString.h"

PMacPlatformEncodingFactory::PMacPlatformEncodingFactory()
    : mShiftJIS(nullptr), mSystemNumber(kNoNumber), mSystem(nullptr) {}

// mSystem and mShiftJIS each hold a reference of their own besides the cache's, so one encoding
// can be released up to three times here.
PMacPlatformEncodingFactory::~PMacPlatformEncodingFactory() {
  if (mSystem != nullptr)
    mSystem->Release();
  if (mShiftJIS != nullptr)
    mShiftJIS->Release();
  for (i32 slot = 0; slot < mCache.mCapacity; ++slot) {
    if (mCache.IsUsed(slot))
      mCache.ValueAt(slot)->Release();
  }
}

PMacPlatformEncoding* PMacPlatformEncodingFactory::GetEncoding(u32 inNumber) {
  i32 slot;
  // A hit returns the cached pointer with no new reference; callers that keep it add their own.
  if (mCache.Find(inNumber, slot) >= 0)
    return mCache.ValueAt(slot);
  auto* encoding = new PMacPlatformEncoding(inNumber);
  encoding->AddRef();
  try {
    mCache.Insert(inNumber, encoding);
  } catch (...) {
    // Gives back the cache's reference when the insert fails, then rethrows.
    encoding->Release();
    throw;
  }
  return encoding;
}

GEncoding* PMacPlatformEncodingFactory::GetSystemEncoding() {
  // Asked on every call, so a changed system encoding replaces mSystem: the new one gains a
  // reference before the old one loses its.
  const u32 number = CFStringGetSystemEncoding();
  if (mSystem != nullptr && number == mSystemNumber)
    return mSystem;
  PMacPlatformEncoding* encoding = GetEncoding(number);
  encoding->AddRef();
  if (mSystem != nullptr)
    mSystem->Release();
  mSystem = encoding;
  mSystemNumber = number;
  return mSystem;
}

GEncoding* PMacPlatformEncodingFactory::GetShiftJISEncoding() {
  if (mShiftJIS == nullptr) {
    mShiftJIS = GetEncoding(kShiftJISNumber);
    mShiftJIS->AddRef();
  }
  return mShiftJIS;
}

GEncoding* PMacPlatformEncodingFactory::GetCP932Encoding() { return GetEncoding(kCP932Number); }
