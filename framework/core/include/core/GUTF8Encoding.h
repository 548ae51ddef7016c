// GUTF8Encoding: UTF-8 text of the Basic Multilingual Plane, the encoding of file names and peers' payloads.
#pragma once

#include "core/GEncoding.h"

// UTF-8 in sequences of one to three bytes; every UTF-16 unit is one character (a surrogate is encoded on its
// own as three bytes, a pair is never combined into a four-byte sequence). Decoding accepts overlong forms,
// encoded surrogates and the byte-order mark as they are; a NUL byte stays in the text and makes the result
// lossy; four-byte sequences and bytes that cannot start or continue a sequence fail. One process-wide object,
// installed by the framework start and released by its stop.
class GUTF8Encoding : public GEncoding {
public:
  GUTF8Encoding();
  ~GUTF8Encoding() override;

  // The installed object (no reference added); null before the framework start and after its stop.
  static GEncoding* GetInstance();
  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);

  // Decodes inSource with inSourceEncoding and encodes the UTF-16 into UTF-8 (an odd last byte is ignored).
  // Returns the decoding's result; when it failed the target stays empty.
  u32 Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) override;
  // Decodes UTF-8 into host-order UTF-16: kExact, kLossy when a NUL was met, kFailed at the first byte that
  // is not a valid one-, two- or three-byte sequence (outTarget keeps the units decoded before it).
  u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // The Unicode encoding's name of the character whose UTF-8 bytes are inCode; false when they do not decode
  // exactly.
  bool GetGlyphName(const GCharCode& inCode, GBuffer& outName) override;
  // The UTF-8 bytes of a glyph name that stands for one UTF-16 unit; an empty code for any other name.
  void GetCharCode(const GBuffer& inName, GCharCode& outCode) override;
  // "UTF-8Encoding".
  const GBuffer& GetName() override;
};
