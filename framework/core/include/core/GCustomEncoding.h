// GCustomEncoding: base of the byte encodings that are converted through Unicode.
#pragma once

#include "core/GEncoding.h"

// A byte encoding (a single-byte table or a platform encoding) that converts from any source through
// UTF-16 and, when that is not exact, through glyph names: a character that the target knows under the same
// glyph name but a different Unicode value converts exactly.
class GCustomEncoding : public GEncoding {
public:
  ~GCustomEncoding() override;

  // Decodes inSource with inSourceEncoding and encodes the UTF-16 with ConvertFromUnicode; when that is
  // not exact, tries the glyph-name route character by character (a Unicode source by 16-bit units, any
  // other source by bytes) and keeps the direct output when the route fails somewhere.
  u32 Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) override;

  // Encodes host-order UTF-16 into this encoding.
  virtual u32 ConvertFromUnicode(const GBuffer& inUTF16, GBuffer& outTarget) = 0;
};
