// GASCIIEncoding: the 7-bit encoding of every text literal of the program.
#pragma once

#include "core/GEncoding.h"

// ASCII: the bytes 7 to 127 stand for the same UTF-16 units; the bytes 0 to 6 and 128 to 255 have no
// character and decode to '@' with a lossy result. One process-wide object, installed by the framework
// start and released by its stop.
class GASCIIEncoding : public GEncoding {
public:
  GASCIIEncoding();
  ~GASCIIEncoding() override;

  // The installed object (no reference added); null before the framework start and after its stop.
  static GEncoding* GetInstance();
  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);

  // Calls ConvertToASCII on the source encoding.
  u32 Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) override;
  // Each byte gives its unit; a byte without one gives U+0040 and a lossy result.
  u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // Only a one-byte code: the Unicode encoding names its unit.
  bool GetGlyphName(const GCharCode& inCode, GBuffer& outName) override;
  // The name's one UTF-16 unit when it converts exactly to one ASCII byte; else an empty code.
  void GetCharCode(const GBuffer& inName, GCharCode& outCode) override;
  // "ASCIIEncoding".
  const GBuffer& GetName() override;
};
