// GPlatformEncoding: an encoding of the operating system, reached through the platform encoding factory.
#pragma once

#include "core/GCustomEncoding.h"

// An operating-system text encoding (the user's system encoding, Shift-JIS, ...). Glyph names go through the
// Unicode encoding; the platform also carries the Unicode normalisation that the Unicode encoding uses.
// Objects are made and kept by the installed GPlatformEncodingFactory.
class GPlatformEncoding : public GCustomEncoding {
public:
  ~GPlatformEncoding() override;

  // The installed factory's system encoding, asked anew on every call; no reference is added for the caller.
  // Null while no factory is installed.
  static GEncoding* GetSystemEncoding();
  // The installed factory's Shift-JIS encoding; no reference is added. Null while no factory is installed.
  static GEncoding* GetShiftJISEncoding();

  // Decodes the code (as 4, 3, 2 and 1 bytes, down to the smallest width that holds its value) and names the
  // first decoding that is exactly one UTF-16 unit through the Unicode encoding; false when none is.
  bool GetGlyphName(const GCharCode& inCode, GBuffer& outName) override;
  // The bytes of the glyph name's one UTF-16 unit in this encoding, when they convert exactly; else an empty
  // code.
  void GetCharCode(const GBuffer& inName, GCharCode& outCode) override;

  // Rewrites host-order UTF-16 text in Unicode normalisation form C; an empty text is left alone.
  virtual void NormalizeUnicode(GBuffer& ioUTF16) = 0;
};
