// GUnicodeEncoding: UTF-16 in host byte order, the hub of every conversion, and the glyph-name tables.
#pragma once

#include "core/GEncoding.h"

template <class T>
class GArray;

// The encoding of UTF-16 text in host byte order (little-endian here), the working form of GString. It
// also owns the process-wide glyph tables that every encoding names its glyphs through: PostScript glyph
// names (the Adobe Glyph List and the ITC Zapf Dingbats names) to UTF-16 units and back, and a table of
// fallback characters.
//
// The glyph tables exist from InitGlyphTables to FreeGlyphTables (one framework start-stop cycle); they are
// written only there and read without a lock in between. No glyph lookup may be made outside that window.
// One process-wide encoding object, installed by the framework start.
class GUnicodeEncoding : public GEncoding {
public:
  GUnicodeEncoding();
  ~GUnicodeEncoding() override;

  // The installed object (no reference added); null before the framework start and after its stop.
  static GEncoding* GetInstance();
  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);

  // Builds the glyph tables (and the reverse byte maps of the single-byte conversions). Called once by the
  // framework start, before the first encoding object is made.
  static void InitGlyphTables();
  // Frees the glyph tables; called by the framework stop before the encoding objects are released.
  static void FreeGlyphTables();
  // True for a Zapf Dingbats glyph name: 'a' followed by the decimal digits of a number as "%d" prints it
  // ("a1", "a191"; not "a01", "a" or "afii10017").
  static bool IsDingbatName(const GBuffer& inName);

  // Calls ConvertToUnicode on the source encoding.
  u32 Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) override;
  // Copies the source unchanged; kExact.
  u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // Encodes the UTF-16 source into MacRoman, WinAnsi or PDFDoc (the same bytes as the target's own
  // ConvertFromUnicode); an odd last byte is ignored, a unit without a code becomes '@' (kLossy).
  u32 ConvertToMacRoman(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // Units 7 to 127 give the same byte, every other unit '@' and kLossy; an odd last byte is ignored.
  u32 ConvertToASCII(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  u32 ConvertToWinAnsi(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // Calls ConvertFromUnicode on inTarget; kFailed when inTarget is not a GCustomEncoding.
  u32 ConvertToCustom(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  u32 ConvertToPDFDoc(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // The first name of GetGlyphNames; false when there is none.
  bool GetGlyphName(const GCharCode& inCode, GBuffer& outName) override;
  // The unit of a glyph name (length 2). A name with '_' that is not itself a glyph name is tried without
  // the '_' ("f_f_i" gives U+FB03), then as its parts ("A_B" gives U+0041 U+0042); an empty code when
  // nothing matches.
  void GetCharCode(const GBuffer& inName, GCharCode& outCode) override;
  // "UnicodeEncoding".
  const GBuffer& GetName() override;
  // Calls NormalizeText.
  void Normalize(GBuffer& ioText) override;
  // The number of bytes before the first 16-bit unit 0 (2 per unit).
  i32 GetCStringLength(const void* inText) override;

  // Every glyph name of a code of 1 or 2 bytes (the byte or the unit), the preferred one first: the
  // shortest name that is not a dingbat name, ties in glyph-list order. outNames is emptied first.
  virtual void GetGlyphNames(const GCharCode& inCode, GArray<GBuffer>& outNames);
  // The fallback unit of the first unit of a code of at most 2 bytes (a compatibility character to its
  // plain form, such as U+00A0 to U+0020); false when it has none.
  virtual bool GetFallbackChar(const GCharCode& inCode, GCharCode& outCode);
  // Rewrites UTF-16 text in Unicode normalisation form C through the platform encoding; the text stays as
  // it is while no platform encoding factory is installed.
  virtual void NormalizeText(GBuffer& ioUTF16);
};
