// PMacPlatformEncodingFactory: the macOS platform encodings, made on demand and kept.
#pragma once

#include "core/GHashMap.h"
#include "core/GPlatformEncodingFactory.h"
#include "core/GTypes.h"

class PMacPlatformEncoding;

// Keeps one PMacPlatformEncoding per encoding number (each holding one counted reference), never evicted;
// the system encoding follows the system's answer on every call. Not locked: used on the main thread.
class PMacPlatformEncodingFactory : public GPlatformEncodingFactory {
public:
  // The CoreFoundation numbers of the encodings the framework asks for.
  static constexpr u32 kShiftJISNumber = 1;
  static constexpr u32 kCP932Number = 0x421;
  static constexpr u32 kNoNumber = 0xFFFFFFFF;

  PMacPlatformEncodingFactory();
  // Releases the system and Shift-JIS references and every cached encoding.
  ~PMacPlatformEncodingFactory() override;
  PMacPlatformEncodingFactory(const PMacPlatformEncodingFactory&) = delete;
  PMacPlatformEncodingFactory& operator=(const PMacPlatformEncodingFactory&) = delete;

  GEncoding* GetSystemEncoding() override;
  GEncoding* GetShiftJISEncoding() override;
  GEncoding* GetCP932Encoding() override;

  // The cached encoding of inNumber, else a new one, stored in the cache.
  PMacPlatformEncoding* GetEncoding(u32 inNumber);

private:
  GHashMap<u32, PMacPlatformEncoding*> mCache;
  PMacPlatformEncoding* mShiftJIS;
  u32 mSystemNumber;
  PMacPlatformEncoding* mSystem;
};
