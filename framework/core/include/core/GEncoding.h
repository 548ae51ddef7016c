// GEncoding: the abstract text encoding of the framework, with the process-wide conversion conventions.
#pragma once

#include "core/GThreadSafeRefCount.h"
#include "core/GTypes.h"

class GBuffer;
class GCharCode;
class GString;

// How a text encoding reads and writes bytes. UTF-16 in host byte order (the Unicode encoding) is the hub:
// most conversions decode the source to UTF-16 and encode that into the target.
//
// Conversion results are bit sets: kExact (every character converted exactly), kLossy (a character had no
// equivalent and became the replacement character '@'), kFailed (the source is not valid in its encoding;
// the target holds what was produced before the failure). A conversion of several steps returns the OR of
// its steps, so only the value kExact counts as exact. An empty source gives kExact and an empty target.
//
// Callers convert by calling Convert on the target encoding (it dispatches to the ConvertTo... operation
// of the source encoding), or ConvertToUnicode on the source encoding to reach UTF-16.
//
// Encodings are immutable once made and reference counted (atomic use count, so texts holding them may be
// copied and released on any thread); they throw nothing: every outcome travels in the result.
class GEncoding : public GThreadSafeRefCount {
public:
  static constexpr u32 kExact = 1;
  static constexpr u32 kLossy = 2;
  static constexpr u32 kFailed = 4;

  ~GEncoding() override;

  // Converts inSource, encoded in inSourceEncoding, into this encoding.
  virtual u32 Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) = 0;
  // Decodes inSource (in this encoding) into host-order UTF-16; inTarget is the Unicode encoding.
  virtual u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) = 0;
  // Converts inSource (in this encoding) into the encoding inTarget. The base versions go in two steps
  // through UTF-16; when the first step fails they return kFailed and leave outTarget untouched.
  virtual u32 ConvertToMacRoman(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget);
  virtual u32 ConvertToASCII(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget);
  virtual u32 ConvertToWinAnsi(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget);
  // inTarget is any GCustomEncoding.
  virtual u32 ConvertToCustom(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget);
  virtual u32 ConvertToPDFDoc(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget);
  // The glyph name of the character inCode of this encoding; false (and an empty name) when it has none.
  virtual bool GetGlyphName(const GCharCode& inCode, GBuffer& outName) = 0;
  // The code of the glyph name inName in this encoding; an empty outCode when the name has none.
  virtual void GetCharCode(const GBuffer& inName, GCharCode& outCode) = 0;
  // The encoding's name, such as "ASCIIEncoding".
  virtual const GBuffer& GetName() = 0;
  // True when the name equals inName byte for byte.
  virtual bool HasName(const GBuffer& inName);
  // Brings text of this encoding into its canonical form; the base does nothing.
  virtual void Normalize(GBuffer& ioText);
  // The byte length of the terminated text inText of this encoding (the C strlen in the base).
  virtual i32 GetCStringLength(const void* inText);

  // The replacement character '@' (0x40) of lossy conversions.
  static char GetReplacementChar();
  // The platform's line end in the ASCII encoding: CR on this platform.
  static GString GetPlatformNewline();

protected:
  // The host-order UTF-16 unit of the glyph named inName (through the Unicode encoding's glyph tables);
  // false, with outUTF16 untouched, when the name has no single unit.
  static bool GetGlyphUnit(const GBuffer& inName, GBuffer& outUTF16);

private:
  u32 ConvertThroughUnicode(u32 (GEncoding::*inStep)(const GBuffer&, GEncoding*, GBuffer&), const GBuffer& inSource,
                            GEncoding* inTarget, GBuffer& outTarget);
};
